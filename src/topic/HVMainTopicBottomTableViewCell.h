#pragma once
#include <functional>
#include <memory>

#include "api/HVMainTopicBottomModel.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
}

namespace hv {

class HVTopicDetailLocation;
class TSLADView;

// The end of the main post: location, the ad group, the WeChat share strip, the more button and a hairline.
class HVMainTopicBottomTableViewCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  struct Layout {
    double height;
    ui::Rect location, ad, share, more, line;
    bool showLocation;
  };
  static Layout layoutFor(const HVMainTopicBottomModel& model);
  static double getMainTopicBottomTableViewCellHight(const HVMainTopicBottomModel& model) {
    return layoutFor(model).height;
  }

  // heightKnown is told, after the filling that learnt it, the row model whose ad height is now known.
  HVMainTopicBottomTableViewCell(const std::string& reuseIdentifier,
                                 std::function<void(const HVMainTopicBottomModel&)> heightKnown);
  void resetMainTopicBottomCellWithItem(std::shared_ptr<HVMainTopicBottomModel> model);
  ui::View* shareView();
  ui::Button* moreButton() const { return moreBtn_; }
  TSLADView* adView() const { return adView_; }

  void setSelected(bool, bool) override {}
  void setHighlighted(bool, bool) override {}

 private:
  HVTopicDetailLocation& locationView();
  void doShare(int type);
  void moreButtonClick();
  bool eventFilter(QObject* watched, QEvent* event) override;
  void learnAdHeight();

  HVTopicDetailLocation* locationView_ = nullptr;
  ui::View* shareView_ = nullptr;
  ui::Button* shareFriend_ = nullptr;
  ui::View* line_;
  ui::Button* moreBtn_;
  TSLADView* adView_;
  std::function<void(const HVMainTopicBottomModel&)> heightKnown_;
  std::shared_ptr<HVMainTopicBottomModel> model_;
};

}  // namespace hv
