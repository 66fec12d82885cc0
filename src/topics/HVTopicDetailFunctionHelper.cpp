/*
 * Carries out the actions of a topic page: likes, votes, page jumps and the action sheets. A like
 * or vote creates a helper that stands for that one request. The request runs on the global queue,
 * and its answer comes back to the helper, which updates the topic or poll, shows any error and
 * calls the ended callback. The caller must keep the returned helper, since nothing else owns it:
 * without it the request still goes out, but its answer changes nothing. Page jumps and finished
 * votes reach the page as notifications that carry its target.
 */
#include "topics/HVTopicDetailFunctionHelper.h"

#include <cstdio>

#include "api/HVTopicDetailSupportServiceHelp.h"
#include "api/HVTopicDetailVoteServiceHelp.h"
#include "core/HVCount.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVJson.h"
#include "core/HVNotificationCenter.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/Toast.h"
#include "topics/HVTopicDetailUserActionSheet.h"
#include "topics/HVTopicPageTarget.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

std::shared_ptr<HVTopicDetailFunctionHelper> HVTopicDetailFunctionHelper::initDoSupportWithMainTopicId(
    std::string topicId, std::optional<std::string> replyId, std::string type, CompleBlock complete,
    std::function<void()> ended) {
  std::shared_ptr<HVTopicDetailFunctionHelper> helper(new HVTopicDetailFunctionHelper());
  helper->complete_ = std::move(complete);
  helper->ended_ = std::move(ended);
  // Set before the operation is queued, so the helper counts as running from the moment the caller
  // gets it.
  helper->running_ = true;
  // The work closure shares ownership of the service, which lets the request finish without the
  // helper.
  auto service =
      std::make_shared<HVTopicDetailSupportServiceHelp>(std::move(topicId), std::move(replyId), std::move(type));
  // The like is sent even when the card goes away meanwhile; only the report is dropped.
  auto op = HVInvocationOperation::create(
      helper->owner_, [service] { return service->doSupport(); },
      [self = helper.get()](std::shared_ptr<HVBaseModel> model) { self->finish(model); });
  HVOperationQueue::GlobalQueue().addOperation(op);
  return helper;
}

// A successful reply goes to complete_, and a failed one shows its error text for a second. A
// missing model, or a failure without text, shows nothing. ended_ is called in each of these
// cases, so callers can undo there what they did for the wait.
void HVTopicDetailFunctionHelper::finish(const std::shared_ptr<HVBaseModel>& model) {
  running_ = false;
  if (model && model->rs) {
    if (complete_) complete_(*model);
  } else if (model && model->errorInfo) {
    ui::Toast::show(*model->errorInfo, 1.0);
  }
  if (ended_) ended_();
}

std::shared_ptr<HVTopicDetailFunctionHelper> HVTopicDetailFunctionHelper::likeTopicOfCard(
    const std::shared_ptr<HVTopicModel>& topic, ui::Button& button, ui::View& icon, std::function<void()> redraw) {
  // Without a topic or a login nothing is animated, disabled or sent, and the caller gets null.
  if (!topic || cheakNeedLogin()) return nullptr;
  HVShowBigAnimationWithScale(icon, 2);
  // Keeps a second tap from sending another like while this one is under way. The ended callback
  // enables the button again after success and failure alike.
  button.setEnabled(false);
  // The card owns the helper, so the button outlives every answer; the count belongs to the topic.
  return initDoSupportWithMainTopicId(
      topic->sourceId.value_or(""), std::nullopt, "thread",
      [topic, redraw = std::move(redraw)](const HVBaseModel& reply) {
        // Runs only for a successful reply. The count is raised locally, from 7 to 8 for example,
        // and must change before redraw() so that the card shows the new number.
        topic->recommendAdd = countPlus<std::uint64_t>(topic->recommendAdd, 1);
        if (redraw) redraw();
        // A successful reply can carry a text too; it is shown only when the reply asks for an
        // alert.
        if (reply.alert && !isEmpty(reply.errorInfo)) ui::Toast::show(*reply.errorInfo, 1.5);
      },
      [button = &button] { button->setEnabled(true); });
}

bool HVTopicDetailFunctionHelper::cheakNeedLogin() { return HVNavigationHelper::cheakNeedLogin(); }

namespace {

// Percent of a part in a whole, as "12.50 %"; an empty whole counts as one.
std::string percentText(std::int64_t part, std::int64_t whole) {
  // 1 vote of 8 gives "12.50 %", and 0 of 0 is worked out as 0 / 1, giving "0.00 %" instead of a
  // division by zero.
  char number[32];
  std::snprintf(number, sizeof number, "%.2f",
                static_cast<double>(static_cast<float>(part) * 100.0f / static_cast<float>(whole > 0 ? whole : 1)));
  return HVFormatText("%@ %%", {number});
}

}  // namespace

// Checks the ballot before anything is sent: login and poll first, then at least one choice, then
// no more than the poll allows. A refusal returns null and never calls ended, so the caller must
// not wait for it in that case.
std::shared_ptr<HVTopicDetailFunctionHelper> HVTopicDetailFunctionHelper::doVoteInfoWithBoardId(
    std::optional<std::string> boardId, std::string topicId, const std::vector<boost::json::value>& options,
    std::shared_ptr<HVMainTopicVoteInfo> mode, ui::View* view, std::function<void()> ended) {
  if (cheakNeedLogin() || !mode) return nullptr;
  std::vector<std::int64_t> chosen;
  for (const auto& option : options) {
    // Entries that aren't numbers are skipped, so a list holding only such entries counts as no
    // choice.
    if (option.is_number()) chosen.push_back(integerOf(&option));
  }
  if (chosen.empty()) {
    ui::Toast::show(HVLocalizedString("HV_Topic_Details_no_vote"), 1.0);
    return nullptr;
  }
  // The poll's type serves as the greatest number of choices: with 2, a ballot of three is refused
  // and the message names 2. Without a type the limit is 0 and every ballot is refused.
  const auto limit = mode->type ? integerOf(&*mode->type) : 0;
  if (static_cast<std::int64_t>(chosen.size()) > limit) {
    ui::Toast::show(HVLocalizedFormat("HV_Topic_Details_vote_num", {std::to_string(limit)}), 1.0);
    return nullptr;
  }
  // The ids are joined in the order chosen, so 3 and 7 become "3,7".
  std::string optionText;
  for (const auto id : chosen) {
    if (!optionText.empty()) optionText += ',';
    optionText += std::to_string(id);
  }
  // An empty board id is turned into an absent one, so the service gets a single form of "no
  // board".
  if (boardId && boardId->empty()) boardId.reset();

  std::shared_ptr<HVTopicDetailFunctionHelper> helper(new HVTopicDetailFunctionHelper());
  helper->ended_ = std::move(ended);
  helper->running_ = true;
  auto service = std::make_shared<HVTopicDetailVoteServiceHelp>(std::move(boardId), std::move(topicId), optionText);
  std::weak_ptr<HVTopicDetailFunctionHelper> weak = helper;
  // Both closures hold the service, so the ballot goes out even if the helper is dropped. The
  // target is worked out now, as a string, so the view needn't still exist when the answer comes.
  auto op = HVInvocationOperation::create<HVTopicDetailVoteServiceHelp, HVBaseModel>(
      service, [service](HVTopicDetailVoteServiceHelp& s) { return s.doVote(); },
      [weak, service, mode, target = topicPageTargetOf(view)](std::shared_ptr<HVBaseModel> model) {
        if (auto self = weak.lock()) self->finishVote(model, *mode, target);
      });
  // Moved only after optionText has been built from it, and before the operation is queued,
  // because finishVote() counts from chosen_.
  helper->chosen_ = std::move(chosen);
  HVOperationQueue::GlobalQueue().addOperation(op);
  return helper;
}

// Applies the ballot to the poll in memory. With items at 3 and 1 votes and the first one chosen,
// the counts become 4 and 1, the total 5 and the shares "80.00 %" and "20.00 %". A failed vote
// leaves the poll as it was.
void HVTopicDetailFunctionHelper::finishVote(const std::shared_ptr<HVBaseModel>& model, HVMainTopicVoteInfo& poll,
                                             const std::string& target) {
  running_ = false;
  if (model && model->rs) {
    // One ballot is one voter, whatever it chose; shares are of all the votes cast, as the site counts them.
    poll.pollStatus = boost::json::value(1);
    poll.voters = boost::json::value(countPlus<std::int64_t>(poll.voters ? integerOf(&*poll.voters) : 0, 1));
    std::int64_t votes = 0;
    for (auto& item : poll.pollItemList) {
      // An item without an id gets -1, so it gains a vote only if -1 was among the choices.
      const auto id = item.pollItemId ? integerOf(&*item.pollItemId) : -1;
      auto count = item.totalNum ? integerOf(&*item.totalNum) : 0;
      for (const auto c : chosen_) count = countPlus<std::int64_t>(count, c == id ? 1 : 0);
      item.totalNum = boost::json::value(count);
      votes = countPlus(votes, count);
    }
    // Needs a loop of its own, as the total is known only after the first one. That loop also gave
    // every item a totalNum, so it can be read here without a check.
    for (auto& item : poll.pollItemList) item.percent = percentText(integerOf(&*item.totalNum), votes);
    // Posted last, so a page that reloads on it reads the new counts and shares.
    HVNotificationCenter::postHVUserTopicDetailNotificationWithObject("tabelReload", {{"target", target}});
  } else if (model && model->errorInfo) {
    ui::Toast::show(*model->errorInfo, 1.0);
  }
  if (ended_) ended_();
}

void HVTopicDetailFunctionHelper::doJumpPageWithPageId(const std::string& page, ui::View* view) {
  HVNotificationCenter::postHVUserTopicDetailNotificationWithObject(
      "JumpPage", boost::json::object{{"page", page}, {"target", topicPageTargetOf(view)}});
}

void HVTopicDetailFunctionHelper::showUsertTitleActionWithUid(const std::optional<std::string>& uid,
                                                              const std::string& userName, bool showAll, bool,
                                                              ui::View* view) {
  if (cheakNeedLogin()) return;
  const auto filter = HVLocalizedString(showAll ? "HV_Topic_Details_showAll" : "HV_Topic_Details_showOne");
  std::vector<std::string> entries;
  // Users aren't offered to send a message to themselves.
  if (uid != HVUserData::sharedInstance().currentUserValue("uid")) {
    entries.push_back(HVLocalizedString("HV_Topic_Details_send_Mesg"));
  }
  entries.push_back(HVLocalizedString("HV_Topic_Details_show_homePage"));
  entries.push_back(filter);
  auto* sheet = new HVTopicDetailUserActionSheet(entries);
  sheet->uid = uid;
  sheet->name = userName;
  sheet->target = topicPageTargetOf(view);
  sheet->showInView(view);
}

void HVTopicDetailFunctionHelper::showMoreButtonClickWithUid(const std::optional<std::string>& uid,
                                                             const std::optional<std::string>& topicId,
                                                             const std::optional<std::string>& replyPostsId,
                                                             const std::optional<boost::json::value>& managePanel,
                                                             ui::View* view) {
  if (cheakNeedLogin()) return;
  // Managing is offered only for a panel that is an array with at least one entry.
  const bool canManage = managePanel && managePanel->is_array() && !managePanel->get_array().empty();
  std::vector<std::string> entries;
  // On the user's own post managing is the only entry, so without it a toast replaces the sheet. A
  // missing uid is treated as someone else's post, which can be reported.
  if (uid && uid == HVUserData::sharedInstance().currentUserValue("uid")) {
    if (!canManage) {
      ui::Toast::show(HVLocalizedString("HV_Topic_Details_show_no_chooice"), 1.0);
      return;
    }
    entries.push_back(HVLocalizedString("HV_Topic_Details_show_manage"));
  } else {
    if (canManage) entries.push_back(HVLocalizedString("HV_Topic_Details_show_manage"));
    entries.push_back(HVLocalizedString("HV_Topic_Details_show_report_user"));
    // A topic id makes the report one about the topic; without it the report is about a reply.
    entries.push_back(
        HVLocalizedString(topicId ? "HV_Topic_Details_show_report_topic" : "HV_Topic_Details_show_report_post"));
  }
  auto* sheet = new HVTopicDetailUserActionSheet(entries);
  sheet->uid = uid;
  sheet->topicId = topicId;
  sheet->replyPostsId = replyPostsId;
  sheet->managePanel = managePanel;
  sheet->actionShowView = view;
  sheet->showInView(view);
}

void HVTopicDetailFunctionHelper::showManagePanel(const std::optional<boost::json::value>& managePanel,
                                                  ui::View* view) {
  std::vector<std::string> entries;
  if (managePanel && managePanel->is_array()) {
    // One entry per panel element, in the panel's order, so an entry's index is also its index in
    // the managePanel handed to the sheet. A panel that is missing or no array gives a sheet
    // without entries.
    for (const auto& entry : managePanel->get_array()) entries.push_back(textOf(hv_getObjectForKey(entry, "title")));
  }
  auto* sheet = new HVTopicDetailUserActionSheet(entries);
  sheet->managePanel = managePanel;
  sheet->manageAction = true;
  sheet->showInView(view);
}

}  // namespace hv
