/*
 * Shows one forecast and counts down to its start, using two overlapping panels above the cover.
 * resetItemWithModel stores the forecast, then either arms a one-second timer or goes straight to
 * reachedStart. Each tick runs dealWithMyTimeLabel until less than a second is left; reachedStart
 * then parks the timer and chooses the panel by whether the forecast belongs to the signed-in
 * user. The timer lives as long as the cell and is parked by a fire date in the distant future,
 * not recreated.
 */
#include "live/ZVHeraldViewCell.h"

#include <QPointer>

#include "api/HVShareMode.h"
#include "api/live/ZVGlobal.h"
#include "api/live/ZVLiveCredentials.h"
#include "core/HVFormatText.h"
#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "core/HVPackageInfo.h"
#include "core/HVStringHelpers.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "share/HVShareFerrunHelp.h"
#include "widgets/HVImageHelpers.h"

namespace hv {
namespace {

constexpr double kZVHeraldDimmed = 0.3;

ui::Label* zvHeraldLabel(ui::View* parent, const ui::Rect& frame, double size, std::string_view colour) {
  auto* label = new ui::Label(frame);
  label->setFont(ui::Font::systemFont(size));
  label->setTextColor(ZVSkinColorWithKeyWord(colour));
  parent->addSubview(label);
  return label;
}

// Wraps the text in a JSON string so that integerOf does the number reading. It serves both the
// user ids and the start time.
std::int64_t zvHeraldWhole(const std::string& text) {
  const boost::json::value value(boost::json::string{text});
  return integerOf(&value);
}

}  // namespace

ZVHeraldViewCell::ZVHeraldViewCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
  const double width = ZVScreenWidth();
  const double cellHeight = getHeraldViewCellHight();
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  setBackgroundColor(ui::Color::clear());
  auto* content = contentView();
  picImage_ = new ui::ImageView({0, 0, width, width * 320 / 640});
  picImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
  picImage_->setClipsToBounds(true);
  content->addSubview(picImage_);
  picImageBG_ = new ui::View(picImage_->frame());
  picImageBG_->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_view_bg_color"));
  picImageBG_->setAlpha(kZVHeraldDimmed);
  content->addSubview(picImageBG_);
  auto* mark = new ui::ImageView({width - 45, 5, 40, 20});
  mark->setImage(ui::Image::named("list_item_icon14@2x.png"));
  content->addSubview(mark);
  // Both panels cover the whole cell and are added after the cover and its dimming layer. They
  // share the same space, so the code that fills the cell has to hide one of them.
  buildOwnView(width, cellHeight);
  buildOtherView(width, cellHeight);
  // The timer holds the cell weakly: a cell gone stops it, never the other way round.
  QPointer<ZVHeraldViewCell> weak(this);
  timer_ = ui::Timer::scheduledTimerWithTimeInterval(1, true, [weak](ui::Timer&) {
    if (weak) weak->dealWithMyTimeLabel();
  });
  // Starts parked: no tick comes until resetItemWithModel sets a near fire date.
  timer_->setFireDate(ui::Timer::kDistantFuture);
}

ZVHeraldViewCell::~ZVHeraldViewCell() { timer_->invalidate(); }

void ZVHeraldViewCell::buildOwnView(double width, double cellHeight) {
  myLabelsView_ = new ui::View({0, 0, width, cellHeight});
  contentView()->addSubview(myLabelsView_);
  titleMyLabel_ = zvHeraldLabel(myLabelsView_, {25, width * 40 / 640, width - 50, 16}, ZVFontSize(16, 18),
                                "video_list_item_title_color");
  titleMyLabel_->setTextAlignment(ui::TextAlignment::Center);
  // Measured up from the bottom of the cell. With a width of 320 and a cell height of 164 the top
  // is 164 - 45 - 15 - 6 = 98.
  auto* playBtnBG = new ui::View({width / 2 - 100, cellHeight - 45 - width * 30 / 640 - 6, 200, 45});
  playBtnBG->setCornerRadius(6);
  myLabelsView_->addSubview(playBtnBG);
  playBtn_ = new ui::Button({0, 0, 200, 45});
  playBtn_->setClipsToBounds(true);
  playBtn_->setCornerRadius(6);
  playBtn_->setTitle(HVLocalizedString("ZV_heraldView_my_herald_play"));
  playBtn_->titleLabel()->setFont(ui::Font::systemFont(ZVFontSize(18, 20)));
  playBtn_->setTitleColor(ZVSkinColorWithKeyWord("video_list_item_title_color"));
  playBtn_->setBackgroundImage(HVGetImageWithColor(ZVSkinColorWithKeyWord("launch_input_btn_normal_color")));
  playBtn_->setBackgroundImage(HVGetImageWithColor(ZVSkinColorWithKeyWord("launch_input_btn_selected_color")),
                               ui::StateHighlighted);
  playBtnBG->addSubview(playBtn_);
}

void ZVHeraldViewCell::buildOtherView(double width, double cellHeight) {
  hisLabelsView_ = new ui::View({0, 0, width, cellHeight});
  contentView()->addSubview(hisLabelsView_);
  const double labelWidth = width - 50;
  // The three labels hang from one another through maxY, so moving the first moves the rest. In a
  // 164 high cell they start at 52, 77 and 95.
  timeLabel_ = zvHeraldLabel(hisLabelsView_, {25, cellHeight / 2 - 30, labelWidth, 20}, ZVFontSize(20, 22),
                             "video_list_item_title_color");
  titleLabel_ = zvHeraldLabel(hisLabelsView_, {25, timeLabel_->frame().maxY() + 5, labelWidth, 15},
                              ZVFontSize(15, 17), "video_list_item_title_color");
  nameLabel_ = zvHeraldLabel(hisLabelsView_, {25, titleLabel_->frame().maxY() + 3, labelWidth, 12},
                             ZVFontSize(12, 14), "user_list_item_name_color");
  shareBtn_ = new ui::Button({width - 60, cellHeight - 47, 60, 41});
  shareBtn_->setImage(ui::Image::named("user_info_icon11_n@2x.png"));
  shareBtn_->setImage(ui::Image::named("user_info_icon11_h@2x.png"), ui::StateHighlighted);
  QPointer<ZVHeraldViewCell> weak(this);
  shareBtn_->addAction(
      [weak](ui::Control&) {
        if (weak) weak->share();
      },
      ui::TouchUpInside);
  hisLabelsView_->addSubview(shareBtn_);
}

double ZVHeraldViewCell::getHeraldViewCellHight() { return ZVScreenWidth() * 320 / 640 + 4; }

// The fire date is the only record of whether the countdown runs, so whatever stops it must set
// exactly this distant date.
bool ZVHeraldViewCell::isCounting() const { return timer_->fireDate() != ui::Timer::kDistantFuture; }

void ZVHeraldViewCell::prepareForReuse() {
  // A cell waiting for reuse must not go on ticking with the old forecast's time.
  timer_->setFireDate(ui::Timer::kDistantFuture);
  picImage_->cancelImageLoad();
}

void ZVHeraldViewCell::resetItemWithModel(const ZVHeraldObjectModel& model) {
  setFrame({x(), y(), width(), getHeraldViewCellHight()});
  // Stored before anything below can call reachedStart, which reads the user id from it; share
  // reads it later too.
  model_ = model;
  // Clears a highlight that a reused cell may still show.
  picImageBG_->setAlpha(kZVHeraldDimmed);
  picImage_->setImageWithURL(model.icon, ui::Image::named("list_item_icon3@2x.png"));
  timeString_ = model.micDate;
  titleMyLabel_->setText(model.title);
  titleLabel_->setText(model.title);
  nameLabel_->setText(model.userNickname);
  // The same limit of one second as in the tick. It sends a forecast that is already due past the
  // timer and keeps countdownText within its stated range.
  if (NSTimeIntervalTimeCount(timeString_) < 1) {
    reachedStart();
    return;
  }
  // Both flags are set because a reused cell may still show the panel of the previous forecast.
  myLabelsView_->setHidden(true);
  hisLabelsView_->setHidden(false);
  // Writes the text at once; the first tick comes only a second later, and the old time would stay
  // visible until then.
  dealWithMyTimeLabel();
  timer_->setFireDate(ui::AnimationClock::shared().now() + 1);
}

// An empty id on either side means not own, so a user without an id never gets the play panel.
// Otherwise the ids are compared as numbers, not as text.
bool ZVHeraldViewCell::isOwnForecast() const {
  const auto own = ZVLiveCredentials::userId();
  return !own.empty() && !model_.userId.empty() && zvHeraldWhole(own) == zvHeraldWhole(model_.userId);
}

// Parks the timer first, then shows exactly one panel. The time label is changed only for someone
// else's forecast, since the own panel has no such label.
void ZVHeraldViewCell::reachedStart() {
  timer_->setFireDate(ui::Timer::kDistantFuture);
  const bool own = isOwnForecast();
  myLabelsView_->setHidden(!own);
  hisLabelsView_->setHidden(own);
  if (!own) timeLabel_->setText(HVLocalizedString("ZVGlobal_intervalSinceNow"));
}

// The time left is worked out afresh from the start time on every tick, so a late or skipped tick
// does not add up to an error.
void ZVHeraldViewCell::dealWithMyTimeLabel() {
  const double left = NSTimeIntervalTimeCount(timeString_);
  if (left < 1) {
    reachedStart();
    return;
  }
  hisLabelsView_->setHidden(false);
  timeLabel_->setText(countdownText(left));
}

// Fractions are cut off and only the two largest units are shown. 3725 seconds split into 1 hour,
// 2 minutes and 5 seconds and show hours and minutes; 125 seconds show 2 minutes and 5 seconds.
// From 24 hours on, one fixed text replaces the numbers.
std::string ZVHeraldViewCell::countdownText(double secondsLeft) {
  const auto hours = static_cast<std::int64_t>(secondsLeft / 3600);
  if (hours >= 24) return HVLocalizedString("ZVGlobal_intervalSinceNow_t");
  const auto minutes = static_cast<std::int64_t>(secondsLeft / 60) - 60 * hours;
  const auto seconds = static_cast<std::int64_t>(secondsLeft - 60 * minutes - 3600 * hours);
  const auto hourWord = HVLocalizedString("ZVGlobal_intervalSinceNow_xs");
  const auto minuteWord = HVLocalizedString("ZVGlobal_intervalSinceNow_fz");
  const auto secondWord = HVLocalizedString("ZVGlobal_intervalSinceNow_ss");
  if (hours >= 1) return std::to_string(hours) + hourWord + std::to_string(minutes) + minuteWord;
  if (minutes >= 1) return std::to_string(minutes) + minuteWord + std::to_string(seconds) + secondWord;
  return std::to_string(seconds) + secondWord;
}

void ZVHeraldViewCell::share() {
  // The start time is held in milliseconds, while ZVLocalTimeText takes seconds.
  const std::int64_t start = zvHeraldWhole(timeString_) / 1000;
  HVShareMode mode;
  mode.shareTitle = HVLocalizedString("ZV_Share_share_herald_title");
  // The order of the values is part of the contract with the localized format: nickname, local
  // start time, title, app name. A missing app name becomes empty text.
  mode.shareContent = HVLocalizedFormat("ZV_Share_share_heraldStr",
                                        {model_.userNickname, ZVLocalTimeText(start, "%m-%d %H:%M"),
                                         model_.title, HVPackageInfo::displayName().value_or("")});
  mode.shareIcon = model_.icon;
  // An empty link stays empty; otherwise the result would be a bare query with no page in front of
  // it.
  mode.shareUrl = model_.shareUrl.empty() ? std::string() : ZVShareUrlWithForumKey(model_.shareUrl);
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, [](int, bool) {});
}

// The alpha belongs to the layer over the cover, so the lower value brightens the picture while
// the row is pressed.
void ZVHeraldViewCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  picImageBG_->setAlpha(highlighted ? 0.1 : kZVHeraldDimmed);
}

}  // namespace hv
