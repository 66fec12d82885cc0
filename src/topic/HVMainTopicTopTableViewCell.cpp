/*
 * Shows the title band and author line of a topic, with every position derived from the screen
 * width, the title font's line height and the title style. The static layoutFor serves both
 * measuring and filling, so the style given for measuring must be the one the cell was constructed
 * with, or the height won't fit the content. The constructor creates the views and settles once
 * whether the band is visible; resetWithModel then applies frames and texts for each model. The
 * model is kept afterwards because a tap on the avatar reads the user from it.
 */
#include "topic/HVMainTopicTopTableViewCell.h"

#include "core/HVGlobal.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TextLayout.h"
#include "topic/HVReplyTopCell.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "widgets/HVSmallIconLabel.h"

namespace hv {

namespace {

// Made at the first call instead of during static initialisation, then shared by reference.
const ui::Font& titleFont() {
  static const ui::Font font = ui::Font::boldSystemFont(18);
  return font;
}

// Title rows ask on every measure and fill; the font is fixed, so is its line.
double titleLineHeight() {
  // Just the height is used, so the sample text's width is of no importance.
  static const double height = ui::TextLayout::sizeOfLine("标题", titleFont()).height;
  return height;
}

// A missing style counts as a normal title.
bool noTitle(const std::optional<std::string>& style) { return style && *style == "noTitle"; }

}  // namespace

// With a title line of 21 points: the title is 42 high, the band 42 + 31 = 73 and the row 128. The
// counts then sit at 53, the time at 54, the name at 80, the avatar at 83 and the level at 101. An
// empty title gives a band of 51 and a row of 106.
HVMainTopicTopTableViewCell::Layout HVMainTopicTopTableViewCell::layoutFor(const HVMainTopicTitleModel& model,
                                                                           const std::optional<std::string>& style) {
  const double w = topicScreenWidth();
  // A marked title is 22 points narrower: it ends at w - 38, 8 points short of the mark at w - 30.
  const bool marked = model.essence || model.isTop;
  if (noTitle(style)) {
    // The values follow the order of Layout's fields. The title, mark and counts get empty frames,
    // the time moves up beside the name, and showMark is false even for a marked topic.
    return {61, 0, {}, {}, {}, {w - 116, 10, 100, 12}, {10, 10, 40, 40}, {53, 10, 200, 16}, {53, 31, 200, 13}, false};
  }
  // Two lines of the title's font, whatever the text; an empty title keeps a new label's 20 points.
  const bool titled = model.title && !model.title->empty();
  const double titleHeight = titled ? 2 * titleLineHeight() : 20;
  const double band = titleHeight + 16 + 15;
  const double nameY = band + 7;
  return {band + 55,
          band,
          {16, 8, marked ? w - 54 : w - 32, titleHeight},
          {w - 30, 8, 30, 30},
          {16, band - 20, w - 132, 15},
          {w - 116, band - 19, 100, 12},
          {10, band + 10, 40, 40},
          {53, nameY, 200, 16},
          {53, nameY + 16 + 5, 200, 13},
          marked};
}

HVMainTopicTopTableViewCell::HVMainTopicTopTableViewCell(const std::string& reuseIdentifier,
                                                         std::optional<std::string> titleStyle)
    : ui::TableViewCell(reuseIdentifier), titleStyle_(std::move(titleStyle)) {
  const double w = topicScreenWidth();
  titileBg_ = new ui::View(ui::Rect(0, 0, w, 60));
  titileBg_->setContentsImage(ui::Image::named("fr_forum_detail1_nextpage_bg.png"));
  addSubview(titileBg_);
  title_ = getLabelWithRect(ui::Rect(16, 8, w - 54, 20), skinColor("fr_forum_text2_title_normal_color"), titleFont());
  // Two lines at most, to match the two line heights that layoutFor reserves; longer titles end in
  // an ellipsis.
  title_->setNumberOfLines(2);
  title_->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  addSubview(title_);
  // The mark keeps this frame for good; filling changes its image and visibility.
  markImageView_ = new ui::ImageView(ui::Rect(w - 30, 8, 30, 30));
  titileBg_->addSubview(markImageView_);
  hitsLabel_ = new HVSmallIconLabel(ui::Rect(16, 0, 0, 15), skinColor("fr_forum_text2_other_normal_color"),
                                    {"fr_forum_ico53_n.png", "fr_forum_ico54_n.png"});
  titileBg_->addSubview(hitsLabel_);
  timeLabel_ = getLabelWithRect(ui::Rect(w - 116, 0, 100, 12), skinColor("fr_forum_text2_other_normal_color"),
                                ui::Font::systemFont(12));
  timeLabel_->setTextAlignment(ui::TextAlignment::Right);
  addSubview(timeLabel_);
  makeWhiteRow(*this);
  // Hiding the band also hides the mark and the counts, which are its subviews. The title is a
  // sibling of the band and must be hidden by itself, while the time, also a sibling, stays
  // visible.
  if (noTitle(titleStyle_)) {
    titileBg_->setH(0);
    titileBg_->setHidden(true);
    title_->setHidden(true);
  }
  userIconBtn_ = new ui::Button(ui::Rect(10, titileBg_->h() + 5, 40, 40));
  userIconBtn_->setCornerRadius(5);
  userIconBtn_->setClipsToBounds(true);
  userIconBtn_->addAction([this](ui::Control&) { userIconButtonCall(); }, ui::TouchUpInside);
  addSubview(userIconBtn_);
  userName_ = getLabelWithRect(ui::Rect(53, userIconBtn_->y() + 2, 200, 16),
                               skinColor("fr_forum_text3_name_normal_color"), ui::Font::systemFont(14));
  addSubview(userName_);
  userTitle_ = getLabelWithRect(ui::Rect(53, userName_->bottom() + 2, 200, 13), skinColor("fr_forum_user_level_color"),
                                ui::Font::systemFont(12));
  addSubview(userTitle_);
}

// After a null model the old content stays on screen, but taps on the avatar do nothing.
void HVMainTopicTopTableViewCell::resetWithModel(std::shared_ptr<HVMainTopicTitleModel> model) {
  model_ = std::move(model);
  if (!model_) return;
  const Layout layout = layoutFor(*model_, titleStyle_);
  markImageView_->setHidden(!layout.showMark);
  if (layout.showMark) {
    // A topic that is both essence and top shows the essence image.
    markImageView_->setImage(
        ui::Image::named(model_->essence ? "fr_forum_detail12_jing.png" : "fr_forum_detail12_ding.png"));
  }
  title_->setFrame(layout.title);
  title_->setText(model_->title.value_or(""));
  titileBg_->setH(layout.band);
  setH(layout.height);
  // This frame is in the band's coordinates; it matches the cell's because the band starts at 0,
  // 0.
  hitsLabel_->setFrame(layout.counts);
  hitsLabel_->setText({model_->hits, model_->replies});
  timeLabel_->setFrame(layout.time);
  // The time helper takes a pointer to a JSON value, so the date is wrapped in a local one that
  // lives through the call. When it returns nothing the label is cleared, so no earlier time
  // remains.
  const boost::json::value created(model_->createDate.value_or(""));
  timeLabel_->setText(intervalSinceNowWithYYMMDD(&created).value_or(""));
  userIconBtn_->setFrame(layout.avatar);
  loadAvatar(*userIconBtn_, model_->userIconUrl);
  userName_->setFrame(layout.name);
  userName_->setText(model_->userNickName.value_or(""));
  userTitle_->setFrame(layout.level);
  userTitle_->setText(model_->userTitle.value_or(""));
}

void HVMainTopicTopTableViewCell::userIconButtonCall() {
  if (!model_) return;
  HVTopicDetailFunctionHelper::showUsertTitleActionWithUid(model_->userId, model_->userNickName.value_or(""),
                                                           model_->showAll, false, this);
}

}  // namespace hv
