/*
 * Turns a list of picture addresses into a grid of buttons, each holding an image view, as the
 * view is constructed. The list is stored before the loop because layout, loading and taps all
 * read it. Each button captures its index, and a tap hands the preview the whole list with that
 * index.
 */
#include "topics/rows/HVSudokuView.h"

#include <QPointer>

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "topics/rows/HVFeedRowLayouts.h"

namespace hv {

HVSudokuView::HVSudokuView(const ui::Rect& frame, std::vector<std::string> items) : ui::View(frame) {
  loadImageViewWithItems(std::move(items));
  setClipsToBounds(true);
  setUserInteractionEnabled(true);
}

// Adds tiles without removing earlier ones, so it is meant for the single call the constructor
// makes.
void HVSudokuView::loadImageViewWithItems(std::vector<std::string> items) {
  imageList_ = std::move(items);
  const auto grid = layoutSudoku(w(), imageList_.size());
  // Indexing the list by tile needs the layout to give no more tiles than pictures.
  for (std::size_t i = 0; i < grid.tiles.size(); ++i) {
    auto* button = new ui::Button(grid.tiles[i]);
    button->setClipsToBounds(true);
    button->setBackgroundColor(ui::Color::clear());
    button->setTag(static_cast<int>(i));
    auto* picture = new ui::ImageView(button->bounds());
    picture->setBackgroundColor(ui::Color::fromHexString("#e0e0e0"));
    picture->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    // The picture covers the whole button and must let touches through to it.
    picture->setUserInteractionEnabled(false);
    button->addSubview(picture);
    const bool single = imageList_.size() == 1;
    // A small single picture shows at its own size in the tile's corner, not enlarged.
    QPointer<ui::ImageView> shown(picture);
    picture->setImageWithURL(HVxgsizeReplacingBySmall(imageList_[i]), {}, [shown, single](const ui::Image& image) {
      ui::ImageView* picture = shown.data();
      if (!single || !picture) return;
      const auto size = image.size();
      // A single 120 by 300 picture in a 200-point square tile narrows the view to 120 and leaves
      // its height at 200.
      if (size.width < picture->w()) picture->setW(size.width);
      if (size.height < picture->h()) picture->setH(size.height);
    });
    const int index = static_cast<int>(i);
    button->addAction([this, index](ui::Control&) { imageButtonCall(index); }, ui::TouchUpInside);
    addSubview(button);
  }
  // With no pictures laid out, the view keeps the height it was constructed with.
  if (!grid.tiles.empty()) setH(grid.height);
}

void HVSudokuView::imageButtonCall(int index) const {
  HVNavigationHelper::HVNavigationHelperPushToImagePreviewWithUrlArray(imageList_, index);
}

}  // namespace hv
