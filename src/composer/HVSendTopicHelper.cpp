/*
 * Sends topics, replies and polls from a queue and keeps each one's draft in step with its
 * outcome. HVSendTopicHelperSendTopicWithImages stores the post as a draft on its way and queues
 * run, which uploads photos, then the clip, and then posts a JSON body naming the uploaded
 * addresses. report takes the outcome: success deletes the draft, and a failure settles it into a
 * plain one. The caller shares the kept model with report, so its draftId and sending change when
 * the send ends.
 */
#include "composer/HVSendTopicHelper.h"

#include <boost/json.hpp>
#include <fstream>
#include <iterator>

#include "api/HVTopicSendService.h"
#include "api/HVUploadAttachmentService.h"
#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "core/HVAnalytics.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "core/MainThread.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {

// An option that is off is stored as an absent value, not as "0".
std::optional<std::string> flag(bool on) { return on ? std::optional<std::string>("1") : std::nullopt; }

std::shared_ptr<HVBaseModel> failed(const std::string& text) {
  auto model = std::make_shared<HVBaseModel>();
  model->errorInfo = text;
  return model;
}

enum class Failure { Network, PhotoUpload, VoiceUpload, Refused };

// When before is set, the post itself was not sent and model is null. Neither one set means the
// post brought no answer, which report turns into the general request error.
struct Outcome {
  std::shared_ptr<HVTopicSendReply> model;
  std::optional<Failure> before;  // a failure before the post: its alert, and the draft is kept
};

// A topic's draft waits in the draft box; a reply's only in its topic's reply input, which the words name.
std::string failureText(Failure failure, bool topic) {
  switch (failure) {
    case Failure::Network:
      return HVLocalizedString(topic ? "sendTopic_net_error_content" : "sendTopic_reply_net_error_content");
    case Failure::PhotoUpload:
      return HVLocalizedString(topic ? "sendTopic_pic_upload_err" : "sendTopic_reply_pic_upload_err");
    case Failure::VoiceUpload:
      return HVLocalizedString(topic ? "sendTopic_voice_upload_err" : "sendTopic_reply_voice_upload_err");
    case Failure::Refused:
      break;
  }
  return HVLocalizedString(topic ? "sendTopic_send_error_put_in_draft_box" : "sendTopic_reply_send_error_kept");
}

// The uploaded attachments' addresses and ids, or nothing when fewer came back than were sent.
std::optional<std::vector<std::pair<std::string, std::string>>> upload(const std::vector<std::string>& files,
                                                                         const char* type,
                                                                         const std::optional<std::string>& board) {
  const auto model =
      HVUploadAttachmentService::HolvansSendattachmentandData(files, type, board, std::nullopt, "forum", std::nullopt);
  // Getting fewer attachments back than files sent fails the whole upload, so a post does not go
  // out with a photo missing.
  if (!model || !model->rs || model->AttachmentModelArray.size() < files.size()) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> stored;
  for (const auto& attachment : model->AttachmentModelArray) {
    stored.emplace_back(attachment->urlName.value_or(""), attachment->ID.value_or(""));
  }
  return stored;
}

std::string join(const std::vector<std::string>& ids) {
  std::string out;
  // Commas go only between ids: "12" and "34" give "12,34", unlike the photo addresses of a draft,
  // where one follows each address.
  for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

// Stops at the first failure, before the post goes out, so the member can send the kept draft
// again without posting twice. Attachments uploaded by then are uploaded again on that second
// send.
Outcome run(const HVPublishInput& in) {
  if (!isConnectionAvailable()) return {nullptr, Failure::Network};
  boost::json::array content;
  // The body is a list of parts, each with a type and its infor: the text as "0", then each photo
  // as "1", then the clip as "3". The order they are added here is their order in the post.
  if (in.content) content.push_back({{"type", "0"}, {"infor", *in.content}});
  std::vector<std::string> ids;
  if (in.images) {
    const auto data = HVSendTopicHelper::photoData(*in.images);
    const auto stored = data ? upload(*data, "image", in.boardId) : std::nullopt;
    if (!stored) return {nullptr, Failure::PhotoUpload};
    for (const auto& [address, id] : *stored) {
      content.push_back({{"type", "1"}, {"infor", address}});
      // An attachment that came back without an id still appears in the body by its address; it is
      // only left out of Aid.
      if (!id.empty()) ids.push_back(id);
    }
  }
  if (in.mp3File && !in.mp3File->empty()) {
    std::ifstream file(*in.mp3File, std::ios::binary);
    std::string clip((std::istreambuf_iterator<char>(file)), {});
    // Reading through the buffer iterators leaves the stream's state alone, so file is false here
    // only when the clip could not be opened. A missing or empty clip counts as a failed voice
    // upload.
    const auto stored = file && !clip.empty() ? upload({clip}, "audio", in.boardId) : std::nullopt;
    if (!stored || stored->empty()) return {nullptr, Failure::VoiceUpload};
    content.push_back({{"type", "3"}, {"infor", stored->back().first}});
    if (!stored->back().second.empty()) ids.push_back(stored->back().second);
  }
  const auto body = boost::json::serialize(content);
  if (in.poll) {
    HVPollPost poll;
    poll.BoardId = in.boardId;
    poll.classifiedTopID = in.topId;
    poll.ClassifiedclassifiedTypeId = in.typeId;
    poll.Title = in.title;
    poll.Content = body;
    poll.Type = in.poll->typeItem;
    poll.IsVissible = 1;
    poll.Expiration = in.poll->expiration;
    poll.PollItems = in.poll->pollJson;
    poll.Longitude = in.longitude;
    poll.Latitude = in.latitude;
    poll.Location = in.location;
    // R follows the position: 1 when a longitude is attached, otherwise 0.
    poll.R = in.longitude ? 1 : 0;
    poll.Aid = join(ids);
    poll.TopicIsHidden = in.hidden;
    poll.TopicIsAnonymous = in.anonymous;
    poll.TopicIsOnlyAuthor = in.onlyAuthor;
    return {HVTopicSendService::holvanPulishPollWithBoardId(poll), std::nullopt};
  }
  HVTopicPost post;
  post.TopID = in.topId;
  post.TypeId = in.typeId;
  post.Classified = in.classified;
  post.BoardId = in.boardId;
  post.Title = in.title;
  post.Content = body;
  // A position goes only when the member attached one.
  post.Longitude = in.longitude;
  post.Latitude = in.latitude;
  post.Location = in.location;
  post.Aid = join(ids);
  post.TopicIsHidden = in.hidden;
  post.TopicIsAnonymous = in.anonymous;
  post.TopicIsOnlyAuthor = in.onlyAuthor;
  post.Act = in.act;
  post.Tid = in.tid;
  post.ReplyId = in.replyId;
  post.IsQuote = in.isQuote;
  return {HVTopicSendService::SendPostWithTopID(post), std::nullopt};
}

// A failed post stays the one draft stored before it went, now a plain draft announced as the record says; stored
// again when it was removed meanwhile.
bool settleFailed(HVPublishDraftModel& kept, const HVPublishDraftModel& record) {
  // settleDraft answers false when the row is gone, for instance because the member deleted the
  // draft during the send. The post is then stored again from record.
  if (kept.draftId != 0 && HVDraftDBHelper::settleDraft(kept.draftId, record.newDraft)) {
    kept.newDraft = record.newDraft;
    kept.sending = false;
    return true;
  }
  // The copy comes from record, the post as it was when the send began, and the cleared id makes
  // it a new row.
  auto again = record;
  again.draftId = 0;
  // Stored as on its way first, so it replaces nothing, then settled.
  const auto id = HVDraftDBHelper::storeSending(again);
  if (!id || !HVDraftDBHelper::settleDraft(*id, record.newDraft)) return false;
  again.draftId = *id;
  kept = again;
  return true;
}

void keepFailed(HVPublishDraftModel& kept, const HVPublishDraftModel& record) {
  // The notification goes out only when a row really holds the post, because it carries that row's
  // id for listeners to find it.
  if (settleFailed(kept, record))
    HVNotificationCenter::postNow({std::string(HVSendTopicHelper::kFailedPostKeptNotification), std::nullopt,
                                   {{std::string(HVSendTopicHelper::kKeptDraftId), kept.draftId}}});
}

// Each path settles or deletes the draft before it calls finish, so finish already sees the final
// state of kept. finish runs once, whether the post failed early, was accepted, lost its answer or
// was refused.
void report(const HVPublishInput& in, const HVPublishDraftModel& record, HVPublishDraftModel& kept,
            const Outcome& outcome, const HVSendTopicHelper::Finish& finish) {
  const bool topic = in.act == "new";
  if (outcome.before) {
    keepFailed(kept, record);
    const auto text = failureText(*outcome.before, topic);
    HVAlertViewShowWithTitle("", text);
    if (finish) finish(failed(text));
    // Leaving here means a failure before the post goes to finish and the alert, but not to the
    // callback notification at the end.
    return;
  }
  std::shared_ptr<HVBaseModel> model = outcome.model;
  if (!model) model = failed(HVLocalizedString("request_error_normal"));
  const auto server = model->errorInfo.value_or("");
  if (model->rs) {
    HVAlertViewShowWithTitleAutoDismiss(in.poll ? HVLocalizedString("sendTopic_succeed") : server, 3);
    // Only its own draft: other replies of the topic, on their way or failed, keep theirs.
    if (kept.draftId != 0) HVDraftDBHelper::deleteDraftWithDraftID(kept.draftId);
    // An id of 0 tells the holder of kept that no row is left, so a later removeDraftWith does
    // nothing.
    kept.draftId = 0;
    kept.sending = false;
    if (!in.poll) HVAnalytics::instance().event(topic ? "发表" : "回复", std::nullopt, {});
  } else if (outcome.model && outcome.model->answerLost) {
    // The site may have stored it: a second send could post it twice.
    keepFailed(kept, record);
    HVAlertViewShowWithTitle("", HVLocalizedString(topic ? "sendTopic_answer_lost_topic" : "sendTopic_answer_lost_reply"));
  } else {
    HVAlertViewShowWithTitleAutoDismiss(failureText(Failure::Refused, topic) + (topic ? " \n" : "\n") + server, 4);
    keepFailed(kept, record);
  }
  if (finish) finish(model);
  // Polls report through finish alone; the callback notification is for topics and replies.
  if (in.poll) return;
  boost::json::object info{{"errmsg", model->rs ? "OK" : "FAIL"}};
  if (model->errorInfo) info["errInfo"] = *model->errorInfo;
  HVNotificationCenter::post({std::string(HVNotificationCenter::HVSendTopicCallBackNotification), std::nullopt, info});
}

}  // namespace

std::optional<std::vector<std::string>> HVSendTopicHelper::photoData(const std::vector<ui::PhotoAsset>& photos) {
  std::vector<std::string> data;
  for (const auto& photo : photos) {
    auto jpeg = scaleImageSmall(photo.fullScreenImage(), 800).jpegData(0.7);
    // One photo that gives no JPEG fails the whole list, and run then reports a failed photo
    // upload before anything has been sent.
    if (jpeg.empty()) return std::nullopt;
    data.push_back(std::move(jpeg));
  }
  return data;
}

// The three keys and their types are a stored format that fromDraftText reads back. After a change
// to either side, polls in drafts already stored can no longer be restored.
std::string HVPollInput::draftText() const {
  return boost::json::serialize(
      boost::json::object{{"typeItem", typeItem}, {"expiration", expiration}, {"pollJson", pollJson}});
}

std::optional<HVPollInput> HVPollInput::fromDraftText(const std::string& text) {
  // With an error code, parse reports broken or empty text instead of throwing. The types are
  // checked before the getters run, so an expiration of 7 is accepted, while 7.5 or "7" gives
  // nullopt.
  boost::json::error_code ec;
  const auto kept = boost::json::parse(text, ec);
  const auto* object = ec ? nullptr : kept.if_object();
  if (!object) return std::nullopt;
  const auto* typeItem = object->if_contains("typeItem");
  const auto* expiration = object->if_contains("expiration");
  const auto* options = object->if_contains("pollJson");
  if (!typeItem || !typeItem->is_int64() || !expiration || !expiration->is_int64() || !options ||
      !options->is_string())
    return std::nullopt;
  return HVPollInput{typeItem->get_int64(), expiration->get_int64(), std::string(options->get_string())};
}

HVOperationQueue& HVSendTopicHelper::sendQueue() {
  static auto* queue = new HVOperationQueue(4);  // lives for the run, as the shared one does
  return *queue;
}

HVPublishDraftModel HVSendTopicHelper::draftOf(const HVPublishInput& in) {
  HVPublishDraftModel d;
  // The id names the row this post was reopened from, which storeSending replaces; 0 means there
  // is none.
  d.draftId = in.draft ? in.draft->draftId : 0;
  // The flag the draft gets if the send fails. A new post gives true, to be announced; a reopened
  // draft gives the opposite of its own flag, so one already announced (false) is announced again.
  d.newDraft = in.draft ? !in.draft->newDraft : true;
  d.topId = in.topId;
  d.typeId = in.typeId;
  d.classified = in.classified;
  d.boardId = in.boardId;
  d.title = in.title;
  d.content = in.content;
  d.longitude = in.longitude;
  d.latitude = in.latitude;
  d.location = in.location;
  d.aid = HVPublishDraft::aidOf(in.images.value_or(std::vector<ui::PhotoAsset>{}));
  d.isHiddent = flag(in.hidden);
  d.isAnonymous = flag(in.anonymous);
  d.isOnlyAuthor = flag(in.onlyAuthor);
  d.act = in.act;
  d.tid = in.tid;
  d.replyId = in.replyId;
  d.isQuote = in.isQuote ? "1" : "0";
  d.r = in.r ? std::to_string(*in.r) : "(null)";
  d.sendType = in.sendType;
  d.isShowTopicTitle = in.isShowTopicTitle;
  d.mp3File = in.mp3File;
  if (in.poll) d.poll = in.poll->draftText();
  d.boardName = in.boardName;
  // Fixed when the send starts, so a draft that settleFailed stores again still names its sender,
  // even if another member is signed in by then.
  d.member = HVUserData::sharedInstance().currentUid();
  return d;
}

std::shared_ptr<HVPublishDraftModel> HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(HVPublishInput input,
                                                                                            Finish finish) {
  // A send outlives the screen that started it.
  static const HVOwner process;
  // record keeps the post unchanged with the newDraft it should have after a failure, while kept
  // follows the stored row and is unannounced until then.
  const auto record = draftOf(input);
  // Stored before anything goes, unannounced while it is on its way: a process ended mid-send loses nothing. It
  // replaces only the draft it was reopened from; no other write removes it until this send's outcome.
  auto kept = std::make_shared<HVPublishDraftModel>(record);
  kept->newDraft = false;
  const auto stored = HVDraftDBHelper::storeSending(*kept);
  // The send goes on even when storing failed. kept then has the reopened draft's id, or 0 for a
  // new post, and a success deletes that older row.
  kept->draftId = stored.value_or(record.draftId);
  kept->sending = stored.has_value();
  auto op = HVInvocationOperation::create(
      process, [input] { return std::make_shared<Outcome>(run(input)); },
      [input, record, kept, finish = std::move(finish)](std::shared_ptr<Outcome> outcome) {
        // A null outcome becomes an empty one, which report treats as a post without an answer:
        // the draft is kept and finish still runs.
        report(input, record, *kept, outcome ? *outcome : Outcome{}, finish);
      });
  sendQueue().addOperation(op);
  return kept;
}

}  // namespace hv
