#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/View.h"

namespace ui {
class ActivityIndicatorView;
class ImageView;
class Label;
class ScrollView;
}  // namespace ui

namespace hv {

class PRFRefreshTableHeaderView;

class PRFRefreshTableHeaderDelegate {
 public:
  virtual ~PRFRefreshTableHeaderDelegate() = default;
  virtual void prfRefreshTableHeaderDidTriggerRefresh(PRFRefreshTableHeaderView& header) = 0;
  virtual bool prfRefreshTableHeaderDataSourceIsLoading(PRFRefreshTableHeaderView& header) = 0;
  // No answer leaves the last-refresh line empty.
  virtual std::optional<std::chrono::system_clock::time_point> prfRefreshTableHeaderDataSourceLastUpdated(
      PRFRefreshTableHeaderView&) {
    return std::nullopt;
  }
};

// The pull-down header above a list's content: its bottom edge meets the content's top, so a pull of 65 points
// shows it; letting go past that starts a refresh and keeps the content 60 points down while it loads.
class PRFRefreshTableHeaderView : public ui::View {
  Q_OBJECT

 public:
  enum State { Pulling = 0, Normal = 1, Loading = 2 };
  static constexpr double kTriggerDistance = 65;
  static constexpr double kLoadingInset = 60;
  static constexpr double kFlipDuration = 0.18;
  static constexpr double kInsetDuration = 0.3;
  static constexpr const char* kLastRefreshKey = "PRFRefreshTableView_LastRefresh";

  PRFRefreshTableHeaderView(const ui::Rect& frame, const std::string& arrowImageName, const ui::Color& textColor);
  explicit PRFRefreshTableHeaderView(const ui::Rect& frame);

  PRFRefreshTableHeaderDelegate* delegate() const { return delegate_; }
  void setDelegate(PRFRefreshTableHeaderDelegate* delegate) { delegate_ = delegate; }  // not owned
  // Three texts replacing the keyed ones, in state order.
  void setStatusLabelArray(std::vector<std::string> texts) { statusTexts_ = std::move(texts); }

  void setBackgroundImage(const std::string& imageName);
  void setState(int state);
  int state() const { return state_; }
  void refreshLastUpdatedDate();

  void prfRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
  void prfRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
  void prfRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);
  void onRefreshWithRefreshViewState(bool animated);

  ui::Label* statusLabel() const { return statusLabel_; }
  ui::Label* lastUpdatedLabel() const { return lastUpdatedLabel_; }
  ui::ImageView* arrowImage() const { return arrow_; }
  ui::ActivityIndicatorView* activityView() const { return activity_; }

 private:
  bool delegateIsLoading();
  std::string textForState(int state) const;

  PRFRefreshTableHeaderDelegate* delegate_ = nullptr;
  ui::Label* statusLabel_;
  ui::Label* lastUpdatedLabel_;
  ui::ImageView* arrow_;
  ui::ActivityIndicatorView* activity_;
  std::vector<std::string> statusTexts_;
  int state_ = Normal;
};

}  // namespace hv
