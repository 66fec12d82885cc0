#pragma once
#include <memory>

#include "api/HVContentVideoInfo.h"
#include "platform/TableViewCell.h"

namespace ui {
class ImageView;
}

namespace hv {

// A video of a post: its picture; a tap opens the video's page.
class HVVideoInfoCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static double getVideoCellHight() { return 70; }

  explicit HVVideoInfoCell(const std::string& reuseIdentifier);
  void setVideoItem(std::shared_ptr<HVContentVideoInfo> item);

 private:
  ui::ImageView* image_;
  std::shared_ptr<HVContentVideoInfo> item_;
};

}  // namespace hv
