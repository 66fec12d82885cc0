/*
 * Draws one chat message in a reusable row and works out the row's height without building a cell.
 * setItems clears what the previous message left, places the time strip and avatar, lets a photo,
 * voice or text step size the bubble, and then moves an own bubble to the right and sets the
 * status icons beside it. Drawing and height share showsTime and the same text measurement, so the
 * two must change together. The time strip decision and the measured text height are kept on the
 * message itself, which outlives the cell. Touches go to the delegate with the message shown at
 * that moment.
 */
#include "messages/HVMsgChatRoomTableViewCell.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/HVClock.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVUserData.h"
#include "messages/HVMessageViewHelpers.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/Screen.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/TextLayout.h"
#include "richtext/HVEmojiMarkup.h"
#include "widgets/HVImageHelpers.h"
#include "widgets/ZLAttributedLabel.h"

namespace hv {

namespace {

constexpr double kChatCellAvatarSide = 45;
// The avatar's inset of 8, its side of 45 and another 8 of air. An own row mirrors it from the
// right edge.
constexpr double kChatCellBubbleGap = 61;
// Slightly less than the bubble's own 110: with the row padding a photo row is 126 high, which
// leaves 16 below the bubble.
constexpr double kChatCellPhotoHeight = 108;
constexpr double kChatCellVoiceHeight = 45;
constexpr double kChatCellRowPadding = 18;
constexpr double kChatCellSendingAlpha = 0.5;
// A 100 by 100 picture with 5 above and below, 5 on its outer side and 12 on the side facing the
// avatar.
constexpr ui::Size kChatCellPhotoBubble{117, 110};
constexpr ui::Size kChatCellVoiceBubble{127, 35};

double chatCellScreenWidth() { return ui::Screen::main().bounds().width(); }

std::int64_t chatCellSeconds(const HVMsgChatRoomTableViewCell::Time& time) {
  // Times are in milliseconds and the division drops the rest: 1700000059999 gives 1700000059. A
  // message without a time counts as 0.
  return time ? integerOf(&*time) / 1000 : 0;
}

// Source 0 marks the member's own message; the chat screen takes 1 for the partner's.
bool chatCellIsOwn(const HVMsgModel& model) { return model.source == 0; }

// A message without a type is a text. Any type other than image and audio also ends in the text
// branch of setItems and getCellHeight.
std::string chatCellType(const HVMsgModel& model) { return model.type ? shownText(model.type) : "text"; }

ui::Image chatCellBubble(bool own) {
  const auto image = bundleImageImageName(own ? "fr_forum_new_chat_box2_bg.png" : "fr_forum_new_chat_box1_bg.png");
  return image.withScale(2).stretchable(own ? 9 : 16, 20);
}

// The width the plain text needs, then the emoticon label's layout at that width.
ui::Rect chatCellTextFrame(ui::Point origin, const std::string& text) {
  const auto font = ui::Font::systemFont(HVMsgChatRoomTableViewCell::kTextFontSize);
  const double needed = ui::TextLayout::sizeOfText(
                            text, font, {HVMsgChatRoomTableViewCell::maxTextWidth(), ui::TextLayout::kUnlimited})
                            .width;
  // Empty text measures 0 wide; the floor of 1 keeps the label's layout width positive.
  return ZLAttributedLabelEx::frameWithText(text, font, origin, std::max(needed, 1.0), 0);
}

}  // namespace

HVMsgChatRoomTableViewCell::HVMsgChatRoomTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(reuseIdentifier) {
  const double width = chatCellScreenWidth();
  setFrame({0, 0, width, kChatCellAvatarSide + kChatCellRowPadding});
  setBackgroundColor(ui::Color::clear());
  timeBox_ = new ui::View();
  timeBackground_ = new ui::ImageView();
  timeBackground_->setImage(stretchableImageWithImage("fr_forum_chat_time_bg.png"));
  timeLabel_ = new ui::Label();
  timeLabel_->setFont(ui::Font::systemFont(12));
  timeLabel_->setTextColor(ui::Color::skin("fr_forum_text4_other_normal_color"));
  timeLabel_->setBackgroundColor(ui::Color::clear());
  timeLabel_->setNumberOfLines(0);
  timeLabel_->setTextAlignment(ui::TextAlignment::Center);
  timeBox_->addSubview(timeBackground_);
  timeBox_->addSubview(timeLabel_);

  headImageView_ = new ui::ImageView();
  headImageView_->setCornerRadius(5);
  headImageView_->setClipsToBounds(true);
  contentBox_ = new ui::ImageView();
  contentImageView_ = new ui::ImageView();
  contentImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  contentImageView_->setClipsToBounds(true);
  contentImageView_->setCornerRadius(7);
  contentAudioView_ = new ui::ImageView();
  contentAudioView_->setHidden(true);
  contentAudioTimeView_ = new ui::Label();
  contentAudioTimeView_->setFont(ui::Font::systemFont(12));
  contentAudioTimeView_->setTextColor(ui::Color::skin("fr_forum_text4_other_normal_color"));
  // These sit inside the bubble, so moving an own bubble to the right carries them along.
  for (ui::View* view : std::initializer_list<ui::View*>{contentImageView_, contentAudioView_, contentAudioTimeView_}) {
    contentBox_->addSubview(view);
  }
  loadingView_ = new ui::ActivityIndicatorView(ui::ActivityIndicatorStyle::Gray);
  loadingView_->setHidesWhenStopped(true);
  failImageView_ = new ui::ImageView();
  failImageView_->setImage(ui::Image::named("fr_forum_chat_failure_notice.png"));
  failImageView_->setHidden(true);
  for (ui::View* view :
       std::initializer_list<ui::View*>{timeBox_, headImageView_, contentBox_, loadingView_, failImageView_}) {
    contentView()->addSubview(view);
  }

  // These three carry the gesture recognizers below and so must take touches.
  for (ui::View* view : std::initializer_list<ui::View*>{headImageView_, contentBox_, failImageView_}) {
    view->setUserInteractionEnabled(true);
  }
  // The recognizers are made once for the life of the cell. They read currentMsgModel_ when
  // touched, so a reused cell reports the message it shows now.
  new ui::TapGestureRecognizer(contentBox_, [this](ui::GestureRecognizer&) {
    if (cellDelegate && currentMsgModel_) cellDelegate->clickItem(currentMsgModel_);
  });
  auto* press = new ui::LongPressGestureRecognizer(contentBox_, [this](ui::GestureRecognizer& recognizer) {
    // A press goes through several states; acting on Began alone opens one sheet per press.
    if (recognizer.state() == ui::GestureRecognizer::State::Began && cellDelegate && currentMsgModel_) {
      cellDelegate->longClickItem(currentMsgModel_);
    }
  });
  press->setMinimumPressDuration(kLongPressSeconds);
  new ui::TapGestureRecognizer(failImageView_, [this](ui::GestureRecognizer&) {
    // A tap on the failure icon takes the long-press path, whose sheet offers to send the message
    // again.
    if (cellDelegate && currentMsgModel_) cellDelegate->longClickItem(currentMsgModel_);
  });
  new ui::TapGestureRecognizer(headImageView_, [this](ui::GestureRecognizer&) {
    if (!cellDelegate || !currentMsgModel_) return;
    // An own message holds the partner's uid in fromUid, so the member's own page needs the
    // current uid instead.
    cellDelegate->clickHead(chatCellIsOwn(*currentMsgModel_) ? HVUserData::sharedInstance().currentUid()
                                                              : currentMsgModel_->fromUid);
  });
}

// The thumbnail callback captures this cell, so a load still under way has to be cancelled before
// the cell goes.
HVMsgChatRoomTableViewCell::~HVMsgChatRoomTableViewCell() { cancelThumbnail(); }

ui::View* HVMsgChatRoomTableViewCell::contentLabel() const { return contentLabel_ ? contentLabel_->view() : nullptr; }

double HVMsgChatRoomTableViewCell::maxTextWidth() {
  // As the phone measured it: in single precision, less both text insets.
  return static_cast<double>(static_cast<float>(chatCellScreenWidth()) - 32.0f - 90.0f - 20.0f) - 17 - 10;
}

ui::Rect HVMsgChatRoomTableViewCell::contentLabelFrame(ui::Point origin, const std::string& text) {
  return chatCellTextFrame(origin, text);
}

bool HVMsgChatRoomTableViewCell::showsTime(const HVMsgModel& model, const Time& beforeTime) {
  // The first row has a strip, and so has a message more than 180 seconds after the one before: a
  // gap of 180 shows none, 181 does. isShowTime keeps a strip once shown, so the row that was
  // first does not change height when older rows are put in front of it.
  return !beforeTime || model.isShowTime || chatCellSeconds(model.time) - chatCellSeconds(beforeTime) > kSeparatorSeconds;
}

double HVMsgChatRoomTableViewCell::getCellHeight(HVMsgModel& model, const Time& beforeTime) {
  const std::string type = chatCellType(model);
  double content = 0;
  if (type == "image") {
    content = kChatCellPhotoHeight;
  } else if (type == "audio") {
    content = kChatCellVoiceHeight;
  } else {
    // Zero means not measured yet. The kept height is not renewed when the content changes later,
    // so a finished send leaves the row as high as it was.
    if (model.cellHeight == 0) model.cellHeight = chatCellTextFrame({}, shownTextOf(model)).height();
    // The 20 is the inset of 10 above and below the label. A label 18 high needs 38, less than the
    // avatar's 45, so the row is 45 + 18 = 63, or 93 with a time strip.
    content = std::max(model.cellHeight + 20, kChatCellAvatarSide);
  }
  return content + (showsTime(model, beforeTime) ? kTimeStripHeight : 0) + kChatCellRowPadding;
}

std::string HVMsgChatRoomTableViewCell::shownTextOf(const HVMsgModel& model) {
  const std::string text = shownText(model.content);
  // The limit counts UTF-16 units, so a character outside the basic plane takes two. A text of
  // 1200 units with no token at the cut keeps 1000 and gains the ellipsis.
  const std::u16string units = toUtf16(text);
  const std::size_t kept = HVEmojiMarkup::cutOutsideTokens(units, kMaxShownCharacters);
  return kept == units.size() ? text : toUtf8(std::u16string_view(units).substr(0, kept)) + "…";
}

std::string HVMsgChatRoomTableViewCell::intervalSinceNow(const std::string& milliseconds) {
  const boost::json::value value(milliseconds);
  // Both moments are turned into local time before their dates are compared, so "today" follows
  // the device's midnight rather than UTC's.
  const auto when = QDateTime::fromSecsSinceEpoch(integerOf(&value) / 1000).toLocalTime();
  const auto now = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(HVClock::now() * 1000)).toLocalTime();
  const QLocale locale;
  const int hour = when.time().hour();
  // The hour runs from 12 through 11: 0 gives (0 + 11) % 12 + 1 = 12, 12 gives 12 and 13 gives 1.
  // Five past one in the afternoon is the pm text followed by "01:05".
  const QString clock = (hour < 12 ? locale.amText() : locale.pmText()) +
                        QString::asprintf("%02d:%02d", (hour + 11) % 12 + 1, when.time().minute());
  if (when.date() == now.date()) return clock.toStdString();
  return (when.toString("MM-dd ") + clock).toStdString();
}

void HVMsgChatRoomTableViewCell::setItems(const std::shared_ptr<HVMsgModel>& model, const Time& beforeTime) {
  currentMsgModel_ = model;
  // The old label's view leaves the bubble before the label object is dropped. A reused cell would
  // otherwise show two texts, or a text over a photo.
  if (contentLabel_ && contentLabel_->view()) contentLabel_->view()->removeFromSuperview();
  contentLabel_.reset();
  contentAudioTimeView_->setText("");
  failImageView_->setHidden(true);
  cancelThumbnail();

  // The strip comes first, because everything below starts under it: top is read from whether the
  // strip is hidden.
  showTime(*model, beforeTime);
  const double top = timeBox_->isHidden() ? 0 : kTimeStripHeight;
  const bool own = chatCellIsOwn(*model);
  // 53 is the avatar's 45 plus the inset of 8: on a screen 320 wide an own avatar starts at 267.
  headImageView_->setFrame({own ? chatCellScreenWidth() - 53 : 8, top, kChatCellAvatarSide, kChatCellAvatarSide});
  loadStillImage(*headImageView_, shownText(model->avatar), ui::Image::named("fr_forum_head"));

  contentBox_->setImage(chatCellBubble(own));
  // The size is provisional; the photo, voice or text step sets the real one.
  contentBox_->setFrame({kChatCellBubbleGap, top, 200, 100});
  const std::string type = chatCellType(*model);
  if (type == "image") {
    showPhoto(*model, own);
  } else if (type == "audio") {
    showVoice(own);
  } else {
    showText(shownTextOf(*model), own);
  }
  // Needs the final width, so it follows the content step. A photo bubble on a screen 320 wide
  // starts at 320 - 61 - 117 = 142.
  if (own) contentBox_->setX(chatCellScreenWidth() - kChatCellBubbleGap - contentBox_->w());
  // A partner's status says read or unread: never a spinner or a failure.
  placeStatus(own ? static_cast<int>(model->status) : 0);
}

void HVMsgChatRoomTableViewCell::showTime(HVMsgModel& model, const Time& beforeTime) {
  if (!showsTime(model, beforeTime)) {
    model.isShowTime = false;
    timeBox_->setFrame({});
    timeBox_->setHidden(true);
    return;
  }
  // Kept on the message, so later height and drawing calls decide the same even when the row
  // before it changes.
  model.isShowTime = true;
  const double width = chatCellScreenWidth();
  timeLabel_->setText(intervalSinceNow(model.time ? textOf(&*model.time) : "0"));
  const ui::Size fitted = timeLabel_->sizeThatFits({320, ui::TextLayout::kUnlimited});
  timeLabel_->setFrame({(width - fitted.width) / 2, (kTimeStripHeight - fitted.height) / 2, fitted.width, fitted.height});
  // The background is 10 wider and 4 higher than the text around the same centre. On a screen 320
  // wide, a text of 60 by 14 sits at 130, 8 and its background at 125, 6 with a size of 70 by 18.
  timeBackground_->setFrame(
      {(width - fitted.width - 10) / 2, (kTimeStripHeight - fitted.height - 4) / 2, fitted.width + 10, fitted.height + 4});
  timeBox_->setFrame({0, 0, width, kTimeStripHeight});
  timeBox_->setHidden(false);
}

void HVMsgChatRoomTableViewCell::showPhoto(const HVMsgModel& model, bool own) {
  contentAudioView_->setHidden(true);
  contentImageView_->setHidden(false);
  contentImageView_->setFrame({own ? 5.0 : 12.0, 5, 100, 100});
  const std::string content = shownText(model.content);
  const auto placeholder = ui::Image::named("fr_forum_add_new_img");
  if (!own) {
    // A reused cell may still be dimmed from an own photo that was being sent.
    contentImageView_->setAlpha(1);
    contentImageView_->setImageWithURL(HVxgsizeReplacingBySmall(content), placeholder);
  } else if (model.status == 1 || model.status == 2) {
    // Sending or failed: the content may still be a path or library address on this device, which
    // needs its own way of loading.
    showOwnPhoto(content, static_cast<int>(model.status));
  } else if (contentImageView_->alpha() == kChatCellSendingAlpha) {
    // It was shown while sending: the uploaded copy replaces it without a flash.
    contentImageView_->setAlpha(1);
    contentImageView_->setImageWithURL(HVxgsizeReplacingBySmall(content), contentImageView_->image());
  } else {
    // Nothing of this photo is on show yet, so the plain placeholder stands in while it loads.
    contentImageView_->setImageWithURL(HVxgsizeReplacingBySmall(content), placeholder);
  }
  contentBox_->setSize(kChatCellPhotoBubble);
}

void HVMsgChatRoomTableViewCell::showOwnPhoto(const std::string& content, int status) {
  contentImageView_->setAlpha(status == 1 ? kChatCellSendingAlpha : 1);
  if (content.find("http://") != std::string::npos || content.find("https://") != std::string::npos) {
    contentImageView_->setImageWithURL(HVxgsizeReplacingBySmall(content), ui::Image::named("fr_forum_add_new_img"));
    return;
  }
  // Clears the photo of the earlier message, which would otherwise stay in view until the
  // thumbnail arrives.
  contentImageView_->setImage({});
  auto& library = ui::PhotoLibrary::shared();
  // A photo file (a camera shot) goes through the library's thumbnails too: decoded once, on a worker, at the
  // bubble's size, where a whole camera picture would be decoded on every redraw and kept whole.
  const auto asset = content.find("assets-library://") == std::string::npos
                         ? std::optional<ui::PhotoAsset>(ui::PhotoAsset(content, "file://" + content))
                         : library.assetForURL(content);
  if (!asset) return;
  // The ticket is cancelled when the cell shows another message, so a late thumbnail never lands here.
  thumbnail_ = library.loadThumbnail(*asset, [this](const ui::Image& image) {
    // The load is over, so cancelThumbnail must find no ticket to cancel.
    thumbnail_ = 0;
    if (!image.isNull()) contentImageView_->setImage(image);
  });
}

void HVMsgChatRoomTableViewCell::showVoice(bool own) {
  contentImageView_->setHidden(true);
  // The hidden view may still be loading the previous message's picture, which is no longer
  // wanted.
  contentImageView_->cancelImageLoad();
  contentAudioView_->setHidden(false);
  contentAudioView_->setFrame({own ? 46.0 : 63.0, 10, 8, 15});
  contentAudioView_->setImage(ui::Image::named(own ? "fr_forum_voice_chat2_img0" : "fr_forum_voice_chat_img0"));
  // Icon and length mirror each other. An own bubble has the length at 10 to 40 and the icon at 46
  // to 54; a partner's has the icon at 63 to 71 and the length at 87 to 117. The length stays
  // empty until the chat screen reports progress while playing.
  contentAudioTimeView_->setFrame({own ? 10.0 : 87.0, 10, 30, 15});
  contentBox_->setSize(kChatCellVoiceBubble);
}

void HVMsgChatRoomTableViewCell::showText(const std::string& text, bool own) {
  contentImageView_->setHidden(true);
  contentImageView_->cancelImageLoad();
  contentAudioView_->setHidden(true);
  const ui::Point origin{own ? 10.0 : 17.0, 10};
  const ui::Rect frame = chatCellTextFrame(origin, text);
  contentLabel_ = std::make_unique<ZLAttributedLabelEx>();
  contentLabel_->setFont(ui::Font::systemFont(kTextFontSize));
  contentLabel_->setTextColor(ui::Color::skin("fr_forum_text4_normal_color"));
  // The label gets the width that chatCellTextFrame settled on, so it wraps as it did when the
  // row's height was measured.
  contentLabel_->setMaxWidth(frame.width());
  contentLabel_->setFrameOrigin(origin);
  contentLabel_->setText(text);
  contentLabel_->updateUI();
  contentBox_->addSubview(contentLabel_->view());
  // 27 is the side insets of 17 and 10, in either order, and 20 the insets above and below.
  // getCellHeight adds the same 20, so bubble and row stay in step.
  contentBox_->setSize({frame.width() + 27, frame.height() + 20});
}

void HVMsgChatRoomTableViewCell::placeStatus(int status) {
  // Reads the bubble's final frame, so this has to follow the sizing and the move to the right. A
  // bubble at 142 with its middle at 55 puts the spinner at 122, 45 and the failure icon at 122,
  // 47.5.
  const ui::Rect bubble = contentBox_->frame();
  loadingView_->setFrame({bubble.x() - 20, bubble.midY() - 10, 20, 20});
  failImageView_->setFrame({bubble.x() - 20, bubble.midY() - 7.5, 15, 15});
  if (status == 1) {
    loadingView_->startAnimating();
  } else {
    // The spinner hides itself when stopped, so it needs no hiding of its own.
    loadingView_->stopAnimating();
  }
  failImageView_->setHidden(status != 2);
}

void HVMsgChatRoomTableViewCell::cancelThumbnail() {
  // Ticket 0 means no load is running, so calling this again does nothing.
  if (thumbnail_) ui::PhotoLibrary::shared().cancelLoad(thumbnail_);
  thumbnail_ = 0;
}

}  // namespace hv
