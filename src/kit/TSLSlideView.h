#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/HVKitViews.h"
#include "kit/TSLSlideScrollView.h"

namespace ui {
class ImageView;
class Label;
class Timer;
}  // namespace ui

namespace hv {

// The kit's picture banner: n items over n x 40 virtual pages starting in the middle, a caption strip with page
// dots along the bottom, an advance five seconds after every page change while it is in a view tree, and taps
// reported with the index of the item shown. Empty, it shows the placeholder picture and nothing else.
class TSLSlideView : public TSLSlideViewInterface, public TSLSlideScrollViewDelegate {
  Q_OBJECT

 public:
  struct Item {
    std::optional<std::string> imagePath;
    std::optional<std::string> title;
  };
  static constexpr int kPagesPerItem = 40;
  static constexpr double kAdvanceInterval = 5;
  static constexpr double kStripHeight = 20;
  static constexpr double kDotPitch = 9;

  explicit TSLSlideView(const ui::Rect& frame = {});
  ~TSLSlideView() override;

  void addSubInfoWithImageURL(const std::string& imageURL, const std::string& titleContent) override;
  void clearSubInfos() override;
  void drawSlideView() override;
  void setSlideDelegate(TSLSlideViewDelegate* delegate) override { slideDelegate_ = delegate; }

  void startTimer();
  void autoSlide();
  void onclickItem();

  ui::View* pageItemViewWithPositon(int page) override;
  void pageSelectedCurrentPosition(int page) override;

  bool isAutoSlide = true;
  const std::vector<Item>& dataArray() const { return dataArray_; }
  int currentPosition() const { return currentPosition_; }
  TSLSlideScrollView* imageScrollView() const { return imageScrollView_; }
  ui::View* titleBoxView() const { return titleBoxView_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::ImageView* imageView() const { return imageView_; }  // the current-page dot
  const std::vector<ui::ImageView*>& dots() const { return dots_; }
  ui::ImageView* placeholder() const { return placeholder_; }
  bool isTimerRunning() const;

 protected:
  void didMoveToSuperview() override;

 private:
  int itemCount() const { return static_cast<int>(dataArray_.size()); }
  void removeDrawnViews();
  void drawPlaceholder();
  void drawStrip();
  void stopTimer();
  bool isInWindow();

  std::vector<Item> dataArray_;
  TSLSlideViewDelegate* slideDelegate_ = nullptr;
  int currentPosition_ = 0;
  int drawnCount_ = 0;  // items the pages were built for; taps and the timer use it
  TSLSlideScrollView* imageScrollView_ = nullptr;
  ui::View* titleBoxView_ = nullptr;
  ui::Label* titleLabel_ = nullptr;
  ui::ImageView* imageView_ = nullptr;
  ui::ImageView* placeholder_ = nullptr;
  std::vector<ui::ImageView*> dots_;
  // The timer keeps itself alive while scheduled; the banner only points at it.
  std::weak_ptr<ui::Timer> timer_;
};

}  // namespace hv
