#include "composer/HVPublishDraft.h"

#include "composer/HVDraftDBHelper.h"
#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/AlertView.h"

namespace hv {

std::vector<HVPublishDraftModel> HVPublishDraft::getDraftList() { return HVDraftDBHelper::getDraftBoxList(); }

std::vector<HVPublishDraftModel> HVPublishDraft::getNewDraftList() { return HVDraftDBHelper::getNewDraftBoxList(); }

bool HVPublishDraft::updateDaftLstIsNewDraft() { return HVDraftDBHelper::updateDraftListNewdraftType(); }

std::optional<HVPublishDraftModel> HVPublishDraft::getDraftInforWithTopicId(const std::string& topicId) {
  if (topicId.empty()) return std::nullopt;
  for (auto& draft : HVDraftDBHelper::getDraftBoxListWithActTypeReply()) {
    if (draft.tid == topicId) return draft;
  }
  return std::nullopt;
}

void HVPublishDraft::removeDraftWith(const HVPublishDraftModel& draft) {
  if (draft.draftId != 0) HVDraftDBHelper::deleteDraftWithDraftID(draft.draftId);
}

void HVPublishDraft::saveReplyDraft(const std::string& topicId, const std::string& content) {
  if (content.empty()) {
    HVDraftDBHelper::deleteDraftWithTopicID(topicId);
    return;
  }
  HVPublishDraftModel draft;
  draft.act = "reply";
  draft.tid = topicId;
  draft.content = content;
  draft.isQuote = "0";
  draft.r = "0";
  HVDraftDBHelper::saveDraftBoxWith(draft);
}

bool HVPublishDraft::checkPushToDraftBox(std::function<void(int)> continuation) {
  if (getNewDraftList().empty()) return false;
  auto* alert = new ui::AlertView("", HVLocalizedString("sendTopic_view_draft_alert"), nullptr,
                                  HVLocalizedString("msg_alert_cancel"), {HVLocalizedString("sendTopic_view")});
  alert->showWithCompletion([continuation = std::move(continuation)](ui::AlertPanel&, int index) {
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
