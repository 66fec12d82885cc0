/*
 * Shows a fixed picture for a video, with a button over the full width of the row that opens the
 * item's `infor` text as a link. Filling the cell moves the picture to the item's x and sets the
 * constant height of 70.
 */
#include "topic/HVVideoInfoCell.h"

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "topic/HVTopicCellSupport.h"
#include "topics/HVTopicLinkOpener.h"

namespace hv {

HVVideoInfoCell::HVVideoInfoCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setBackgroundColor(ui::Color::clear());
  setBackgroundView(new ui::ImageView(ui::Image::named("fr_forum_bg3")));
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  image_ = new ui::ImageView(ui::Rect(0, 0, 120, getVideoCellHight()));
  image_->setImage(ui::Image::named("fr_forum_video.png"));
  addSubview(image_);
  auto* button = new ui::Button(ui::Rect(0, 0, topicScreenWidth(), getVideoCellHight()));
  button->addAction(
      [this](ui::Control&) {
        // The item is read at the tap, not when the button is made, so a reused cell opens the
        // video it shows now.
        if (item_) HVTopicLinkOpener::open(item_->infor.value_or(""));
      },
      ui::TouchUpInside);
  addSubview(button);
}

void HVVideoInfoCell::setVideoItem(std::shared_ptr<HVContentVideoInfo> item) {
  item_ = std::move(item);
  if (!item_) return;
  image_->setX(item_->frameOrigin.x);
  setH(getVideoCellHight());
}

}  // namespace hv
