#pragma once
// A white cover over a screen while it loads: a spinning picture with a loading text, or after a failed load a
// failure picture and text over a retry button.
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class HVIndicatorViewDelegate {
 public:
  virtual ~HVIndicatorViewDelegate() = default;
  virtual void indicatorViewLoadFail() = 0;
};

class HVIndicatorView : public ui::View {
  Q_OBJECT

 public:
  enum Type { Hidden = 0, Loading = 1, Failed = 2 };

  explicit HVIndicatorView(const ui::Rect& frame);
  // 0 hides the cover, 1 shows it loading, 2 failed; other values change nothing.
  void setIndicatorType(int type);
  int indicatorType() const { return type_; }
  void setDelegate(HVIndicatorViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  void refreshWebView();
  ui::Button* retryButton() const { return loadfailBtn_; }
  ui::ImageView* loadImageView() const { return loadImageView_; }
  ui::ImageView* loadfailView() const { return loadfailView_; }
  ui::Label* loadLabel() const { return loadLabel_; }
  ui::Label* loadFailLabel() const { return loadFailLabel_; }

 private:
  void startAnimation();

  int type_ = Hidden;
  ui::ImageView* loadImageView_;
  ui::Label* loadLabel_;
  ui::Button* loadfailBtn_;
  ui::ImageView* loadfailView_;
  ui::Label* loadFailLabel_;
  HVIndicatorViewDelegate* delegate_ = nullptr;
};

}  // namespace hv
