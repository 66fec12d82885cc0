/*
 * Measures, builds and fills the title row of an article. The height is worked out from the item
 * alone, before a cell exists, and the caller hands it back to setItems. The constructor creates
 * the subviews once at the short height; setItems then moves whatever depends on the height and
 * replaces the texts, so one cell can serve titles of either height.
 */
#include "web/info/HVInfoTitleViewCell.h"

#include "core/HVGlobal.h"
#include "platform/Screen.h"
#include "widgets/HVSmallLabels.h"

namespace hv {
namespace {

constexpr double kInfoTitleShortHeight = 78;
constexpr double kInfoTitleTallHeight = 88;
constexpr double kInfoTitleOneLine = 28;
constexpr double kInfoTitleFontSize = 18;

ui::Label* infoTitleSmallLabel(const ui::Rect& frame) {
  auto* label = new ui::Label(frame);
  label->setFont(ui::Font::systemFont(12));
  label->setTextColor(ui::Color::skin("fr_forum_text2_other_normal_color"));
  return label;
}

}  // namespace

double HVInfoTitleViewCell::heightWithItem(const HVInfoTitleViewItem& item) {
  // The width less 20 and the font size are those of titleLabel_, so the measured text wraps as
  // the shown one does; change them together.
  const double width = ui::Screen::main().bounds().width() - 20;
  const auto size =
      HVUILabel::HVUILabelGetSizeWithText(item.title.value_or(""), ui::Font::systemFont(kInfoTitleFontSize), width);
  return size.height > kInfoTitleOneLine ? kInfoTitleTallHeight : kInfoTitleShortHeight;
}

HVInfoTitleViewCell::HVInfoTitleViewCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  const double width = ui::Screen::main().bounds().width();
  setFrame({0, 0, width, kInfoTitleShortHeight});
  setBackgroundColor(ui::Color::clear());
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  background_ = new ui::ImageView({0, 0, width, 70});
  background_->setImage(ui::Image::named("fr_forum_detail1_nextpage_bg.png"));
  contentView()->addSubview(background_);
  titleLabel_ = new ui::Label({10, 0, width - 20, 45});
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setFont(ui::Font::systemFont(kInfoTitleFontSize));
  titleLabel_->setTextColor(ui::Color::skin("fr_forum_text2_title_normal_color"));
  // Puts the middle of the 45-point label at 30, so it spans 7.5 to 52.5. setItems leaves it there
  // for both heights.
  titleLabel_->setCenterY(30);
  contentView()->addSubview(titleLabel_);
  fromLabel_ = infoTitleSmallLabel({10, 47, 145, 20});
  contentView()->addSubview(fromLabel_);
  // Starts 145 from the right edge and is 135 wide, which leaves a margin of 10.
  dateLabel_ = infoTitleSmallLabel({width - 145, 47, 135, 20});
  dateLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(dateLabel_);
}

// The lower parts are placed from the bottom: at 78 the background is 70 tall and the small labels
// sit at 48, at 88 it is 80 and they sit at 58. A null item empties the three texts, so a reused
// cell keeps nothing of its former article.
void HVInfoTitleViewCell::setItems(const std::shared_ptr<HVInfoTitleViewItem>& item, double height) {
  setH(height);
  background_->setH(height - 8);
  fromLabel_->setY(height - 30);
  dateLabel_->setY(height - 30);
  titleLabel_->setText(item ? item->title.value_or("") : "");
  const std::string from = item ? item->from.value_or("") : "";
  // Without a source the label stays empty instead of showing the prefix and a lone colon.
  fromLabel_->setText(from.empty() ? "" : HVLocalizedString("HV_portal_from") + ":" + from);
  dateLabel_->setText(item ? item->dateline.value_or("") : "");
}

}  // namespace hv
