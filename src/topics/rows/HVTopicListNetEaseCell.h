#pragma once
// The side-picture news row ("neteaseNews"): fixed height, a small picture left or right, the title beside it
// and either a two-line summary or the time with the author or board, and the reply count.
#include <memory>

#include "api/HVComponentModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "topics/rows/HVFeedRowLayouts.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVTopicListNetEaseCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListNetEaseCell(const std::string& reuseIdentifier = "HVTopicListNeteaseCell");

  void resetWithItem(const HVTopicModel& topic, const HVComponentModel* componentModel, bool isTopicList);
  static double getWeChatCellHightWithItem(const HVTopicModel& topic);
  void setSelected(bool, bool) override {}

 private:
  ui::View* addRichLabel(std::unique_ptr<ZLAttributedLabelEx>& label, const HVRowText& text, double points,
                         const char* color);

  ui::ImageView* picImageView_;
  ui::Label* titleLab_;
  std::unique_ptr<ZLAttributedLabelEx> titleLabel_;
  std::unique_ptr<ZLAttributedLabelEx> contentLabel_;
  ui::Label* numLab_;
  ui::Label* timeLab_;
  ui::Label* nameLab_;
  ui::ImageView* line_;
};

}  // namespace hv
