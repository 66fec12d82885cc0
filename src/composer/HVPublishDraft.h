#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/HVPublishDraftModel.h"

namespace hv {

// What the rest of the client asks of drafts: the current member's topic drafts, the reply draft of a topic,
// removal, and the prompt that offers unannounced drafts before a new topic is written.
class HVPublishDraft {
 public:
  static std::vector<HVPublishDraftModel> getDraftList();
  static std::vector<HVPublishDraftModel> getNewDraftList();
  static bool updateDaftLstIsNewDraft();
  static std::optional<HVPublishDraftModel> getDraftInforWithTopicId(const std::string& topicId);
  static void removeDraftWith(const HVPublishDraftModel& draft);
  // The quick-reply input left unsent: kept as the topic's reply draft; an empty text removes it.
  static void saveReplyDraft(const std::string& topicId, const std::string& content);

  // Shows the prompt when drafts wait unannounced and answers true; the continuation then gets 0 when the
  // member chose to write anyway ("view" opens the draft box instead). False: nothing to announce.
  static bool checkPushToDraftBox(std::function<void(int)> continuation);
  // Makes the prompt the router's draft check.
  static void install();
};

}  // namespace hv
