#pragma once
#include <optional>
#include <string>
#include <vector>

#include "api/HVPublishDraftModel.h"
#include "core/HVBaseDBHelper.h"

namespace hv {

// The draft table "hvDraft_box_list" of the app database. Every list reads the current member's drafts only;
// values are bound, never written into the statements. Each call opens its own connection.
class HVDraftDBHelper {
 public:
  static bool creatDraftBox();
  static std::vector<HVPublishDraftModel> selectDraftBoxListWith(const std::string& act, bool isNewDraft);
  static std::vector<HVPublishDraftModel> getDraftBoxList();  // topic drafts, newest first
  static std::vector<HVPublishDraftModel> getNewDraftBoxList();
  static std::vector<HVPublishDraftModel> getDraftBoxListWithActTypeReply();
  // Clears the new flags of the current member's drafts; does not make the table.
  static bool updateDraftListNewdraftType();
  // Stores the draft as a new row, in one transaction with the removal of the row it replaces (its draftId)
  // and, for a reply, of its member's earlier draft of that topic. False keeps what was stored before.
  static bool saveDraftBoxWith(const HVPublishDraftModel& draft);
  // The same, answering the stored row's id.
  static std::optional<int> storeDraft(const HVPublishDraftModel& draft);
  // Sets a stored draft's new flag; false when no such row is left.
  static bool setNewDraftFlag(int draftId, bool newDraft);
  static bool deleteDraftWithDraftID(int draftId);
  // The reply drafts of a topic; of the current member unless another is named.
  static bool deleteDraftWithTopicID(const std::string& topicId, const std::optional<std::string>& member = {});
  // The voice clips of every member's drafts.
  static std::vector<std::string> getDraftMp3Files();
};

}  // namespace hv
