/*
 * Turns a list of topic types into tappable chips that wrap at the screen's width, and keeps the
 * choice single. A tap makes the chip call back to the strip, which clears all its chips before
 * the tapped one is marked. The choice is stored in the chips alone, and getSeletedModel looks for
 * it there.
 */
#include "composer/publish/HVTopicTypeSelectView.h"

#include "composer/publish/PublishInk.h"
#include "core/HVJson.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"

namespace hv {

namespace {

ui::Image chipImage(bool selected) {
  const ui::Image image =
      ui::Image::named(selected ? "fr_forum_publish_classified_bg_h.png" : "fr_forum_publish_classified_bg_n.png");
  return image.stretchable(image.size().width / 2, image.size().height / 2);
}

}  // namespace

HVTopicTypeSelectItemView::HVTopicTypeSelectItemView(const ui::Rect& frame) : ui::ImageView(frame) {
  setUserInteractionEnabled(true);
  label_ = new ui::Label(ui::Rect{5, 0, frame.width() - 10, frame.height()});
  label_->setFont(ui::Font::systemFont(12));
  label_->setTextColor(publishInkColor());
  addSubview(label_);
  setImage(chipImage(false));
}

void HVTopicTypeSelectItemView::setHVfilterItemModel(const HVfilterItem& item) {
  item_ = item;
  label_->setText(textOf(item.filterName ? &*item.filterName : nullptr));
  // The whole name on one line: fitted to the label's first width, a name of three characters was cut.
  label_->setSize(label_->sizeThatFits({0, 0}));
  // Leaves 20 points on either side of the name, so a text 50 wide gives a chip 90 wide. The
  // button takes these bounds, so it is made afterwards.
  setW(label_->w() + 40);
  label_->setCenter({w() / 2, h() / 2});
  auto* button = new ui::Button(bounds());
  button->addAction([this](ui::Control&) { doSelectedOption(); }, ui::TouchUpInside);
  addSubview(button);
}

// The block goes first because it clears this chip along with the others; run last, it would undo
// the mark just set.
void HVTopicTypeSelectItemView::doSelectedOption() {
  if (block_) block_();
  isSelected_ = true;
  setImage(chipImage(true));
  label_->setTextColor(ui::Color::white());
}

void HVTopicTypeSelectItemView::doNoSelectedOption() {
  isSelected_ = false;
  setImage(chipImage(false));
  label_->setTextColor(publishInkColor());
}

HVTopicTypeSelectView::HVTopicTypeSelectView(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::white());
  auto* name = new ui::Label(ui::Rect{10, 0, 60, frame.height()});
  name->setText("主 题:");
  name->setTextColor(publishInkColor());
  name->setFont(ui::Font::systemFont(16));
  addSubview(name);
  const double thin = ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5;
  auto* line = new ui::ImageView(ui::Rect{0, frame.height(), frame.width(), thin});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  // resetWithArray changes the strip's height, and the flexible top margin lets the line follow
  // the bottom edge.
  line->setAutoresizingMask(ui::FlexibleTopMargin);
  addSubview(line);
}

void HVTopicTypeSelectView::resetWithArray(const std::vector<HVfilterItem>& items) {
  const double screen = ui::Screen::main().bounds().width();
  double x = kFirstX, y = 5;
  for (const auto& item : items) {
    auto* chip = new HVTopicTypeSelectItemView(ui::Rect{0, 0, 40, kItemH});
    chip->setHVfilterItemModel(item);
    chip->setSelectedBlock([this] { clearSeletedState(); });
    // On a screen 320 wide, chips of 90 start at 70 and 165; a third at 260 would end at 350, so
    // it moves to x 70, y 40, and the strip becomes 75 high.
    if (x + chip->w() > screen) {
      y += kItemH + 5;
      x = kFirstX;
    }
    chip->setOrigin({x, y});
    addSubview(chip);
    chips_.push_back(chip);
    x += chip->w() + 5;
  }
  setH(y + kItemH + 5);
}

std::optional<HVfilterItem> HVTopicTypeSelectView::getSeletedModel() const {
  for (const auto* chip : chips_)
    if (chip->isSelected()) return chip->item();
  return std::nullopt;
}

void HVTopicTypeSelectView::clearSeletedState() {
  for (auto* chip : chips_) chip->doNoSelectedOption();
}

}  // namespace hv
