/*
 * Shows the catalogue's emoticons as pages of buttons and edits the text view it was given.
 * Insertion and deletion each work out a range in the current text and hand it to replaceInInput,
 * which sets the text, then the caret, then tells the delegate. Ranges count QString's UTF-16
 * units, so the text is converted before any position is used. Dots and scroll view follow each
 * other: a click on the dots scrolls, and the end of a swipe sets the current dot.
 */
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
  // Without an input the view stays blank: no scroll view, dots or keys are made.
  if (!textView) return;
  emScrollView_ = new ui::ScrollView(bounds());
  emScrollView_->setDelegate(this);
  emScrollView_->setPagingEnabled(true);
  emScrollView_->setShowsHorizontalScrollIndicator(false);
  addSubview(emScrollView_);
  emPageControl_ = new ui::PageControl({0, frame.size.height - 36, frame.size.width, 36});
  emPageControl_->setPageIndicatorTintColor(ui::Color::fromHexString("#E2E2E2"));
  emPageControl_->setCurrentPageIndicatorTintColor(ui::Color::fromHexString("#6E6E6E"));
  // Without a finger to swipe, a click beside the dots turns the page.
  emPageControl_->addAction(
      [this](ui::Control&) { emScrollView_->setContentOffset({emPageControl_->currentPage() * w(), 0}, true); },
      ui::ValueChanged);
  addSubview(emPageControl_);
  // Needs the scroll view and the dots, which it fills and counts. The delete key is added
  // afterwards so that it lies above both.
  initEmoji();
  addDeleteButton();
}

void HV_EmojiView::addDeleteButton() {
  deleteButton_ = new ui::Button({w() - kDeleteKey.width - 10, h() - kDeleteKey.height, kDeleteKey.width,
                                  kDeleteKey.height});
  deleteButton_->setImage(ui::Image::named("fr_forum_emoji_delete_n"));
  deleteButton_->setImage(ui::Image::named("fr_forum_emoji_delete_h"), ui::StateHighlighted);
  deleteButton_->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleTopMargin);
  deleteButton_->addAction([this](ui::Control&) { deleteFromInput(); }, ui::TouchUpInside);
  addSubview(deleteButton_);
}

void HV_EmojiView::initEmoji() {
  const double width = w();
  const double cell = (width - 20) / kColumns;
  const auto tokens = catalogue_.allPictureName();
  for (int i = 0; i < static_cast<int>(tokens.size()); ++i) {
    // Each page fills row by row. The column is taken from i itself, not from its place on the
    // page, so kPerPage must be a multiple of kColumns.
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
  // Rounds up: exactly kPerPage tokens need one page and one more needs two. An empty catalogue
  // still gets one page.
  const int pages = tokens.empty() ? 1 : (static_cast<int>(tokens.size()) - 1) / kPerPage + 1;
  emScrollView_->setContentSize({pages * emScrollView_->w(), emScrollView_->h()});
  emPageControl_->setNumberOfPages(pages);
  emPageControl_->setCurrentPage(0);
}

namespace {

// A selection left over from a longer text stands for the end of the text.
ui::TextRange withinText(ui::TextRange range, const QString& text) {
  const int size = static_cast<int>(text.size());
  // In a text of 5, the range {4, 3} would end at 7, so it becomes {5, 0}, and nothing is
  // replaced.
  if (range.location < 0 || range.length < 0 || range.location > size || range.location + range.length > size)
    return {size, 0};
  return range;
}

}  // namespace

void HV_EmojiView::addFaceToInput(int index) {
  const auto tokens = catalogue_.allPictureName();
  // The index is the button's place in allPictureName(), the same order initEmoji used.
  if (!textView_ || index < 0 || index >= static_cast<int>(tokens.size())) return;
  const auto text = QString::fromStdString(textView_->text());
  const auto token = QString::fromStdString(tokens[static_cast<std::size_t>(index)]);
  const auto range = withinText(textView_->selectedRange(), text);
  // Asked as a key would ask: an input with a bound may refuse the token.
  auto* delegate = textView_->delegate();
  if (delegate && !delegate->textViewShouldChangeTextInRange(*textView_, range, token.toStdString())) return;
  // The caret goes to the end of the new text: 10 characters with 3 replaced by a token of 7 put
  // it at 14.
  replaceInInput(range, token, static_cast<int>(text.size()) - range.length + static_cast<int>(token.size()));
}

void HV_EmojiView::deleteFromInput() {
  if (!textView_) return;
  const auto text = QString::fromStdString(textView_->text());
  auto range = withinText(textView_->selectedRange(), text);
  // Applies to a bare caret; a selection is deleted as it stands. In "hi[smile]" with the caret at
  // 9, the bracket is found at 2, and if "[smile]" is a token the range becomes {2, 7}.
  if (range.length == 0 && text.left(range.location).endsWith(']')) {
    // A token goes whole: half of one would go out as plain text.
    const int open = static_cast<int>(text.lastIndexOf('[', range.location - 1));
    if (open >= 0 && catalogue_.isToken(text.mid(open, range.location - open).toStdString()))
      range = {open, range.location - open};
  }
  // For ordinary text, the range to delete before the caret comes from backwardRange; if it is
  // still empty, nothing changes.
  if (range.length == 0) range = ui::TextInput::backwardRange(text, range);
  if (range.length == 0) return;
  replaceInInput(range, {}, range.location);
}

void HV_EmojiView::replaceInInput(ui::TextRange range, const QString& replacement, int caret) {
  auto text = QString::fromStdString(textView_->text());
  text.replace(range.location, range.length, replacement);
  textView_->setText(text.toStdString());
  // Set after the text, because the caret is a position in the new text.
  textView_->setSelectedRange({caret, 0});
  if (auto* delegate = textView_->delegate()) delegate->textViewDidChange(*textView_);
  // The input is tested again because the delegate has run in between. With the caret at 0 there
  // is no character before it to scroll to.
  if (textView_ && caret > 0) textView_->scrollRangeToVisible({caret - 1, 1});
}

void HV_EmojiView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  // The width is the divisor below, so an unsized view is left alone. At a width of 320, an offset
  // of 640 gives page 2, counted from 0.
  if (&scrollView != emScrollView_ || w() <= 0) return;
  emPageControl_->setCurrentPage(static_cast<int>(scrollView.contentOffset().x / w()));
}

}  // namespace hv
