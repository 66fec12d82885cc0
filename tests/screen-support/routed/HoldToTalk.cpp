/*
 * Plays a voice reply through the real button with a test tone as the input, and measures the clip
 * the site stored. The voice source must be alive during the hold, since its destructor takes the
 * tone away again.
 */
#include "screen-support/routed/HoldToTalk.h"

#include <cmath>
#include <fstream>
#include <string>

#include "composer/HVAudioHelper.h"
#include "platform/AudioRecorder.h"
#include "platform/testing/TestWav.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TouchSteps.h"
#include "screen-support/TestAudio.h"
#include "support/TempDir.h"

namespace hvtest {

TestVoiceSource::TestVoiceSource(const std::filesystem::path& wav, double seconds) {
  ui::testing::writeTestWav(wav, seconds, 0.5);
  ui::AudioRecorder::setSourceFileForTesting(wav.string());
}

TestVoiceSource::~TestVoiceSource() {
  ui::AudioRecorder::setSourceFileForTesting({});
  hv::HVAudioHelper::resetForTesting();
}

void holdToTalk(hv::HV_FastPublishView& panel, double seconds, bool aboveCancelLine,
                const std::function<void()>& whileHeld) {
  namespace kit = ui::testing;
  auto* bar = panel.toolView();
  if (!bar->isBeginVoice()) panel.HV_FastPublishViewButtonAction(hv::kFastPublishVoice);
  kit::press(bar->VoiceBtn());
  // Slightly past the threshold, so the press has counted before recording time is added.
  kit::advanceTime(hv::FR_FastPublishToolView::kPressSeconds + 0.05);
  if (aboveCancelLine) {
    auto* host = panel.superview();
    kit::moveTouch(host->convertPoint({host->w() / 2, 10}, nullptr));
  }
  // Time moves in whole steps of 0.2 seconds, rounded to the nearest: 1.05 seconds makes 5 steps,
  // so 1.0 second.
  for (long step = std::lround(seconds / 0.2); step > 0; --step) kit::advanceTime(0.2);
  if (whileHeld) whileHeld();
  kit::release();
}

std::optional<double> newestStoredClipSeconds(forumsite::ForumSite& site) {
  const auto rows = site.db().query("SELECT data_hex FROM attachments WHERE extension = 'mp3' ORDER BY id DESC LIMIT 1");
  if (rows.empty()) return std::nullopt;
  const auto& hex = rows.front().at("data_hex").as_string();
  std::string bytes;
  // Two hex digits make one byte: "4944" gives 0x49 and 0x44.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(std::string_view(hex).substr(i, 2)), nullptr, 16)));
  }
  TempDir folder;
  const auto path = folder.path() / "stored.mp3";
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before
  // decoding starts.
  std::ofstream(path, std::ios::binary) << bytes;
  return decodedSeconds(path.string());
}

}  // namespace hvtest
