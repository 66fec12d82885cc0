#pragma once
// The board header of the "tieba" style: icon, name and description, then up to three pinned topics.
#include <memory>

#include "api/HVComponentModel.h"
#include "api/HVTopTopicListForumInfo.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVTopicListForumInfoCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListForumInfoCell(const std::string& reuseIdentifier = "forumInfoCell");

  void setItems(std::shared_ptr<HVTopTopicListForumInfo> info, std::shared_ptr<HVComponentModel> componentModel,
                bool hasGap);
  static double getTopicListCellHightWithItems(const HVTopTopicListForumInfo& info, bool hasGap);
  void setSelected(bool, bool) override {}
  // Opens the pinned topic at that index.
  void itemBtnClick(int index);

 private:
  std::shared_ptr<HVTopTopicListForumInfo> topicListInfoModel_;
  std::shared_ptr<HVComponentModel> componentModel_;
  ui::ImageView* backImageView_;
  ui::ImageView* iconBtn_;
  ui::Label* titleLab_;
  ui::Label* contentLab_;
  ui::View* line_;
  ui::View* viewBox_;
};

}  // namespace hv
