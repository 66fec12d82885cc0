/*
 * Answers questions about drafts from the draft table and keeps a topic's reply input and its
 * stored drafts in step. getReplyDraftsWithTopicId picks the drafts an input takes up, photosOf
 * splits their photos into found and unseen, and saveReplyDraft writes the input back as one row
 * in their place. Its result is what the input holds next, to be passed as held at the following
 * save. The reply lookups skip drafts on their way, since those belong to a running send.
 */
#include "composer/HVPublishDraft.h"

#include <algorithm>
#include <utility>

#include "composer/HVDraftDBHelper.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AlertView.h"
#include "platform/PhotoLibrary.h"

namespace hv {

std::vector<HVPublishDraftModel> HVPublishDraft::getDraftList() { return HVDraftDBHelper::getDraftBoxList(); }

std::vector<HVPublishDraftModel> HVPublishDraft::getNewDraftList() { return HVDraftDBHelper::getNewDraftBoxList(); }

bool HVPublishDraft::updateDaftLstIsNewDraft() { return HVDraftDBHelper::updateDraftListNewdraftType(); }

std::optional<HVPublishDraftModel> HVPublishDraft::getDraftInforWithTopicId(const std::string& topicId) {
  if (topicId.empty()) return std::nullopt;
  for (auto& draft : HVDraftDBHelper::getDraftBoxListWithActTypeReply()) {
    // The first match wins, which relies on the reply list coming newest first.
    if (draft.tid == topicId && !draft.sending) return draft;
  }
  return std::nullopt;
}

namespace {

std::vector<int> idsOf(const std::vector<HVPublishDraftModel>& drafts) {
  std::vector<int> ids;
  for (const auto& draft : drafts) ids.push_back(draft.draftId);
  return ids;
}

bool hasAttachments(const HVPublishDraftModel& draft) { return !isEmpty(draft.aid) || !isEmpty(draft.mp3File); }

}  // namespace

std::vector<HVPublishDraftModel> HVPublishDraft::getReplyDraftsWithTopicId(const std::string& topicId) {
  std::vector<HVPublishDraftModel> drafts;
  if (topicId.empty()) return drafts;
  // The input carries the photos or clip of one draft, the newest; an older one's stay with it in the draft box.
  bool holdsAttachments = false;
  for (auto& draft : HVDraftDBHelper::getDraftBoxListWithActTypeReply()) {
    if (draft.tid != topicId || draft.sending || (isEmpty(draft.content) && !hasAttachments(draft))) continue;
    // exchange answers the old value while setting the flag, so the first draft with attachments
    // passes and later ones are skipped whole, text included. From newest to oldest, a text draft
    // A, a photo draft B and a clip draft C leave A and B.
    if (hasAttachments(draft) && std::exchange(holdsAttachments, true)) continue;
    // Inserting at the front turns the newest-first list around, so A and B come back as B, A.
    drafts.insert(drafts.begin(), draft);
  }
  return drafts;
}

std::optional<HVPublishDraftModel> HVPublishDraft::getReplyDraft(const std::string& topicId, int draftId) {
  for (auto& draft : HVDraftDBHelper::getDraftBoxListWithActTypeReply()) {
    if (draft.draftId == draftId && draft.tid == topicId && !draft.sending) return draft;
  }
  return std::nullopt;
}

void HVPublishDraft::removeDraftWith(const HVPublishDraftModel& draft) {
  // An id of 0 stands for a draft without a row, so there is nothing to delete.
  if (draft.draftId != 0) HVDraftDBHelper::deleteDraftWithDraftID(draft.draftId);
}

void HVPublishDraft::removeDrafts(const std::vector<HVPublishDraftModel>& drafts) {
  if (!drafts.empty()) HVDraftDBHelper::deleteDrafts(idsOf(drafts));
}

std::vector<HVPublishDraftModel> HVPublishDraft::saveReplyDraft(
    const std::string& topicId, const std::string& content, const std::vector<ui::PhotoAsset>& photos,
    const std::optional<std::string>& clip, const std::optional<std::vector<HVPublishDraftModel>>& held,
    const std::vector<std::string>& unseen) {
  // An empty held list is not the same as none: it replaces no draft, while an absent one stands
  // for every draft the input would take up.
  const auto replaced = held.value_or(getReplyDraftsWithTopicId(topicId));
  if (content.empty() && photos.empty() && isEmpty(clip) && unseen.empty()) {
    removeDrafts(replaced);
    return {};
  }
  const auto withAttachments = std::find_if(replaced.begin(), replaced.end(), hasAttachments);
  HVPublishDraftModel draft;
  // Starting from the held draft with attachments carries over the fields that are not set below.
  // Its id is cleared because the result is stored as a new row and the old ones are removed by
  // the ids in replaced.
  if (withAttachments != replaced.end()) draft = *withAttachments;
  draft.draftId = 0;
  draft.act = "reply";
  draft.tid = topicId;
  draft.content = content;
  // The input showed the draft's photos and clip: what it shows now is what the member kept, and what it could not
  // show was never the member's to take out.
  draft.aid = aidOf(photos);
  // An address that was unseen may be among the photos by now, so it is added only when no photo
  // has it. Photos a and b with unseen b and c give "a,b,c,".
  for (const auto& address : unseen)
    if (std::none_of(photos.begin(), photos.end(), [&](const auto& photo) { return photo.url() == address; }))
      *draft.aid += address + ",";
  draft.mp3File = isEmpty(clip) ? std::nullopt : clip;
  draft.isQuote = draft.isQuote.value_or("0");
  draft.r = draft.r.value_or("0");
  const auto stored = HVDraftDBHelper::storeDraftReplacing(draft, idsOf(replaced));
  // After a failed store the old rows are still there, so the input goes on holding them and the
  // next save can replace them.
  if (!stored) return replaced;
  draft.draftId = *stored;
  return {draft};
}

HVPublishDraft::Photos HVPublishDraft::photosOf(const HVPublishDraftModel& draft) {
  Photos photos;
  const std::string aid = draft.aid.value_or("");
  for (std::size_t start = 0; start < aid.size();) {
    // In "a,b," the commas at 1 and 3 give a and b, and start then reaches 4, the length, which
    // ends the loop. Without a closing comma, min takes the end of the text instead, so the last
    // address is not lost.
    const auto comma = std::min(aid.find(',', start), aid.size());
    auto address = aid.substr(start, comma - start);
    if (auto photo = ui::PhotoLibrary::shared().assetForURL(address)) {
      photos.found.push_back(*photo);
    } else if (!address.empty()) {
      photos.unseen.push_back(std::move(address));
    }
    start = comma + 1;
  }
  return photos;
}

std::string HVPublishDraft::aidOf(const std::vector<ui::PhotoAsset>& photos) {
  std::string aid;
  for (const auto& photo : photos) aid += photo.url() + ",";
  return aid;
}

bool HVPublishDraft::checkPushToDraftBox(std::function<void(int)> continuation) {
  if (getNewDraftList().empty()) return false;
  auto* alert = new ui::AlertView("", HVLocalizedString("sendTopic_view_draft_alert"), nullptr,
                                  HVLocalizedString("msg_alert_cancel"), {HVLocalizedString("sendTopic_view")});
  alert->showWithCompletion([continuation = std::move(continuation)](ui::AlertPanel&, int index) {
    // Index 1 is the view button. It opens the draft box and drops the continuation, so the new
    // topic the member was about to write does not open as well.
    if (index == 1) {
      HVNavigationHelper::HVNavigationHelperPushToDraftBox();
    } else if (continuation) {
      continuation(index);
    }
  });
  // Announced once: opening the composer again right away asks nothing.
  updateDaftLstIsNewDraft();
  return true;
}

void HVPublishDraft::install() {
  HVNavigationHelper::setDraftCheck([](std::function<void(int)> continuation) {
    return checkPushToDraftBox(std::move(continuation));
  });
}

}  // namespace hv
