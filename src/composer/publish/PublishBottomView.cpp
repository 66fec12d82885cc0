/*
 * Lays out the composer's lower rows and keeps them in step with photo changes, location lookups
 * and audio playback. The photo strip lies above BottomView_, which holds the other rows, so a
 * strip that grows moves them all at once, while resetWithBoardID places the rows under the voice
 * row for a board. A clip arrives through attachClip, from the speak overlay or from a stored
 * path, and the play, speaker and delete views then carry the state of the voice row. A place,
 * found or stored, goes through Hv_GetNowLocationWithLatitude to the delegate.
 */
#include "composer/publish/PublishBottomView.h"

#include <QPointer>
#include <cstdio>

#include "composer/HVAudioHelper.h"
#include "composer/publish/PublishInk.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVLocationHelper.h"
#include "core/HVUserData.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/ViewController.h"

namespace hv {

namespace {

// "%f" writes six decimals, so 31.5 becomes "31.500000". A latitude or longitude fits easily in
// the 32 bytes.
std::string coordinate(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

// The found callback is called without a test, so it must not be empty.
publishLocationView::publishLocationView(const ui::Rect& frame, Found found)
    : ui::ImageView(frame), found_(std::move(found)) {
  setUserInteractionEnabled(true);
  const ui::Image background = ui::Image::named("fr_forum_publish_gray_bg.png");
  // Stretching from the middle keeps the ends of the background in shape when the view's width
  // later follows the address.
  setImage(background.stretchable(background.size().width / 2, background.size().height / 2));
  button_ = new ui::Button(ui::Rect{0, 0, 140, 30});
  button_->setImage(ui::Image::named("fr_forum_publish_icons4_n.png"));
  button_->setImage(ui::Image::named("fr_forum_publish_icons4_h.png"), ui::StateHighlighted);
  button_->setImage(ui::Image::named("fr_forum_publish_icons4_h.png"), ui::StateSelected);
  // The insets leave 25 by 22 of the 140 by 30 button for the icon. The rest stays tappable, under
  // the text as well.
  button_->setContentEdgeInsets({5, 5, 3, 110});
  button_->addAction([this](ui::Control&) { loadLocation(); }, ui::TouchUpInside);
  addSubview(button_);
  inforLabel_ = new ui::Label(ui::Rect{33, 8, ui::Screen::main().bounds().width(), 14});
  inforLabel_->setText(HVLocalizedString("sendTopic_show_location"));
  inforLabel_->setTextColor(publishInkColor());
  inforLabel_->setFont(ui::Font::systemFont(14));
  addSubview(inforLabel_);
}

// The selected state means a place is wanted, and the disabled button keeps a second tap from
// starting another lookup. clear undoes both.
void publishLocationView::loadLocation() {
  button_->setSelected(true);
  button_->setEnabled(false);
  inforLabel_->setText(HVLocalizedString("sendTopic_on_location"));
  // The answer can come after the composer has closed; the QPointer is null by then and the answer
  // is dropped.
  QPointer<publishLocationView> self(this);
  HVLocationHelper::sharedInstance().requestLocationWith([self](std::shared_ptr<const TSLLocationModel> fix) {
    if (!self || !fix) return;
    // A place the member cleared stays cleared until the line is tapped again.
    if (!self->button_->isSelected()) return;
    self->Hv_GetNowLocationWithLatitude(coordinate(fix->lat), coordinate(fix->lng), fix->simpleAddress);
  });
  // Each lookup passes here, but one recognizer is enough. A second one would run clear twice for
  // one press.
  if (LongTouchAdd_) return;
  LongTouchAdd_ = true;
  auto* press = new ui::LongPressGestureRecognizer(this, [this](ui::GestureRecognizer& g) {
    // A long press also reports later states as the finger moves and lifts, so acting on Began
    // clears once.
    if (g.state() == ui::GestureRecognizer::State::Began) clear();
  });
  press->setMinimumPressDuration(1.0);
  press->setAllowableMovement(50);
}

void publishLocationView::Hv_GetNowLocationWithLatitude(const std::string& latitude, const std::string& longitude,
                                                        const std::optional<std::string>& location) {
  // The order turns round here: this method takes latitude first, the callback takes longitude
  // first. Both are strings, so the compiler would not notice a swap.
  found_(location, longitude, latitude);
  // Without an address the coordinates have still been reported, and the line shows its usual
  // prompt.
  inforLabel_->setText(location && !location->empty() ? *location : HVLocalizedString("sendTopic_show_location"));
  inforLabel_->sizeToFit();
  inforLabel_->setCenterY(h() / 2);
  // The background follows the text: a label that starts at 33 and is 80 wide ends at 113, which
  // makes the view 123 wide.
  setW(inforLabel_->right() + 10);
}

// Dropping the selected state also makes loadLocation ignore an answer still on its way. The three
// empty values tell the receiver to forget the place.
void publishLocationView::clear() {
  button_->setSelected(false);
  button_->setEnabled(true);
  inforLabel_->setText(HVLocalizedString("sendTopic_show_location"));
  found_(std::nullopt, std::nullopt, std::nullopt);
}

PublishBottomView::PublishBottomView(const ui::Rect& frame, ui::ViewController* taget,
                                     const std::vector<ui::PhotoAsset>& images,
                                     const std::optional<std::string>& topicId, PublishBottomViewDelegate* delegate)
    : ui::View(frame), taget_(taget), delegate_(delegate) {
  const double width = frame.width();
  photosView_ = new PublishImageView(ui::Rect{0, 0, width, PublishImageView::kEmptyHeight}, images, taget,
                                     [this](double oldHeight, double newHeight) { stripResized(oldHeight, newHeight); });
  addSubview(photosView_);
  // The container must exist before the build methods run, as they add their rows to it.
  BottomView_ = new ui::View(ui::Rect{0, photosView_->bottom() + 8, width, 300});
  addSubview(BottomView_);
  buildSpeakView(width);
  buildLimitsView(width);
  locationView_ = new publishLocationView(
      ui::Rect{8, speakView_->bottom() + 18, 142, 30},
      [this](const std::optional<std::string>& address, const std::optional<std::string>& lo,
             const std::optional<std::string>& la) {
        if (delegate_) delegate_->PulishBottomViewAddLocation(address, lo, la);
      });
  BottomView_->addSubview(locationView_);
  // The observer is registered under this pointer, and the destructor removes it by the same
  // pointer.
  HVAudioHelper::sharedInstance().addObserver(this, [this](const HVAudioStateModel& model) { observeAudio(model.state); });
  const auto settings = HVUserData::sharedInstance().userSettings();
  const bool reply = topicId && !topicId->empty();
  // Replies and new topics have separate settings for locating at once. This comes last because
  // the lookup changes the location line built above.
  if (reply ? settings.isShowLocationPost() : settings.isShowLocationTopic()) locationView_->loadLocation();
}

// The audio callback and the overlay's callback both hold this pointer, so both have to go with
// the pane. The overlay sits in the host's view and is deleted here by hand; if the host has
// already deleted it, the QPointer is null and the delete does nothing.
PublishBottomView::~PublishBottomView() {
  HVAudioHelper::sharedInstance().removeObserver(this);
  delete voiceView_.data();
}

void PublishBottomView::SpeakButtonClick() {
  if (!taget_) return;
  auto* host = taget_->view();
  if (!voiceView_) {
    voiceView_ = new PublishSpeakView(host->bounds(), [this](const std::string& mp3) { attachClip(mp3); });
    host->addSubview(voiceView_);
  }
  // The overlay is reused after the first tap, and views added to the host since then could cover
  // it.
  host->bringSubviewToFront(voiceView_);
  voiceView_->show();
}

ui::View* PublishBottomView::hairline(ui::View* row, double width) {
  // Screens wider than 375 points get the thinner line. It lies inside the row: at 0.5 in a row of
  // 42 it starts at 41.5.
  const double thin = ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5;
  auto* line = new ui::ImageView(ui::Rect{0, row->h() - thin, width, thin});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  row->addSubview(line);
  return line;
}

void PublishBottomView::buildSpeakView(double width) {
  speakView_ = new ui::View(ui::Rect{0, 0, width, kRowHeight});
  speakView_->setBackgroundColor(ui::Color::white());
  mp3SpeakView_ = new ui::ImageView(ui::Rect{10, 11, 20, 20});
  mp3SpeakView_->setImage(ui::Image::named("fr_forum_publish_icons8.png"));
  mp3SpeakView_->setAnimationImages(publishSpeakerFrames());
  mp3SpeakView_->setAnimationDuration(1.0);
  speakView_->addSubview(mp3SpeakView_);
  mp3Play_ = new ui::Button(ui::Rect{5, 6, 30, 30});
  mp3Play_->setImage(ui::Image::named("fr_forum_publish_voice_play.png"));
  // The play button and the speaker icon share the left end of the row, so one is hidden while the
  // other shows. The row starts with the speaker shown and play and delete hidden, and
  // changgeSpeakViewStateWithString relies on that start because it flips all three.
  mp3Play_->setHidden(true);
  mp3Play_->addAction([this](ui::Control&) { playSpeakMp3(); }, ui::TouchUpInside);
  speakView_->addSubview(mp3Play_);
  speakBtn_ = new ui::Button(ui::Rect{40, 0, width - 90, kRowHeight});
  speakBtn_->setTitle(HVLocalizedString("sendTopic_additional_voice"));
  speakBtn_->setTitleColor(publishInkColor());
  speakBtn_->titleLabel()->setFont(ui::Font::systemFont(16));
  speakBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  speakBtn_->addAction([this](ui::Control&) { SpeakButtonClick(); }, ui::TouchUpInside);
  speakView_->addSubview(speakBtn_);
  mp3Delete_ = new ui::Button(ui::Rect{width - 44, 0, 44, kRowHeight});
  mp3Delete_->setImage(ui::Image::named("fr_forum_publish_voice_delete.png"));
  mp3Delete_->setHidden(true);
  mp3Delete_->addAction([this](ui::Control&) { deleteMp3Speak(); }, ui::TouchUpInside);
  speakView_->addSubview(mp3Delete_);
  hairline(speakView_, width);
  BottomView_->addSubview(speakView_);
}

void PublishBottomView::buildLimitsView(double width) {
  const double screen = ui::Screen::main().bounds().width();
  limitsView_ = new ui::View(ui::Rect{0, 0, screen, kRowHeight});
  limitsView_->setBackgroundColor(ui::Color::white());
  // The row stays hidden until resetWithBoardID finds that the board offers a visibility option.
  limitsView_->setHidden(true);
  auto* name = new ui::Label(ui::Rect{10, 0, 80, kRowHeight});
  name->setText("可见设置");
  name->setTextColor(publishInkColor());
  name->setFont(ui::Font::systemFont(16));
  limitsView_->addSubview(name);
  auto* arrow = new ui::ImageView(ui::Rect{screen - 28, 14, 14, 14});
  arrow->setImage(ui::Image::named("fr_forum_personal_icon12_n.png"));
  limitsView_->addSubview(arrow);
  propertyInforLabel_ = new ui::Label(ui::Rect{150, 0, screen - 28 - 150, kRowHeight});
  propertyInforLabel_->setFont(ui::Font::systemFont(16));
  propertyInforLabel_->setTextColor(ui::Color::lightGray());
  limitsView_->addSubview(propertyInforLabel_);
  // Covers the whole row and is added after the labels and the arrow, so a tap anywhere on the row
  // reaches it.
  auto* button = new ui::Button(limitsView_->bounds());
  button->addAction(
      [this](ui::Control&) {
        if (delegate_) delegate_->PublishBottomViewWillBeginSelectedProperty();
      },
      ui::TouchUpInside);
  limitsView_->addSubview(button);
  hairline(limitsView_, width);
  BottomView_->addSubview(limitsView_);
}

void PublishBottomView::stripResized(double oldHeight, double newHeight) {
  BottomView_->setY(photosView_->bottom() + 8);
  // Only the difference is added, which keeps the rest of the pane's height: a strip going from 80
  // to 160 makes the pane 80 taller.
  setH(h() + newHeight - oldHeight);
  if (delegate_) delegate_->publishBottomViewDidResize();
}

void PublishBottomView::resetWithBoardID(const std::optional<std::string>& boardId,
                                         const std::optional<std::string>& topicId) {
  // y runs down the rows, and each row shown adds its height and a gap of 8. The voice row ends at
  // 42, so the next starts at 50; with the visibility row alone the location line lands at 50 + 42
  // + 8 = 100.
  double y = speakView_->bottom() + 8;
  const bool reply = topicId && !topicId->empty();
  // The type row is rebuilt on each call and loses its choice, so selectType has to come after
  // this. The pointer is cleared because replies and boards without types get no new row.
  delete typeSelectView_;
  typeSelectView_ = nullptr;
  const auto types =
      reply ? std::vector<HVfilterItem>{}
            : HVUserData::sharedInstance().userSettings().getClassificationTypeListInfoWithBoardID(boardId.value_or(""));
  if (!types.empty()) {
    typeSelectView_ = new HVTopicTypeSelectView(ui::Rect{0, y, ui::Screen::main().bounds().width(), 40});
    typeSelectView_->resetWithArray(types);
    BottomView_->addSubview(typeSelectView_);
    // The height is read after the types are loaded, not assumed to be the 40 given above.
    y += typeSelectView_->h() + 8;
  }
  const auto options = HVUserData::sharedInstance().getTopicPropertyWith(boardId.value_or(""), reply);
  const bool offered =
      options && (options->topicIsHidden || options->topicIsisAnonymous || options->topicIsOnlyAuthor);
  limitsView_->setHidden(!offered);
  if (offered) {
    limitsView_->setY(y);
    y += limitsView_->h() + 8;
  }
  locationView_->setY(y);
}

std::optional<std::string> PublishBottomView::getSelectedType() const {
  const auto chosen = typeSelectView_ ? typeSelectView_->getSeletedModel() : std::nullopt;
  // None covers three cases: no type row, nothing chosen, and a choice that has no id.
  if (!chosen || !chosen->filterId) return std::nullopt;
  return textOf(&*chosen->filterId);
}

void PublishBottomView::selectType(const std::optional<std::string>& typeId) {
  if (!typeSelectView_ || !typeId) return;
  for (auto* chip : typeSelectView_->chips()) {
    // Ids are compared as text, the form getSelectedType returns, so a saved type finds its chip.
    // The first match ends the search.
    if (chip->item().filterId && textOf(&*chip->item().filterId) == *typeId) return chip->doSelectedOption();
  }
}

void PublishBottomView::resetLocationWithLatitude(const std::string& latitude, const std::string& longitude,
                                                  const std::string& location) {
  // A stored place gets the same selected look as one just found, without a lookup.
  locationView_->button()->setSelected(true);
  locationView_->Hv_GetNowLocationWithLatitude(latitude, longitude, location);
}

void PublishBottomView::resetMp3FileWith(const std::string& path) { attachClip(path); }

// Expects a row without a clip, since the state change below is a flip. The voice button is then
// disabled, so no second clip can be recorded until deleteMp3Speak enables it.
void PublishBottomView::attachClip(const std::string& path) {
  upMp3Url_ = path;
  changgeSpeakViewStateWithString(HVLocalizedString("sendTopic_audition"));
  if (delegate_) delegate_->PublishBottomViewWillEndSpeakWithMp3Url(path);
  speakBtn_->setEnabled(false);
}

// Flips the three views rather than setting them, so a call moves the row from no clip to clip or
// back. Two calls in a row for the same state would undo each other.
void PublishBottomView::changgeSpeakViewStateWithString(const std::string& text) {
  mp3Play_->setHidden(!mp3Play_->isHidden());
  mp3SpeakView_->setHidden(!mp3SpeakView_->isHidden());
  mp3Delete_->setHidden(!mp3Delete_->isHidden());
  speakBtn_->setTitle(text);
  speakBtn_->setTitle(text, ui::StateHighlighted);
}

void PublishBottomView::playSpeakMp3() {
  // A path of fewer than two characters counts as no clip.
  if (!upMp3Url_ || upMp3Url_->size() <= 1) return;
  auto& audio = HVAudioHelper::sharedInstance();
  if (audio.isPlaying()) {
    mp3SpeakView_->stopAnimating();
    audio.stopPlaying();
    return;
  }
  // The playing look first: a clip that fails at once takes it away again.
  mp3SpeakView_->startAnimating();
  mp3SpeakView_->setHidden(false);
  mp3Play_->setHidden(true);
  audio.playWithPath(*upMp3Url_);
}

void PublishBottomView::observeAudio(int state) {
  // A clip that cannot be played ends the playing look as a stop does.
  if (state != 2 && state != 5) return;
  // The audio helper is shared, so states from other sounds arrive here too. The delete button
  // shows only while a clip is attached; without this test a foreign stop would bring up the play
  // button on an empty row.
  if (!upMp3Url_ || mp3Delete_->isHidden()) return;
  mp3SpeakView_->stopAnimating();
  mp3Play_->setHidden(false);
  mp3SpeakView_->setHidden(true);
}

void PublishBottomView::deleteMp3Speak() {
  HVAudioHelper::sharedInstance().stopPlaying();
  changgeSpeakViewStateWithString(HVLocalizedString("sendTopic_additional_voice"));
  if (delegate_) delegate_->PublishBottomViewWillEndSpeakWithMp3Url(std::nullopt);
  speakBtn_->setEnabled(true);
  // The flip above is right only for a clip at rest. If the clip was playing and no stop has been
  // handled yet, play was hidden and the speaker shown, and the flip turns them the wrong way.
  // Setting both outright gives the empty row in either case.
  mp3Play_->setHidden(true);
  mp3SpeakView_->setHidden(false);
}

void PublishBottomView::setPropertyInforLabelWithString(const std::string& text) { propertyInforLabel_->setText(text); }

}  // namespace hv
