#pragma once
// One forecast of the list: its cover with a countdown to the start, the title, the anchor and a share
// button; the viewer's own forecast shows a play button once its time has come.
#include <memory>
#include <string>

#include "api/live/ZVHeraldObjectModel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/TableViewCell.h"
#include "platform/Timer.h"

namespace hv {

class ZVHeraldViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  explicit ZVHeraldViewCell(std::string reuseIdentifier);
  ~ZVHeraldViewCell() override;

  void resetItemWithModel(const ZVHeraldObjectModel& model);
  // The timer's tick: the time left, or the start reached.
  void dealWithMyTimeLabel();
  void share();
  static double getHeraldViewCellHight();

  // The countdown text for r seconds left (r >= 1).
  static std::string countdownText(double secondsLeft);

  void setHighlighted(bool highlighted, bool animated) override;
  void prepareForReuse() override;

  ui::Label* timeLabel() const { return timeLabel_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* nameLabel() const { return nameLabel_; }
  ui::View* myLabelsView() const { return myLabelsView_; }
  ui::View* hisLabelsView() const { return hisLabelsView_; }
  ui::Button* playBtn() const { return playBtn_; }
  ui::Button* shareBtn() const { return shareBtn_; }
  bool isCounting() const;

 private:
  void buildOwnView(double width, double cellHeight);
  void buildOtherView(double width, double cellHeight);
  void reachedStart();
  bool isOwnForecast() const;

  ui::ImageView* picImage_;
  ui::View* picImageBG_;
  ui::View* myLabelsView_;
  ui::Label* titleMyLabel_ = nullptr;
  ui::Button* playBtn_ = nullptr;
  ui::View* hisLabelsView_;
  ui::Label* timeLabel_ = nullptr;
  ui::Label* titleLabel_ = nullptr;
  ui::Label* nameLabel_ = nullptr;
  ui::Button* shareBtn_ = nullptr;
  ZVHeraldObjectModel model_;
  std::string timeString_;
  std::shared_ptr<ui::Timer> timer_;
};

}  // namespace hv
