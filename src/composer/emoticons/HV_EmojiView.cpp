#include "composer/emoticons/HV_EmojiView.h"

#include <QString>

#include "composer/emoticons/HVEmotionManagement.h"
#include "platform/Button.h"
#include "platform/PageControl.h"

namespace hv {

HV_EmojiView::HV_EmojiView(const ui::Rect& frame, ui::TextView* textView)
    : HV_EmojiView(frame, textView, HVEmotionManagement::sharedInstance()) {}

HV_EmojiView::HV_EmojiView(const ui::Rect& frame, ui::TextView* textView, HVEmotionManagement& catalogue)
    : ui::View(frame), catalogue_(catalogue), textView_(textView) {
  setBackgroundColor(ui::Color::white());
  if (!textView) return;
  emScrollView_ = new ui::ScrollView(bounds());
  emScrollView_->setDelegate(this);
  emScrollView_->setPagingEnabled(true);
  emScrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(emScrollView_);
  emPageControl_ = new ui::PageControl({0, frame.size.height - 36, frame.size.width, 36});
  emPageControl_->setPageIndicatorTintColor(ui::Color::fromHexString("#E2E2E2"));
  emPageControl_->setCurrentPageIndicatorTintColor(ui::Color::fromHexString("#6E6E6E"));
  addSubview(emPageControl_);
  initEmoji();
}

void HV_EmojiView::initEmoji() {
  const double width = w();
  const double cell = (width - 20) / kColumns;
  const auto tokens = catalogue_.allPictureName();
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    const int page = i / kPerPage;
    const int column = i % kColumns;
    const int row = (i % kPerPage) / kColumns;
    auto* button = new ui::Button(
        {page * width + 10 + column * cell + (cell - 33) / 2, row * 40 + 13.5, 33, 33});
    button->setBackgroundImage(catalogue_.picForName(tokens[static_cast<std::size_t>(i)]));
    button->setTag(i);
    button->addAction([this, i](ui::Control&) { addFaceToInput(i); }, ui::TouchUpInside);
    emScrollView_->addSubview(button);
  }
  const int pages = tokens.empty() ? 1 : (static_cast<int>(tokens.size()) - 1) / kPerPage + 1;
  emScrollView_->setContentSize({pages * emScrollView_->w(), emScrollView_->h()});
  emPageControl_->setNumberOfPages(pages);
  emPageControl_->setCurrentPage(0);
}

void HV_EmojiView::addFaceToInput(int index) {
  const auto tokens = catalogue_.allPictureName();
  if (!textView_ || index < 0 || index >= static_cast<int>(tokens.size())) return;
  auto text = QString::fromStdString(textView_->text());
  auto range = textView_->selectedRange();
  // A selection left over from a longer text appends at the end.
  if (range.location < 0 || range.length < 0 || range.location > text.size() ||
      range.location + range.length > text.size()) {
    range = {static_cast<int>(text.size()), 0};
  }
  text.replace(range.location, range.length, QString::fromStdString(tokens[static_cast<std::size_t>(index)]));
  textView_->setText(text.toStdString());
  const int end = static_cast<int>(text.size());
  textView_->setSelectedRange({end, 0});
  if (auto* delegate = textView_->delegate()) delegate->textViewDidChange(*textView_);
  if (textView_ && end > 0) textView_->scrollRangeToVisible({end - 1, 1});
}

void HV_EmojiView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  if (&scrollView != emScrollView_ || w() <= 0) return;
  emPageControl_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / w()));
}

}  // namespace hv
