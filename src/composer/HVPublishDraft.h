#pragma once
#include <optional>
#include <string>

namespace hv {

// A saved reply to a topic: what the member typed and has not sent.
struct HVPublishDraftModel {
  std::string topicId;
  std::string content;
};

// Reply drafts, one per topic, kept in memory for the run.
class HVPublishDraft {
 public:
  static std::optional<HVPublishDraftModel> getDraftInforWithTopicId(const std::string& topicId);
  static void removeDraftWith(const HVPublishDraftModel& draft);
  // An empty text removes the topic's draft.
  static void saveReplyDraft(const std::string& topicId, const std::string& content);
  static void resetForTesting();
};

}  // namespace hv
