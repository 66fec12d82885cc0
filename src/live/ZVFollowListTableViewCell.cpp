/*
 * Builds the cell's subviews once in the constructor and refills them for each video in
 * resetItemWith. The constructor fixes fonts, colours and stacking order, while frames that depend
 * on the item or the row height are set on every refill. The two count texts are set first and
 * then measured by placeCounts, which lays them out from the right edge. A translucent layer over
 * the cover dims it, and setHighlighted changes only that layer's alpha.
 */
#include "live/ZVFollowListTableViewCell.h"

#include <algorithm>
#include <cstdio>

#include "core/HVGlobal.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "widgets/HVSmallLabels.h"

namespace hv {
namespace {

constexpr double kZVFollowDimmed = 0.3;
// Lower than the resting alpha, so the cover looks brighter while the row is pressed.
constexpr double kZVFollowHighlighted = 0.1;

ui::Font zvFollowCountFont() { return ui::Font::systemFont(ZVFontSize(12, 14)); }

// Measures the text in the given width and caps the result there, so a frame built from it cannot
// grow past that limit.
double zvFollowOneLineWidth(const std::string& text, const ui::Font& font, double width) {
  return std::min(HVUILabel::HVUILabelGetSizeWithText(text, font, width).width, width);
}

}  // namespace

ZVFollowListTableViewCell::ZVFollowListTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
  const double width = ZVScreenWidth();
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  setBackgroundColor(ui::Color::clear());
  auto* content = contentView();
  // Subviews are stacked in the order they are added: cover, dimming layer, then texts and icons.
  // Adding the dimming layer later would dim the texts as well.
  picImage_ = new ui::ImageView();
  picImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
  picImage_->setClipsToBounds(true);
  content->addSubview(picImage_);
  picImageBG_ = new ui::View();
  picImageBG_->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_view_bg_color"));
  picImageBG_->setAlpha(kZVFollowDimmed);
  content->addSubview(picImageBG_);
  // The width set here stays for the life of the cell. resetItemWith measures the title against it
  // and changes only the height.
  titleLab_ = new ui::Label({12, 11, width - 60, 30});
  titleLab_->setTextColor(ZVSkinColorWithKeyWord("video_list_item_title_color"));
  titleLab_->setNumberOfLines(0);
  titleLab_->setFont(ui::Font::boldSystemFont(ZVFontSize(23, 25)));
  content->addSubview(titleLab_);
  titleImage_ = new ui::ImageView({width - 45, 5, 40, 20});
  titleImage_->setImage(ui::Image::named("list_item_icon9@2x.png"));
  content->addSubview(titleImage_);
  iconBtn_ = new ui::ImageView();
  iconBtn_->setCornerRadius(17);
  iconBtn_->setContentMode(ui::ContentMode::ScaleAspectFill);
  iconBtn_->setClipsToBounds(true);
  content->addSubview(iconBtn_);
  userNameLab_ = new ui::Label();
  userNameLab_->setTextColor(ZVSkinColorWithKeyWord("video_list_item_title_color"));
  userNameLab_->setFont(ui::Font::systemFont(ZVFontSize(14, 16)));
  content->addSubview(userNameLab_);
  addressLab_ = countLabel();
  supportImage_ = new ui::ImageView(ui::Image::named("list_item_icon12@2x.png"));
  content->addSubview(supportImage_);
  supportLab_ = countLabel();
  hitsImage_ = new ui::ImageView(ui::Image::named("list_item_icon10@2x.png"));
  content->addSubview(hitsImage_);
  hitsLab_ = countLabel();
}

ui::Label* ZVFollowListTableViewCell::countLabel() {
  auto* label = new ui::Label();
  label->setTextColor(ZVSkinColorWithKeyWord("video_list_item_title_color"));
  label->setFont(zvFollowCountFont());
  label->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(label);
  return label;
}

// Half the screen width plus a 4 point strip that the cover leaves free: on a 320 wide screen the
// row is 164 high and the cover 160.
double ZVFollowListTableViewCell::getFollowCellHightWithItem() { return ZVScreenWidth() * 320 / 640 + 4; }

std::string ZVFollowListTableViewCell::viewerCountText(std::int64_t sumNumber) {
  return sumNumber >= 1000 ? HVLocalizedString("ZV_livelist_follow_more") : std::to_string(sumNumber);
}

// Examples: 9999 stays "9999", 15000 gives "1.5w" and 125000 gives "12w", because the integer
// division drops the rest. One decimal is kept only below 110000.
std::string ZVFollowListTableViewCell::praiseCountText(std::int64_t praiseNumber) {
  if (praiseNumber < 10000) return std::to_string(praiseNumber);
  if (praiseNumber >= 110000) return std::to_string(praiseNumber / 10000) + "w";
  char text[32];
  std::snprintf(text, sizeof text, "%.1fw", static_cast<double>(praiseNumber) / 10000);
  return text;
}

// Stops the loads begun for the previous video before the cell is filled again.
void ZVFollowListTableViewCell::prepareForReuse() {
  picImage_->cancelImageLoad();
  iconBtn_->cancelImageLoad();
}

void ZVFollowListTableViewCell::resetItemWith(const ZVLiveVideoModel& item) {
  const double width = ZVScreenWidth();
  const double height = getFollowCellHightWithItem();
  // Keeps the position and width the cell already has and sets only the height.
  setFrame({x(), y(), this->width(), height});
  picImage_->setFrame({0, 0, width, height - 4});
  picImage_->setImageWithURL(item.icon, ui::Image::named("list_item_icon3@2x.png"));
  picImageBG_->setFrame(picImage_->frame());

  titleLab_->setText(item.title);
  const auto font = titleLab_->font();
  // One sample character gives the height of a single line. A title that measures taller gets
  // exactly two lines of height, even if its whole text would need three or more.
  const double line = HVUILabel::HVUILabelGetSizeWithText("我", font, 100).height;
  const double whole = HVUILabel::HVUILabelGetSizeWithText(item.title, font, titleLab_->width()).height;
  titleLab_->setH(whole > line ? 2 * line : line);

  iconBtn_->setFrame({10, height - 48, 34, 34});
  iconBtn_->setImageWithURL(item.userIcon, ui::Image::named("user_info_head_bg@2x.png"));
  // The frame is set again on every refill because an empty address moves this label further down;
  // a reused cell would otherwise keep the shifted position.
  userNameLab_->setFrame({50, height - 46, 150, 14});
  userNameLab_->setText(item.userNickname);

  addressLab_->setText(item.address);
  const auto addressSize = HVUILabel::HVUILabelGetSizeWithText(item.address, zvFollowCountFont(), 100);
  // The address is at most 100 wide. An empty one gets no height, and the name is then centred on
  // the avatar instead of sitting above the address.
  addressLab_->setFrame({50, height - 27, std::min(addressSize.width, 100.0), item.address.empty() ? 0 : addressSize.height});
  if (item.address.empty()) userNameLab_->setCenterY(iconBtn_->frame().midY());

  hitsLab_->setText(viewerCountText(item.sumNumber));
  supportLab_->setText(praiseCountText(item.praiseNumber));
  // Must follow the two setText calls, since the widths are measured from the labels' current
  // texts.
  placeCounts(height);
}

// Works from right to left, each piece placed from the one before. On a 320 wide screen with a 20
// wide viewer count, the count starts at 290 and its icon at 270; a 30 wide like count then starts
// at 230 and its icon at 210.
void ZVFollowListTableViewCell::placeCounts(double height) {
  const double width = ZVScreenWidth();
  const auto font = zvFollowCountFont();
  const double hits = zvFollowOneLineWidth(hitsLab_->text(), font, 1000);
  hitsLab_->setFrame({width - 10 - hits, height - 27, hits, 12});
  hitsImage_->setFrame({hitsLab_->x() - 20, height - 29, 15, 15});
  const double likes = zvFollowOneLineWidth(supportLab_->text(), font, 1000);
  supportLab_->setFrame({hitsImage_->x() - 10 - likes, height - 27, likes, 12});
  supportImage_->setFrame({supportLab_->x() - 20, height - 29, 15, 15});
}

void ZVFollowListTableViewCell::setHighlighted(bool highlighted, bool animated) {
  ui::TableViewCell::setHighlighted(highlighted, animated);
  picImageBG_->setAlpha(highlighted ? kZVFollowHighlighted : kZVFollowDimmed);
}

}  // namespace hv
