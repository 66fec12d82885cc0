/*
 * Queues relation requests whose reply goes to the caller's block, and builds the address of the
 * friend page from the session before opening it.
 */
#include "account/user/HVFocusTool.h"

#include "api/HVFocusService.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVNavigationHelper.h"

namespace hv {

namespace {
constexpr int kFriendPageCode = 34;
}

void HVFocusTool::start(const std::string& uid, int type, Finish finish) {
  // A static owner lives as long as the program, so the request is not tied to the caller's life.
  static const HVOwner detached;
  auto op = HVInvocationOperation::create(
      detached, [uid, type] { return HVFocusService().requestWithUid(uid, type); },
      [finish = std::move(finish)](std::shared_ptr<HVBaseModel> model) {
        if (finish) finish(std::move(model));
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

std::string HVFocusTool::friendPageAddress(const std::string& uid, int actType) {
  const auto& session = HVUserData::sharedInstance();
  const auto page = VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(kFriendPageCode);
  const auto token = session.currentUserValue("token").value_or("");
  // Without a page or a token of at least two characters the address is empty, and the method
  // below then opens nothing.
  if (!page || token.size() <= 1) return {};
  const auto e = [](const std::string& value) { return stringByURLEncodingStringParameter(value); };
  // The page must already hold a query, as the parts are joined with "&": uid 12 with type 6 adds
  // "&uid=12&act=ignore".
  return *page + "&uid=" + e(uid) + "&act=" + (actType == 6 ? "ignore" : "add") + "&accessToken=" + e(token) +
         "&accessSecret=" + e(session.currentUserValue("secret").value_or(""));
}

void HVFocusTool::HVFocusToolOprationUseradminview(const std::string& uid, int actType) {
  const auto address = friendPageAddress(uid, actType);
  if (!address.empty()) HVNavigationHelper::HVNavigationHelperPushToWebViewWithUrl(address);
}

}  // namespace hv
