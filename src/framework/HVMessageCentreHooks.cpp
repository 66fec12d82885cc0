#include "framework/HVMessageCentreHooks.h"

namespace hv {

namespace {
std::function<void()>& badgeRecount() {
  static std::function<void()> recount;
  return recount;
}
}  // namespace

void HVMessageCentreHooks::setBadgeRecount(std::function<void()> recount) { badgeRecount() = std::move(recount); }

void HVMessageCentreHooks::recountBadge() {
  if (badgeRecount()) badgeRecount()();
}

}  // namespace hv
