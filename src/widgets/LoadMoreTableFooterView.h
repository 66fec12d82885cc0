#pragma once
#include <string>

#include "platform/View.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

namespace hv {

class LoadMoreTableFooterView;

class LoadMoreTableFooterDelegate {
 public:
  virtual ~LoadMoreTableFooterDelegate() = default;
  virtual void loadMoreTableFooterDidTriggerLoadMore(LoadMoreTableFooterView& footer) = 0;
};

// The pull-up footer under a list's content: its top edge meets the content's end. Letting go 65 points past
// the end asks for the next page and lifts the end by 60 points while it loads; the owner then says how loading
// ended (more to load, finished, no data, no permission).
class LoadMoreTableFooterView : public ui::View {
  Q_OBJECT

 public:
  enum State { Pulling = 0, Normal = 1, Loading = 2, Finished = 3, NoData = 4, NoPermission = 5 };
  static constexpr double kTriggerDistance = 65;
  static constexpr double kLoadingInset = 60;
  static constexpr double kFlipDuration = 0.18;
  static constexpr double kInsetDuration = 0.5;

  LoadMoreTableFooterView(const ui::Rect& frame, const std::string& arrowImageName, const ui::Color& textColor);
  explicit LoadMoreTableFooterView(const ui::Rect& frame);

  LoadMoreTableFooterDelegate* delegate() const { return delegate_; }
  void setDelegate(LoadMoreTableFooterDelegate* delegate) { delegate_ = delegate; }  // not owned
  bool isLoading() const { return isLoading_; }

  void setBackgroundImage(const std::string& imageName);
  void setState(int state);
  int state() const { return state_; }

  // How far the content's end (or, for short content, its top) is above the view's bottom; negative while
  // the user pulls past it.
  static double scrollViewOffsetFromBottom(const ui::ScrollView& scrollView);
  // The empty space under content shorter than the view, else 0.
  static double visibleTableHeightDiffWithBoundsHeight(const ui::ScrollView& scrollView);

  void prfRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
  void prfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
  void startAnimatingWithScrollView(ui::ScrollView& scrollView);
  void prfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView, int pullState);
  void onLoadMoreView();

  ui::Label* statusLabel() const { return statusLabel_; }
  ui::ImageView* arrowImage() const { return arrow_; }
  ui::ActivityIndicatorView* activityView() const { return activity_; }

 private:
  static void setBottomInset(ui::ScrollView& scrollView, double bottom, double duration);

  LoadMoreTableFooterDelegate* delegate_ = nullptr;
  ui::Label* statusLabel_;
  ui::ImageView* arrow_;
  ui::ActivityIndicatorView* activity_;
  bool isLoading_ = false;
  int state_ = Normal;
};

}  // namespace hv
