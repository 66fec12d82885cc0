#pragma once
// The big-photo feed card ("imageBig"): author, board link, title, a full-width picture, the summary with
// emoticons, and a bar to like, reply and share.
#include <memory>

#include "api/HVComponentModel.h"
#include "api/HVTopicModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace hv {

class HVTopicDetailFunctionHelper;

class HVTopicListBigPhotoCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit HVTopicListBigPhotoCell(const std::string& reuseIdentifier = "cell");
  ~HVTopicListBigPhotoCell() override;

  void resetBigPhotoCellWithItem(const std::shared_ptr<HVTopicModel>& item, const HVComponentModel* componentModel);
  // Kept on the topic as well.
  static double getBigPhotoCellHightWithItem(HVTopicModel& item, const HVComponentModel* componentModel);

  void userIconButtonCall();
  // Asks for a login first; the like runs on the shared queue with the button off until it answers.
  void doSupporTopic();
  void doRelyTopic();
  void doShareTopic();
  void boardNamebtnClick();

  void setSelected(bool, bool) override {}

  ui::Button* userIconBtn() const { return userIconBtn_; }
  ui::Label* userName() const { return userName_; }
  ui::ImageView* sexImage() const { return sexImage_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::ImageView* photoImage() const { return photoImage_; }
  ui::View* btnBox() const { return btnBox_; }
  ui::Button* supportBtn() const { return supportBtn_; }
  ui::Label* supportLabel() const { return supportLabel_; }
  ui::Button* replyBtn() const { return replyBtn_; }
  ui::Label* replyLabel() const { return replyLabel_; }
  ui::Button* shareBtn() const { return shareBtn_; }
  ui::Button* boardNameBtn() const { return boardNameBtn_; }
  ui::Label* fromLab() const { return fromLab_; }
  ZLAttributedLabel* summaryView() const { return textLabel_ ? textLabel_->view() : nullptr; }

 private:
  void loadButtonBox(double S);
  ui::Label* getLabelWithRect(const ui::Rect& rect);

  ui::Button* userIconBtn_;
  ui::Label* userName_;
  ui::ImageView* sexImage_;
  ui::Label* timeLabel_;
  ui::Label* titleLabel_;
  ui::ImageView* photoImage_;
  std::unique_ptr<ZLAttributedLabelEx> textLabel_;
  ui::View* btnBox_;
  ui::Button* supportBtn_;
  ui::ImageView* support_;
  ui::Label* supportLabel_;
  ui::ImageView* replybg_;
  ui::Button* replyBtn_;
  ui::Label* replyLabel_;
  ui::Button* shareBtn_;
  ui::Label* shareLabel_;
  ui::View* line_;
  ui::Button* boardNameBtn_;
  ui::Label* boardNameLab_;
  ui::Label* fromLab_;
  std::shared_ptr<HVTopicModel> model_;
  const HVComponentModel* modelComponent_ = nullptr;
  std::shared_ptr<HVTopicDetailFunctionHelper> liking_;
};

}  // namespace hv
