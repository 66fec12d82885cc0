/*
 * Shows one voice clip as a row and keeps its waves in step with the shared audio helper.
 * setAudioItem fills the row and takes its look from the helper's current state; a tap changes the
 * look at once and then plays or stops; later reports from the helper come back through the
 * observer, which can stop the waves but not start them. The button's tag is the single record of
 * whether the row is playing.
 */
#include "topic/HVAudioInfoCell.h"

#include <cstdlib>

#include "core/HVFormatText.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "composer/HVAudioHelper.h"
#include "topic/HVTopicCellSupport.h"

namespace hv {

namespace {

// Three frames of a third of a second each make a cycle of one second; the first picture's scale
// is applied to all three.
ui::Image waves() {
  std::vector<ui::Image::Frame> frames;
  for (const char* name :
       {"fr_forum_voice_chat_img1.png", "fr_forum_voice_chat_img2.png", "fr_forum_voice_chat_img3.png"}) {
    frames.push_back({ui::Image::named(name).pixels(), 1.0 / 3});
  }
  return ui::Image::animated(std::move(frames), ui::Image::named("fr_forum_voice_chat_img1.png").scale());
}

}  // namespace

HVAudioInfoCell::HVAudioInfoCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor(ui::Color::clear());
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  image_ = new ui::ImageView(ui::Rect(20, 5, 90, 30));
  image_->setImage(ui::Image::named("fr_forum_voice_chat_bg.png"));
  addSubview(image_);
  voiceView_ = new ui::ImageView(ui::Rect(18, 5, 11, 20));
  voiceView_->setImage(ui::Image::named("fr_forum_voice_chat_img0"));
  image_->addSubview(voiceView_);
  timeNumLab_ = getLabelWithRect(ui::Rect(20, 5, 70, 30), skinColor("fr_forum_text3_content_normal_color"),
                                 ui::Font::systemFont(14));
  addSubview(timeNumLab_);
  // Added last and as large as the row, the button lies over the bubble and the time, so a tap on
  // either reaches it.
  btn_ = new ui::Button(ui::Rect(0, 0, topicScreenWidth(), getAudioCellHight()));
  btn_->addAction([this](ui::Control&) { onAudioClick(); }, ui::TouchUpInside);
  addSubview(btn_);
  HVAudioHelper::sharedInstance().addObserver(this, [this](const HVAudioStateModel& s) { observeAudioWithState(s); });
}

// The observer's closure holds a bare this, so it has to be taken off before the row is gone.
HVAudioInfoCell::~HVAudioInfoCell() { HVAudioHelper::sharedInstance().removeObserver(this); }

void HVAudioInfoCell::setAudioItem(std::shared_ptr<HVContentAudioInfo> item) {
  item_ = std::move(item);
  if (!item_) return;
  image_->setX(item_->frameOrigin.x);
  setH(getAudioCellHight());
  timeNumLab_->setX(image_->right() + 5);
  const auto seconds = item_->secound.value_or("");
  // atof only decides whether the length is shown; the text itself goes in as it came. "12" reads
  // 12'', while an absent, "0" or non-numeric length leaves the label blank.
  timeNumLab_->setText(std::atof(seconds.c_str()) > 0 ? HVFormatText("%@''", {seconds}) : "");
  // A reused row looks as its new clip is: playing only when that clip is the one playing.
  const auto& state = HVAudioHelper::sharedInstance().audioStateModel();
  const bool active = state.state == HVAudioHelper::Requested || state.state == HVAudioHelper::Playing ||
                      state.state == HVAudioHelper::Progress;
  showPlaying(active && state.playFilePath == item_->infor);
}

bool HVAudioInfoCell::isPlaying() const { return btn_->tag() != 0; }

void HVAudioInfoCell::showPlaying(bool playing) {
  btn_->setTag(playing ? 1 : 0);
  voiceView_->setImage(playing ? waves() : ui::Image::named("fr_forum_voice_chat_img0"));
}

void HVAudioInfoCell::onAudioClick() {
  if (!item_) return;
  auto& audio = HVAudioHelper::sharedInstance();
  HVAudioList list;
  list.resetAudioList({item_->infor.value_or("")});
  audio.setAudioList(std::move(list));
  if (isPlaying()) {
    showPlaying(false);
    audio.stopPlaying();
    return;
  }
  // The look changes before play is called, so a failure reported while play is still running can
  // turn the waves off again.
  showPlaying(true);
  audio.play(item_->isLocalClip ? HVAudioHelper::LocalFiles::Allowed : HVAudioHelper::LocalFiles::Refused);
}

void HVAudioInfoCell::observeAudioWithState(const HVAudioStateModel& state) {
  // Only the end or failure of this row's own clip stops its waves.
  if (state.state != HVAudioHelper::Stopped && state.state != HVAudioHelper::PlayError) return;
  if (item_ && state.playFilePath == item_->infor) showPlaying(false);
}

}  // namespace hv
