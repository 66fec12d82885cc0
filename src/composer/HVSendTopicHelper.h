#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/HVBaseModel.h"
#include "api/HVPublishDraftModel.h"
#include "core/HVOperationQueue.h"
#include "platform/PhotoAsset.h"

namespace hv {

// A poll as the poll editor gives it.
struct HVPollInput {
  std::int64_t typeItem = 1;  // choices a ballot may make
  std::int64_t expiration = 0;  // days
  std::string pollJson;       // [{"itemName": ...}, ...]

  // As a draft keeps it, and back; nothing from a text that is no kept poll.
  std::string draftText() const;
  static std::optional<HVPollInput> fromDraftText(const std::string& text);
};

// Everything a member entered in the composer for one topic, reply or poll.
struct HVPublishInput {
  std::optional<std::vector<ui::PhotoAsset>> images;  // in strip order; present but empty still uploads
  std::optional<std::string> mp3File, topId, typeId, classified, boardId, title, content, longitude, latitude,
      location;
  std::optional<std::string> boardName;  // kept with a draft only
  std::optional<int> r;
  bool hidden = false, anonymous = false, onlyAuthor = false;
  std::string act = "new";
  std::optional<std::string> tid, replyId;
  bool isQuote = false;
  std::optional<HVPollInput> poll;
  int sendType = 373;
  bool isShowTopicTitle = true;
  std::optional<HVPublishDraftModel> draft;  // the draft it was reopened from
};

// One send of a topic, reply or poll, from the composer or the quick-reply panel: the post is stored as a draft
// first, then the photos go in one upload, the clip in a second, then the topic or reply (code 54) or poll
// (code 103), on the send queue. Alerts, toasts, the draft's removal or keeping, the completion and the result
// notification follow on the main thread. A success removes the draft; a failure of any kind keeps that one
// draft (announced as new for topics) and calls the completion with a model that is no success; so does a
// failed poll. A post whose answer was lost after it went says it may have been posted. While it is on its way
// the draft is touched by nothing but this send's outcome.
class HVSendTopicHelper {
 public:
  using Finish = std::function<void(std::shared_ptr<HVBaseModel>)>;
  // Posted on the main thread once a failed post is a draft to open again, so a draft box on screen lists it.
  static constexpr std::string_view kFailedPostKeptNotification = "HVSendTopicFailedPostKeptNotification";
  // Its user info's key for the kept draft's id.
  static constexpr std::string_view kKeptDraftId = "draftId";
  // The completion runs even when whoever started the send is gone: guard it with the caller's owner.
  // Answers the post's draft as stored; it follows the send (its id is 0 once the post went).
  static std::shared_ptr<HVPublishDraftModel> HVSendTopicHelperSendTopicWithImages(HVPublishInput input, Finish finish);
  // The queue sends run on, apart from the shared one.
  static HVOperationQueue& sendQueue();
  // The draft record of a send; photos by their library address, in strip order.
  static HVPublishDraftModel draftOf(const HVPublishInput& input);
  // The photos as the upload sends them: JPEG at most 800 wide, quality 0.7; nothing when one cannot be read.
  static std::optional<std::vector<std::string>> photoData(const std::vector<ui::PhotoAsset>& photos);
};

}  // namespace hv
