#pragma once
// One live video of the list: its cover with the title, the anchor's avatar, name and place, and the
// viewer and like counts.
#include <cstdint>
#include <string>

#include "api/live/ZVLiveVideoModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class ZVFollowListTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit ZVFollowListTableViewCell(std::string reuseIdentifier);

  void resetItemWith(const ZVLiveVideoModel& item);
  static double getFollowCellHightWithItem();

  // "%d", or the "many" text from 1000 on.
  static std::string viewerCountText(std::int64_t sumNumber);
  // "%d" below 10000, then ten-thousands: "1.5w" below 110000, "12w" from there.
  static std::string praiseCountText(std::int64_t praiseNumber);

  void setHighlighted(bool highlighted, bool animated) override;
  void prepareForReuse() override;

  ui::Label* titleLab() const { return titleLab_; }
  ui::Label* userNameLab() const { return userNameLab_; }
  ui::Label* addressLab() const { return addressLab_; }
  ui::Label* supportLab() const { return supportLab_; }
  ui::Label* hitsLab() const { return hitsLab_; }
  ui::ImageView* iconBtn() const { return iconBtn_; }
  ui::ImageView* picImage() const { return picImage_; }

 private:
  ui::Label* countLabel();
  void placeCounts(double height);

  ui::ImageView* picImage_;
  ui::View* picImageBG_;
  ui::Label* titleLab_;
  ui::ImageView* titleImage_;
  ui::ImageView* iconBtn_;
  ui::Label* userNameLab_;
  ui::Label* addressLab_;
  ui::ImageView* supportImage_;
  ui::Label* supportLab_;
  ui::ImageView* hitsImage_;
  ui::Label* hitsLab_;
};

}  // namespace hv
