/*
 * Lays photos side by side in a horizontal scroll view and keeps a page counter in step with the
 * scroll offset. loadViewWithItems places the cards and sets the content width, and
 * scrollViewDidScroll turns the offset back into a page number. Both rest on the same step from
 * card to card, the width less 30, so a change to one needs the same change in the other.
 */
#include "live/ZVLiveShowPhotoBrowseView.h"

#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVJson.h"
#include "live/ZVLiveGlobals.h"
#include "platform/Font.h"
#include "platform/ImageView.h"

namespace hv {

ZVLiveShowPhotoBrowseView::ZVLiveShowPhotoBrowseView(const ui::Rect& frame) : ui::View(frame) {
  setUserInteractionEnabled(true);
  auto* title = label({0, 0, frame.width(), 20}, 13, ui::TextAlignment::Center);
  title->setText(HVLocalizedString("ZV_show_photobrowse"));
  // In a view 480 high the scroll area runs from 40 to 440, and the two labels below start at 450.
  scrollView_ = new ui::ScrollView(ui::Rect{0, 40, frame.width(), frame.height() - 80});
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setBackgroundColor(ui::Color::clear());
  scrollView_->setDelegate(this);
  addSubview(scrollView_);
  const double below = scrollView_->frame().maxY() + 10;
  timeLabel_ = label({30, below, frame.width() - 100, 20}, 14, ui::TextAlignment::Left);
  pageLabel_ = label({scrollView_->frame().maxX() - 130, below, 100, 20}, 14, ui::TextAlignment::Right);
}

// Adds the label to this view as well, so callers only fill it in.
ui::Label* ZVLiveShowPhotoBrowseView::label(const ui::Rect& frame, double fontSize, ui::TextAlignment alignment) {
  auto* made = new ui::Label(frame);
  made->setBackgroundColor(ui::Color::clear());
  made->setTextColor(ZVSkinColorWithKeyWord("video_detail_name_color"));
  made->setFont(ui::Font::systemFont(fontSize));
  made->setTextAlignment(alignment);
  addSubview(made);
  return made;
}

void ZVLiveShowPhotoBrowseView::loadViewWithItems(std::vector<ZVVideoInfoIconModel> items) {
  items_ = std::move(items);
  const double width = ZVScreenWidth();
  const double cardWidth = width - 60;
  for (std::size_t at = 0; at < items_.size(); ++at) {
    // On a 320-point screen a card is 260 wide and the step is 290: cards start at 30, 320 and
    // 610, with 30 points between them.
    auto* card = new ui::View(ui::Rect{30 + static_cast<double>(at) * (width - 30), 0, cardWidth, cardWidth * 1.33});
    card->setBackgroundColor(ZVSkinColorWithKeyWord("video_detail_img_color"));
    auto* photo = new ui::ImageView(card->bounds());
    photo->setContentMode(ui::ContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
    photo->setImageWithURL(items_[at].url);
    card->addSubview(photo);
    scrollView_->addSubview(card);
  }
  if (!items_.empty()) {
    // The date is text in milliseconds; it is wrapped as a JSON value because integerOf reads
    // those, then divided down to seconds.
    const boost::json::value date(boost::json::string{items_.front().date});
    timeLabel_->setText(ZVLocalTimeText(integerOf(&date) / 1000, "%Y-%m-%d %H:%M"));
  }
  pageLabel_->setText("1/" + std::to_string(items_.size()));
  // Two photos on a 320-point screen give 610, which leaves 30 points after the last card. The
  // zero height rules out vertical scrolling.
  scrollView_->setContentSize({static_cast<double>(items_.size()) * (width - 30) + 30, 0});
}

void ZVLiveShowPhotoBrowseView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const auto x = static_cast<float>(scrollView.contentOffset().x);
  if (x <= 0) return;
  // With a width of 320, offset 289 is still page 1 and offset 290 is page 2.
  const auto page = static_cast<long long>(std::floor(x / static_cast<float>(scrollView.w() - 30))) + 1;
  pageLabel_->setText(std::to_string(page) + "/" + std::to_string(items_.size()));
}

}  // namespace hv
