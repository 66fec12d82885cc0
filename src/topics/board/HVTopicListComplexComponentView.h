#pragma once
// One board's page: tabs (all, new, essence, top and, with sub-boards, the sub-board list) over a pager whose
// pages are built on first use, a classification filter dropping from the title, and the publish menu.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/HVBaseComponentView.h"
#include "widgets/HVPageScrollView.h"

namespace hv {

class HVSegmentedControl;
class HVSelectChoiceListView;
class HVTopicListComponentView;
class HVfilterView;

class HVTopicListComplexComponentView : public HVBaseComponentView, public HVPageScrollViewDelegate {
  Q_OBJECT

 public:
  explicit HVTopicListComplexComponentView(const ui::Rect& frame = {});

  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  // Acts on the tapped button's type: "topCentButton" (the filter), "publish"; the bar handles "search".
  void topNavBarButtonClick(ui::View* button) override;

  // Pager.
  ui::View* pageItemViewWithPositon(int position) override;
  void pageSelectedCurrentPosition(int position) override;
  void HVSegmentScrollViewSelectedAnimationMoveToIndex(int index);

  const std::vector<std::string>& titles() const { return titleArr_; }
  HVSegmentedControl* segmentedControl() const { return segmentedControl_; }
  HVPageScrollView* pageScroll() const { return pageScroll_; }
  HVfilterView* filterView() const { return filterView_; }
  HVSelectChoiceListView* choiceView() const { return choiceView_; }
  HVTopicListComponentView* allTopicListView() const { return allTopicListView_; }

 private:
  void loadSecondaryNav();
  void loadPageScroll();
  void showFilter();
  void showPublish();
  void SendTopicWithType(const std::string& kind, const std::optional<std::string>& actionId);
  std::optional<std::string> boardId() const;
  // A topic tab is built once and kept on the shelf; the sub-board list is new each time.
  HVBaseComponentView* builtTab(int position);

  std::vector<std::string> titleArr_;
  std::map<int, HVBaseComponentView*> controllerDic_;
  ui::View* shelf_;
  HVPageScrollView* pageScroll_ = nullptr;
  HVSegmentedControl* segmentedControl_ = nullptr;
  HVfilterView* filterView_ = nullptr;
  HVSelectChoiceListView* choiceView_ = nullptr;
  HVTopicListComponentView* allTopicListView_ = nullptr;
};

}  // namespace hv
