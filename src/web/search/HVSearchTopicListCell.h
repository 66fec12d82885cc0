#pragma once
// The rows of a topic search, flat and card: title, subject, picture, author, time, counts and the marrow or top
// badge. Both are laid out from the screen width; a card is as tall as its picture makes it.
#include "api/HVSearchModel.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"

namespace hv {

class HVSmallIconLabel;

class HVSearchTopicListCell : public ui::TableViewCell {
 public:
  explicit HVSearchTopicListCell(const std::string& reuseIdentifier);
  static double getTopicListCellHight() { return 79; }

  virtual void setItems(const HVSearchModel& item);
  void setSelected(bool, bool) override {}

  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* subjectLabel() const { return subjectLabel_; }
  ui::ImageView* pictureView() const { return pictureView_; }
  ui::ImageView* badgeView() const { return badgeView_; }
  ui::Label* nickNameLabel() const { return nickNameLabel_; }
  ui::Label* lastReplyLabel() const { return lastReplyLabel_; }

 protected:
  struct Look {
    double inset;          // the texts' left edge
    double bottomRow;      // the small row's y
    double timeFromRight;  // the time label's x from the right edge
    double countsRoom;     // the counts' room from the right edge
    const char* essenceImage;
    const char* topImage;
  };
  HVSearchTopicListCell(const std::string& reuseIdentifier, const Look& look);
  void fillSmallRow(const HVSearchModel& item);
  void setTopicIconType(const HVSearchModel& item);
  static double screenWidth();

  Look look_;
  ui::Label* titleLabel_;
  ui::Label* subjectLabel_;
  ui::ImageView* pictureView_;
  ui::ImageView* badgeView_;
  ui::Label* nickNameLabel_;
  ui::Label* lastReplyLabel_;
  HVSmallIconLabel* countsLabel_;
};

class HVSearchTopicListCardCell : public HVSearchTopicListCell {
 public:
  explicit HVSearchTopicListCardCell(const std::string& reuseIdentifier);
  static double getTopicListCellHight() { return 100; }
  static double getTopicListCellHightWithItem(const HVSearchModel& item);

  void setItems(const HVSearchModel& item) override;

 private:
  ui::ImageView* cardView_;
  ui::ImageView* pressedCardView_;
  ui::View* separator_;
};

}  // namespace hv
