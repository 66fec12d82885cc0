#pragma once
#include <QPointer>

#include "platform/ScrollView.h"
#include "platform/TextView.h"

namespace ui {
class PageControl;
}

namespace hv {

class HVEmotionManagement;

// Pages of emoticon buttons, 7 columns by 4 rows, that put the tapped emoticon's token into a text view at
// its selection. Without a text view it is an empty white view.
class HV_EmojiView : public ui::View, private ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 28;
  static constexpr int kColumns = 7;

  HV_EmojiView(const ui::Rect& frame, ui::TextView* textView);
  // Pages over another catalogue (tests).
  HV_EmojiView(const ui::Rect& frame, ui::TextView* textView, HVEmotionManagement& catalogue);

  ui::ScrollView* scrollView() const { return emScrollView_; }
  ui::PageControl* pageControl() const { return emPageControl_; }
  void addFaceToInput(int index);

 private:
  void initEmoji();
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  HVEmotionManagement& catalogue_;
  ui::PageControl* emPageControl_ = nullptr;
  ui::ScrollView* emScrollView_ = nullptr;
  QPointer<ui::TextView> textView_;
};

}  // namespace hv
