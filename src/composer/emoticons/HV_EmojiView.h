#pragma once
#include <QPointer>

#include "platform/ScrollView.h"
#include "platform/TextView.h"

namespace ui {
class Button;
class PageControl;
}

namespace hv {

class HVEmotionManagement;

// Pages of emoticon buttons, 7 columns by 4 rows, that put the tapped emoticon's token into a text view at
// its selection, with a delete key beside the page dots: the input is not focused while the pages are up, so
// the pages must take back what they put in. Without a text view it is an empty white view.
class HV_EmojiView : public ui::View, private ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kPerPage = 28;
  static constexpr int kColumns = 7;
  static constexpr ui::Size kDeleteKey{44, 36};

  HV_EmojiView(const ui::Rect& frame, ui::TextView* textView);
  // Pages over another catalogue (tests).
  HV_EmojiView(const ui::Rect& frame, ui::TextView* textView, HVEmotionManagement& catalogue);

  ui::ScrollView* scrollView() const { return emScrollView_; }
  ui::PageControl* pageControl() const { return emPageControl_; }
  ui::Button* deleteButton() const { return deleteButton_; }
  void addFaceToInput(int index);
  // Removes the selection, else the emoticon or the character before the caret.
  void deleteFromInput();

 private:
  void initEmoji();
  void addDeleteButton();
  void replaceInInput(ui::TextRange range, const QString& replacement, int caret);
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

  HVEmotionManagement& catalogue_;
  ui::PageControl* emPageControl_ = nullptr;
  ui::ScrollView* emScrollView_ = nullptr;
  ui::Button* deleteButton_ = nullptr;
  QPointer<ui::TextView> textView_;
};

}  // namespace hv
