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
  // A post handed over to its send: it replaces only its own draftId's row and is on its way until settled.
  static std::optional<int> storeSending(const HVPublishDraftModel& draft);
  // The draft in place of the rows named; rows on their way stay.
  static std::optional<int> storeDraftReplacing(const HVPublishDraftModel& draft, const std::vector<int>& replaced);
  // A draft on its way becomes a plain one, announced or not; false when no such row is left.
  static bool settleDraft(int draftId, bool newDraft);
  static bool deleteDraftWithDraftID(int draftId);
  // Those rows but the ones on their way.
  static bool deleteDrafts(const std::vector<int>& draftIds);
  // The reply drafts of a topic, but those on their way; of the current member unless another is named.
  static bool deleteDraftWithTopicID(const std::string& topicId, const std::optional<std::string>& member = {});
  // The voice clips of every member's drafts.
  static std::vector<std::string> getDraftMp3Files();
};

}  // namespace hv
