#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVBaseModel.h"
#include "core/HVOwner.h"
#include "core/TSLLocationModel.h"
#include "platform/PhotoAsset.h"

namespace hv {

// A reply from the quick-reply panel: text with photos, or a voice clip file.
struct HVQuickReply {
  std::optional<std::string> boardId;
  std::string topicId;
  std::string content;
  std::vector<std::string> photos;       // JPEG bytes, sent as they are
  std::vector<ui::PhotoAsset> assets;    // picked photos, decoded and scaled where the send runs
  std::optional<std::string> mp3File;
  std::optional<TSLLocationModel> location;  // only when the member attached a place
  std::optional<std::string> member;  // whose reply draft a failure keeps; the current member when none
};

// Sends a reply on the shared queue: its photos in one upload, then its clip, then the reply itself. The
// topic's reply draft goes only once the reply is stored; a failed text reply is kept as the draft.
class HVSendTopicHelper {
 public:
  using Finish = std::function<void(std::shared_ptr<HVBaseModel>)>;
  // finish runs on the main thread while owner lives; a failed upload gives a model that is no success.
  static void HVSendTopicHelperSendTopicWithImages(const HVOwner& owner, HVQuickReply reply, Finish finish);

  // Sends at once on the calling thread; what the queued send runs.
  static std::shared_ptr<HVBaseModel> send(const HVQuickReply& reply);
};

}  // namespace hv
