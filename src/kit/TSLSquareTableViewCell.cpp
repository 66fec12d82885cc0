/*
 * Lays out a fixed-height list row once, in the constructor, and afterwards only swaps its
 * content. setModel fills the title and foot line and leaves the picture to loadIcon, which picks
 * between bundled images and downloads by row type and icon string. A cell may be reused for
 * another row, so each fill has to undo what the last one left.
 */
#include "kit/TSLSquareTableViewCell.h"

#include <QPointer>
#include <cmath>

#include "core/HVStringHelpers.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

namespace {

double squareScreenWidth() { return std::round(ui::Screen::main().bounds().width()); }

}  // namespace

TSLSquareTableViewCell::TSLSquareTableViewCell() : ui::TableViewCell(kReuseIdentifier) {
  const double w = squareScreenWidth();
  setFrame({0, 0, w, kRowHeight});
  contentView()->setFrame(bounds());
  iconView_ = new ui::ImageView({18, 6, 37, 37});
  iconView_->setContentMode(ui::ContentMode::ScaleAspectFill);
  iconView_->setClipsToBounds(true);
  contentView()->addSubview(iconView_);
  // At width 320 the title is 209 wide and ends at 282, 15 points short of the arrow at 297.
  titleLabel_ = new ui::Label({73, 0, w - 111, kRowHeight});
  titleLabel_->setFont(ui::Font::systemFont(16));
  titleLabel_->setTextColor(ui::Color::skin("fr_forum_bg3_text_n"));
  titleLabel_->setBackgroundColor(ui::Color::clear());
  contentView()->addSubview(titleLabel_);
  arrowView_ = new ui::ImageView({w - 23, 18, 8, 13});
  arrowView_->setImage(ui::Image::named("fr_forum_squre_arrow"));
  contentView()->addSubview(arrowView_);
  lineView_ = new ui::ImageView({0, 49.5, w, ui::Screen::main().hairline()});
  lineView_->setImage(ui::Image::named("fr_forum_wire"));
  contentView()->addSubview(lineView_);
  auto* pressed = new ui::View(bounds());
  pressed->setBackgroundColor(ui::Color::skin("fr_forum_card_bg_press_color"));
  setSelectedBackgroundView(pressed);
  setBackgroundColor(ui::Color::clear());
}

// An empty result sends loadIcon on to the row's own icon string. Type 1 is absent because
// loadIcon deals with it before asking here.
const char* TSLSquareTableViewCell::builtInIcon(int type) {
  switch (type) {
    case 2:
      return "fr_forum_squre_icon7";
    case 3:
      return "fr_forum_squre_icon8";
    case 4:
      return "fr_forum_squre_icon5";
    case 5:
      return "fr_forum_squre_icon4";
    case 6:
      return "fr_forum_squre_icon6";
    default:
      return "";
  }
}

void TSLSquareTableViewCell::setModel(const TSLSquareViewModel& model, bool isLastRow) {
  titleLabel_->setText(model.title);
  lineView_->setHidden(isLastRow);
  loadIcon(model);
}

void TSLSquareTableViewCell::loadIcon(const TSLSquareViewModel& model) {
  // Without this, a download begun for the row shown before could put its picture on the new one.
  iconView_->cancelImageLoad();
  iconView_->setImage({});
  if (model.type == 1 && model.icon.empty()) {
    iconView_->setImage(ui::Image::named("fr_forum_squre_icon9"));
  } else if (model.type == 1) {
    // The callback may run after the cell is gone, so it holds a guarded pointer.
    QPointer<ui::ImageView> icon(iconView_);
    // An animated avatar stands still on its first frame.
    iconView_->setImageWithURL(stringByAddingAddressEscapes(model.icon), ui::Image::named("fr_forum_squre_icon9"),
                               [icon](const ui::Image& image) {
                                 if (icon && image.isAnimated()) icon->setImage(image.frameImage(0));
                               });
  } else if (const std::string builtIn = builtInIcon(model.type); !builtIn.empty()) {
    iconView_->setImage(ui::Image::named(builtIn));
  } else if (model.icon.starts_with("http")) {
    // The prefix test also matches https; other non-empty strings are taken as bundled image
    // names.
    iconView_->setImageWithURL(stringByAddingAddressEscapes(model.icon));
  } else if (!model.icon.empty()) {
    iconView_->setImage(ui::Image::named(model.icon));
  }
}

// The base class is told false whatever the caller asks, so this call never leaves a row selected.
void TSLSquareTableViewCell::setSelected(bool, bool animated) { ui::TableViewCell::setSelected(false, animated); }

}  // namespace hv
