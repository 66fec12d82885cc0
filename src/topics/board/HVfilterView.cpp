/*
 * Builds a drop-down list of filter choices that is as tall as its rows up to a cap and scrolls
 * beyond it. The constructor sizes the scroll area, hands the items to loadListItems, which stores
 * them and adds a background and a button for each, then draws the separators on top. A tap
 * carries only the row's index, which is looked up in the stored items when buttonCall is run.
 */
#include "topics/board/HVfilterView.h"

#include "platform/Button.h"
#include "topics/rows/HVRowViews.h"

namespace hv {

std::optional<std::string> filterText(const std::optional<boost::json::value>& value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return std::string(value->as_string());
  if (value->is_int64()) return std::to_string(value->as_int64());
  if (value->is_uint64()) return std::to_string(value->as_uint64());
  // Doubles, booleans, null and nested values count as absent, so a row with such a name is shown
  // with a blank title.
  return std::nullopt;
}

HVfilterView::HVfilterView(const ui::Rect& frame, std::vector<HVfilterItem> items) : ui::ImageView(frame) {
  setUserInteractionEnabled(true);
  const auto n = static_cast<int>(items.size());
  // The height passed in the frame is replaced by this one: 4 items give 180, 6 give 270, and 10
  // also give 270 over a content height of 450.
  const double visible = (n < kVisibleRows + 1 ? n : kVisibleRows) * kRowHeight;
  scrollView_ = new ui::ScrollView({0, 0, w(), visible});
  setH(visible);
  scrollView_->setContentSize({0, n * kRowHeight});
  scrollView_->setBackgroundColor(ui::Color::clear());
  addSubview(scrollView_);
  loadListItems(std::move(items));
  const auto line = ui::Image::named("fr_forum_wire.png");
  // Starting at 1 puts lines only between rows: three items get them at 45 and 90.
  for (int k = 1; k < n; ++k) addLineInScrollViewWithFrame({0, k * kRowHeight, w(), 0.5}, line);
}

void HVfilterView::loadListItems(std::vector<HVfilterItem> items) {
  itemsArr_ = std::move(items);
  const auto n = itemsArr_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto* button = getListButtonWithTitle(filterText(itemsArr_[i].filterName).value_or(""));
    button->setTag(static_cast<int>(i));
    button->setY(static_cast<double>(i) * kRowHeight);
    const int index = static_cast<int>(i);
    button->addAction([this, index](ui::Control&) { tapped(index); }, ui::TouchUpInside);
    // The last row is tested first, so a single item gets the bottom image and not the top one.
    ui::Image background = i + 1 == n ? stretchableImage("fr_forum_pop_upmenu_bg3.png")
                           : i == 0   ? ui::Image::named("fr_forum_pop_upmenu_bg1.png")
                                      : ui::Image::named("fr_forum_pop_upmenu_bg2.png");
    auto* backdrop = new ui::ImageView(button->frame());
    backdrop->setImage(background);
    // The backdrop goes in before the button, which would otherwise be covered by it.
    scrollView_->addSubview(backdrop);
    scrollView_->addSubview(button);
  }
}

ui::Button* HVfilterView::getListButtonWithTitle(const std::string& title) {
  auto* button = new ui::Button({0, 0, w(), kRowHeight});
  button->titleLabel()->setNumberOfLines(0);
  button->titleLabel()->setFont(ui::Font::systemFont(17));
  button->setTitle(title, ui::StateNormal);
  button->setTitle(title, ui::StateHighlighted);
  button->setTitleColor(ui::Color::fromHexString("ffffff"), ui::StateNormal);
  button->setTitleColor(ui::Color::fromHexString("0091fd"), ui::StateHighlighted);
  return button;
}

void HVfilterView::addLineInScrollViewWithFrame(const ui::Rect& frame, const ui::Image& image) {
  auto* line = new ui::ImageView(frame);
  line->setImage(image);
  scrollView_->addSubview(line);
}

void HVfilterView::tapped(int index) {
  if (!buttonCall) return;
  const auto i = static_cast<std::size_t>(index);
  // The pointer leads into itemsArr_, so a receiver that needs the item after this view is gone
  // must copy it.
  buttonCall(i < itemsArr_.size() ? &itemsArr_[i] : nullptr);
}

}  // namespace hv
