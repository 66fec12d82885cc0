#pragma once
// Actions that topic rows and topic page cells start. The like of a list card runs on the shared queue and
// reports back on the main thread while the helper is alive.
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVBaseModel.h"
#include "api/HVMainTopicVoteInfo.h"
#include "api/HVTopicModel.h"
#include "core/HVOwner.h"

namespace ui {
class Button;
class View;
}  // namespace ui

namespace hv {

class HVTopicDetailFunctionHelper {
 public:
  using CompleBlock = std::function<void(const HVBaseModel&)>;

  // Sends the like (code 29) at once. A success calls `complete` with the reply; a failure toasts its text for
  // 1 second. `ended` runs after either (the card turns its button back on). Dropping the helper forgets both
  // (the like itself still goes out).
  static std::shared_ptr<HVTopicDetailFunctionHelper> initDoSupportWithMainTopicId(std::string topicId,
                                                                                   std::optional<std::string> replyId,
                                                                                   std::string type,
                                                                                   CompleBlock complete,
                                                                                   std::function<void()> ended = {});

  // A list card's like of its topic: behind the login gate; the icon pops and the button stays off until the
  // reply. A success raises the topic's count, then `redraw` runs, and the reply's alert text shows for 1.5
  // seconds. Nothing is sent (and no helper comes back) while logged out.
  static std::shared_ptr<HVTopicDetailFunctionHelper> likeTopicOfCard(const std::shared_ptr<HVTopicModel>& topic,
                                                                      ui::Button& button, ui::View& icon,
                                                                      std::function<void()> redraw);

  // The login gate: true when nobody is logged in (the login page has then opened).
  static bool cheakNeedLogin();

  // Votes in a poll with the chosen option ids (entries that are not numbers are dropped) on the shared queue.
  // Nothing or more than the poll's limit toasts and sends nothing (no helper comes back). A success updates
  // the poll in place and posts "tabelReload" to the page of `view`; a failure toasts its text. `ended` runs
  // after the reply.
  static std::shared_ptr<HVTopicDetailFunctionHelper> doVoteInfoWithBoardId(
      std::optional<std::string> boardId, std::string topicId, const std::vector<boost::json::value>& options,
      std::shared_ptr<HVMainTopicVoteInfo> mode, ui::View* view, std::function<void()> ended = {});
  // Asks the topic page that holds `view` to load a page.
  static void doJumpPageWithPageId(const std::string& page, ui::View* view);
  // The author sheet of an avatar: message, home page, only this author or all.
  static void showUsertTitleActionWithUid(const std::optional<std::string>& uid, const std::string& userName,
                                          bool showAll, bool isFriend, ui::View* view);
  // The more sheet of a post: manage, report the user, report the topic (topicId given) or the post.
  static void showMoreButtonClickWithUid(const std::optional<std::string>& uid,
                                         const std::optional<std::string>& topicId,
                                         const std::optional<std::string>& replyPostsId,
                                         const std::optional<boost::json::value>& managePanel, ui::View* view);
  // One entry per manage action; a choice opens its address in the browser.
  static void showManagePanel(const std::optional<boost::json::value>& managePanel, ui::View* view);

  bool isRunning() const { return running_; }

 private:
  HVTopicDetailFunctionHelper() = default;
  void finish(const std::shared_ptr<HVBaseModel>& model);
  void finishVote(const std::shared_ptr<HVBaseModel>& model, HVMainTopicVoteInfo& poll, const std::string& target);

  CompleBlock complete_;
  std::function<void()> ended_;
  bool running_ = false;
  HVOwner owner_;
  std::vector<std::int64_t> chosen_;  // the option ids of a vote
};

}  // namespace hv
