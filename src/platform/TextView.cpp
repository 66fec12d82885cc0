/*
 * Turns a QPlainTextEdit into a multi-line text view whose edits are put to a delegate. The
 * TextInput filter asks about typed keys and input method text, AskingEditor about pasted or
 * dropped text, and insertText and deleteBackward ask before they act; all of them end up in
 * shouldChange. The editor holds the text and the cursor, and its signals tell the delegate what
 * changed. Ranges count UTF-16 units and are clamped to the text before they move the cursor.
 */
#include "platform/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <functional>
#include <utility>

#include "platform/Keyboard.h"

namespace ui {

namespace {

// The editor's own insertions (its menu's Paste, a drop, the middle button's paste, the paste keys) ask first.
class AskingEditor : public QPlainTextEdit {
 public:
  AskingEditor(QWidget* parent, std::function<bool(const QString&)> mayInsert)
      : QPlainTextEdit(parent), mayInsert_(std::move(mayInsert)) {}

 protected:
  // Data without text goes to the base class unasked; refused text is dropped before it reaches
  // the document.
  void insertFromMimeData(const QMimeData* source) override {
    if (source && source->hasText() && !mayInsert_(source->text())) return;
    QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  std::function<bool(const QString&)> mayInsert_;
};

}  // namespace

TextView::TextView(const Rect& frame)
    : View(frame),
      editor_(new AskingEditor(this, [this](const QString& text) { return shouldChange(selectedRange(), text); })) {
  editor_->setFrameShape(QFrame::NoFrame);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A palette, not a style sheet: parsing one costs more than the rest of the view.
  QPalette clear = editor_->palette();
  clear.setColor(QPalette::Base, Qt::transparent);
  editor_->setPalette(clear);
  editor_->setAutoFillBackground(false);
  // The viewport is a widget of its own inside the editor, so it too must not fill if the view's
  // background is to show through.
  editor_->viewport()->setAutoFillBackground(false);
  editor_->setFont(font_.toQFont());
  editor_->document()->setDocumentMargin(4);
  setBackgroundColor(Color::white());
  // The empty fourth hook means Return is asked about as a newline and then left to the editor.
  // The closing true lets the paste keys through the filter, since AskingEditor asks on insertion
  // and the delegate would otherwise be asked twice.
  new TextInput(editor_, {
      [this] { return selectedRange(); },
      [this] { return editor_->toPlainText(); },
      [this](TextRange range, const QString& replacement) { return shouldChange(range, replacement); },
      {},
      [this] {
        if (!isFirstResponder() && !becomeFirstResponder()) editor_->clearFocus();
      },
      true,
  });
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    if (delegate_) delegate_->textViewDidChange(*this);
  });
  connect(editor_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    if (delegate_) delegate_->textViewDidChangeSelection(*this);
  });
}

TextView::~TextView() {
  if (isFirstResponder()) Keyboard::shared().hide();
}

std::string TextView::text() const { return editor_->toPlainText().toStdString(); }

// The blocker lasts through the cursor move as well, so the delegate hears of neither a text
// change nor a selection change.
void TextView::setText(const std::string& text) {
  const QSignalBlocker block(editor_);  // the phone platform tells the delegate only of the user's edits
  editor_->setPlainText(QString::fromStdString(text));
  // As on the phone, what comes next goes after the text set, not in front of it.
  editor_->moveCursor(QTextCursor::End);
}

void TextView::setFont(const Font& font) {
  font_ = font;
  editor_->setFont(font.toQFont());
}

void TextView::setTextColor(const Color& color) {
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Text, color.toQColor());
  editor_->setPalette(palette);
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  editor_->setReadOnly(!editable);
  if (!editable) resignFirstResponder();
}

// Start and end come in text order whichever way the selection was dragged, so the length is not
// negative.
TextRange TextView::selectedRange() const {
  const QTextCursor cursor = editor_->textCursor();
  return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

// In a text of 5 units, {3, 10} selects from 3 to 5, and {9, 2} becomes a caret at 5. The first
// setPosition drops the old anchor and the second keeps the new one.
void TextView::setSelectedRange(TextRange range) {
  const int size = static_cast<int>(editor_->toPlainText().size());
  const int start = std::clamp(range.location, 0, size);
  QTextCursor cursor = editor_->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(std::clamp(start + range.length, start, size), QTextCursor::KeepAnchor);
  editor_->setTextCursor(cursor);
}

// Scrolls by moving the cursor to the start of the range, then puts the kept cursor back with its
// anchor, so the selection survives. The range's length plays no part.
void TextView::scrollRangeToVisible(TextRange range) {
  QTextCursor cursor = editor_->textCursor();
  cursor.setPosition(std::clamp(range.location, 0, static_cast<int>(editor_->toPlainText().size())));
  const QTextCursor kept = editor_->textCursor();
  editor_->setTextCursor(cursor);
  editor_->ensureCursorVisible();
  editor_->setTextCursor(kept);
}

int TextView::lineCount() const {
  // An edit of several blocks (a paste) leaves their layout to the next paint; measuring lays them out now.
  QAbstractTextDocumentLayout* layout = editor_->document()->documentLayout();
  int lines = 0;
  for (QTextBlock block = editor_->document()->begin(); block.isValid(); block = block.next()) {
    layout->blockBoundingRect(block);
    // A paragraph wrapped over 3 lines and an empty one after it give 3 + 1 = 4; a block without a
    // layout also counts as one.
    lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  }
  return lines;
}

double TextView::lineHeight() const { return QFontMetricsF(font_.toQFont()).lineSpacing(); }

bool TextView::shouldChange(TextRange range, const QString& replacement) {
  return !delegate_ || delegate_->textViewShouldChangeTextInRange(*this, range, replacement.toStdString());
}

bool TextView::insertText(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (!editable_ || !shouldChange(selectedRange(), q)) return false;
  // This insertion passes neither the key filter nor insertFromMimeData, so the delegate is asked
  // just once, above.
  editor_->insertPlainText(q);
  return true;
}

bool TextView::deleteBackward() {
  const TextRange range = TextInput::backwardRange(editor_->toPlainText(), selectedRange());
  if (!editable_ || range.length == 0 || !shouldChange(range, {})) return false;
  setSelectedRange(range);
  editor_->textCursor().removeSelectedText();
  return true;
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (!TextInput::begin(*this, [this] { return !delegate_ || delegate_->textViewShouldBeginEditing(*this); })) {
    return false;
  }
  // A keyboard observer may have taken the input straight back; focusing now would begin editing all over again.
  if (!isFirstResponder()) return false;
  // The view is first responder by now, so the focusIn hook set off here does nothing. After a
  // click the editor has the focus already.
  if (!editor_->hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
  if (delegate_) delegate_->textViewDidBeginEditing(*this);
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  // A refusal keeps both the focus and the first responder, and the did-end call is not made.
  if (!TextInput::end(*this, [this] { return !delegate_ || delegate_->textViewShouldEndEditing(*this); })) return false;
  editor_->clearFocus();
  if (delegate_) delegate_->textViewDidEndEditing(*this);
  return true;
}

void TextView::touchesEnded(const Touch& touch) {
  if (bounds().contains(touch.locationInView(this))) becomeFirstResponder();
}

// Taking off the bounds' origin puts the editor at 0, 0 even when that origin is not zero.
void TextView::layoutSubviews() { editor_->setGeometry(bounds().toQt().translated(-bounds().x(), -bounds().y()).toRect()); }

}  // namespace ui
