#pragma once
// The messages layer against the local site: the app's shape with routes to record, the shared queue in
// place, a member logged in, and the message centre, heartbeat and banner fresh. States the message centre
// posts are recorded in order.
#include <string>
#include <vector>

#include "messages/HVMessageManager.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace hvtest {

class MessagesTest : public RoutedScreenTest {
 protected:
  static constexpr std::int64_t kMe = 2;
  static constexpr std::int64_t kFriend = 3;

  void SetUp() override;
  void TearDown() override;

  // Every state posted since the last call, each with a short text of its payload.
  std::vector<std::string> takeStates();
  // Lets the queue and the main thread settle.
  void settle();
  // One forum heartbeat, to its end.
  void heartbeat();
  // Rows of the member's message table with the partner, oldest first.
  std::vector<std::map<std::string, std::string>> rowsWith(std::int64_t partner);
  bool bannerShowing() const;

  std::vector<std::string> states_;
};

}  // namespace hvtest
