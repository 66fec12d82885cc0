#pragma once
// The member's finger on the quick-reply bar's hold-to-talk button, and what the site kept of the clip.
#include <filesystem>
#include <functional>
#include <optional>

#include "ForumSite.h"
#include "composer/quickreply/HV_FastPublishView.h"

namespace hvtest {

// The recorder plays a tone of this length instead of the input while it lives; the audio service starts
// afresh after it.
class TestVoiceSource {
 public:
  TestVoiceSource(const std::filesystem::path& wav, double seconds);
  ~TestVoiceSource();
  TestVoiceSource(const TestVoiceSource&) = delete;
  TestVoiceSource& operator=(const TestVoiceSource&) = delete;
};

// Switches the bar to voice input when it is not, then holds the button on the animation clock: a second
// until the press counts, then `seconds` of recording, the finger moved above the cancel line or not.
// `whileHeld` runs just before the finger lifts.
void holdToTalk(hv::HV_FastPublishView& panel, double seconds, bool aboveCancelLine = false,
                const std::function<void()>& whileHeld = {});
// The seconds the newest clip the site stored decodes to; nothing when it stored none.
std::optional<double> newestStoredClipSeconds(forumsite::ForumSite& site);

}  // namespace hvtest
