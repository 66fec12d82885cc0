#include "composer/HVSendTopicHelper.h"

#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "api/HVTopicSendService.h"
#include "api/HVUploadAttachmentService.h"
#include "core/HVGlobal.h"
#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "composer/HVDraftDBHelper.h"
#include "core/HVUserData.h"

namespace hv {

namespace {

std::shared_ptr<HVBaseModel> failure(std::optional<std::string> reason = std::nullopt) {
  auto model = std::make_shared<HVBaseModel>();
  model->errorInfo = reason ? reason : std::optional(HVLocalizedString("request_error_normal"));
  return model;
}

// The stored attachments of one upload, or nothing when it failed.
std::optional<std::vector<std::string>> uploadFiles(const std::vector<std::string>& files, const char* type,
                                               const HVQuickReply& reply, std::vector<std::string>& ids) {
  const auto model = HVUploadAttachmentService::HolvansSendattachmentandData(files, type, reply.boardId, std::nullopt,
                                                                             "forum", std::nullopt);
  if (!model || !model->rs) return std::nullopt;
  std::vector<std::string> addresses;
  for (const auto& attachment : model->AttachmentModelArray) {
    if (attachment->ID) ids.push_back(*attachment->ID);
    addresses.push_back(attachment->urlName.value_or(""));
  }
  return addresses;
}

constexpr double kReplyPhotoWidth = 800;

// The picked photos upright, at most 800 wide, after the ready ones; nothing when one no longer reads.
std::optional<std::vector<std::string>> photoBytes(const HVQuickReply& reply) {
  std::vector<std::string> photos = reply.photos;
  for (const auto& asset : reply.assets) {
    const ui::Image image = asset.fullScreenImage();
    if (image.isNull()) return std::nullopt;
    photos.push_back(image.redrawnToMaxWidth(kReplyPhotoWidth).jpegData(0.8));
  }
  return photos;
}

void keepReplyDraft(const HVQuickReply& reply) {
  HVPublishDraftModel draft;
  draft.act = "reply";
  draft.tid = reply.topicId;
  draft.boardId = reply.boardId;
  draft.content = reply.content;
  draft.isQuote = "0";
  draft.r = "0";
  draft.member = reply.member;
  HVDraftDBHelper::saveDraftBoxWith(draft);
}

std::string coordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

std::shared_ptr<HVBaseModel> HVSendTopicHelper::send(const HVQuickReply& reply) {
  boost::json::array content;
  if (!reply.content.empty()) content.push_back({{"type", "0"}, {"infor", reply.content}});
  std::vector<std::string> ids;
  const auto files = photoBytes(reply);
  if (!files) {
    // A photo deleted or spoilt since it was picked fails the reply as a failed upload does.
    if (!reply.content.empty()) keepReplyDraft(reply);
    return failure(HVLocalizedString("HV_Topic_reply_photo_unreadable"));
  }
  if (!files->empty()) {
    const auto photos = uploadFiles(*files, "image", reply, ids);
    if (!photos) return failure();
    for (const auto& address : *photos) content.push_back({{"type", "1"}, {"infor", address}});
  }
  if (reply.mp3File) {
    std::ifstream file(*reply.mp3File, std::ios::binary);
    if (!file) return failure(HVLocalizedString("audioHelper_error"));
    const auto clip = uploadFiles({std::string(std::istreambuf_iterator<char>(file), {})}, "audio", reply, ids);
    if (!clip || clip->empty()) return failure();
    content.push_back({{"type", "3"}, {"infor", clip->front()}});
  }
  HVTopicPost post;
  post.BoardId = reply.boardId;
  post.Content = boost::json::serialize(content);
  if (reply.location) {
    post.Longitude = coordinate(reply.location->lng);
    post.Latitude = coordinate(reply.location->lat);
    post.Location = reply.location->simpleAddress;
  }
  std::string aid;
  for (const auto& id : ids) aid += (aid.empty() ? "" : ",") + id;
  if (!aid.empty()) post.Aid = aid;
  post.Act = "reply";
  post.Tid = reply.topicId;
  auto model = HVTopicSendService::SendPostWithTopID(post);
  if (model && model->rs) {
    HVDraftDBHelper::deleteDraftWithTopicID(reply.topicId, reply.member);
  } else if (!reply.mp3File && !reply.content.empty()) {
    keepReplyDraft(reply);
  }
  return model ? model : failure();
}

void HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(const HVOwner& owner, HVQuickReply reply, Finish finish) {
  // Whose draft a failure makes is fixed now: the member may log out while it sends.
  if (!reply.member) reply.member = HVUserData::sharedInstance().currentUid();
  auto op = HVInvocationOperation::create(
      owner, [reply = std::move(reply)] { return send(reply); },
      [finish = std::move(finish)](std::shared_ptr<HVBaseModel> model) {
        if (finish) finish(model);
      });
  HVOperationQueue::GlobalQueue().addOperation(op);
}

}  // namespace hv
