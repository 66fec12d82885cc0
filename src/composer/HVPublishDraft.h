#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/HVPublishDraftModel.h"
#include "platform/PhotoAsset.h"

namespace hv {

// What the rest of the client asks of drafts: the current member's topic drafts, the reply draft of a topic,
// removal, and the prompt that offers unannounced drafts before a new topic is written.
class HVPublishDraft {
 public:
  static std::vector<HVPublishDraftModel> getDraftList();
  static std::vector<HVPublishDraftModel> getNewDraftList();
  static bool updateDaftLstIsNewDraft();
  // The newest reply draft of a topic that is not on its way.
  static std::optional<HVPublishDraftModel> getDraftInforWithTopicId(const std::string& topicId);
  // What a topic page's input takes up: the reply drafts of the topic with text, photos or a clip (a failed voice
  // reply's waits there for the next visit), not on their way, oldest first.
  static std::vector<HVPublishDraftModel> getReplyDraftsWithTopicId(const std::string& topicId);
  // That reply draft of a topic, when it is not on its way.
  static std::optional<HVPublishDraftModel> getReplyDraft(const std::string& topicId, int draftId);
  static void removeDraftWith(const HVPublishDraftModel& draft);
  // Drafts whose text an input held and sent on: a draft on its way stays.
  static void removeDrafts(const std::vector<HVPublishDraftModel>& drafts);
  // The quick-reply input left unsent, its text and the photos and clip it shows, becomes the topic's reply draft in
  // place of the drafts it held (by default every one it would take up); the photos of those drafts it could not
  // show stay with it. An input with neither text, photos nor a clip, and nothing unseen, removes them. Answers the
  // drafts the input holds now.
  static std::vector<HVPublishDraftModel> saveReplyDraft(
      const std::string& topicId, const std::string& content, const std::vector<ui::PhotoAsset>& photos = {},
      const std::optional<std::string>& clip = std::nullopt,
      const std::optional<std::vector<HVPublishDraftModel>>& held = std::nullopt,
      const std::vector<std::string>& unseen = {});
  // The photos a draft keeps, in strip order: those the library has now, and the addresses of those it cannot find
  // (a folder not there yet, a file moved away), which the draft keeps all the same.
  struct Photos {
    std::vector<ui::PhotoAsset> found;
    std::vector<std::string> unseen;
  };
  static Photos photosOf(const HVPublishDraftModel& draft);
  // Photos as a draft keeps them: each one's library address followed by a comma.
  static std::string aidOf(const std::vector<ui::PhotoAsset>& photos);

  // Shows the prompt when drafts wait unannounced and answers true; the continuation then gets 0 when the
  // member chose to write anyway ("view" opens the draft box instead). False: nothing to announce.
  static bool checkPushToDraftBox(std::function<void(int)> continuation);
  // Makes the prompt the router's draft check.
  static void install();
};

}  // namespace hv
