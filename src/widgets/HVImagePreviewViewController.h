#pragma once
#include <string>
#include <vector>

#include "platform/ViewController.h"
#include "widgets/HVImagePreviewView.h"
#include "widgets/HVPageScrollView.h"

namespace ui {
class Label;
}

namespace hv {

// The black full-screen gallery: swipe through pictures, zoom, a single tap closes; the bar below counts the
// pictures and saves (to the photo album) or shares the current one.
class HVImagePreviewViewController : public ui::ViewController,
                                     public HVPageScrollViewDelegate,
                                     public HVImagePreviewViewDelegate {
 public:
  enum ButtonTag { Save = 1, Share = 2 };
  static constexpr double kBarHeight = 45;

  HVImagePreviewViewController(std::vector<std::string> imageUrlArray, int currentPosition);

  const std::vector<std::string>& imageUrlArray() const { return imageUrlArray_; }
  int currentPosition() const { return currentPosition_; }
  HVPageScrollView* pageScrollView() const { return pageScrollView_; }
  ui::Label* numberLabel() const { return numberLabel_; }

  void onclickButton(int tag);
  ui::View* pageItemViewWithPositon(int position) override;
  void pageSelectedCurrentPosition(int position) override;
  void onclickImageView() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

 private:
  void saveCurrentImage();

  std::vector<std::string> imageUrlArray_;
  int currentPosition_;
  ui::View* contentView_ = nullptr;
  HVPageScrollView* pageScrollView_ = nullptr;
  ui::Label* numberLabel_ = nullptr;
};

}  // namespace hv
