#pragma once
// One relation request towards another member (follow, unfollow, blacklist, off the blacklist) whose reply
// reaches the caller's block on the main thread; and the site's friend page, where friendships are made and
// ended. The user centres and the live viewer card use it.
#include <functional>
#include <memory>
#include <string>

namespace hv {

class HVBaseModel;

class HVFocusTool {
 public:
  enum Type { Follow = 1, Unfollow = 2, Black = 3, DelBlack = 4 };
  // The reply, or nullptr when none came. Called once.
  using Finish = std::function<void(std::shared_ptr<HVBaseModel>)>;

  // Starts the request at once; the tool needs no keeping. The block should be owner-guarded by its caller.
  static void start(const std::string& uid, int type, Finish finish);

  // Opens the friend page: act type 6 ends a friendship ("ignore"), any other asks for one ("add").
  static void HVFocusToolOprationUseradminview(const std::string& uid, int actType);
  // The page's address with the member's session, each value escaped; nothing while logged out.
  static std::string friendPageAddress(const std::string& uid, int actType);
};

}  // namespace hv
