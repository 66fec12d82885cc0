/*
 * Puts a control's rules around a QLineEdit, which holds the text itself. Key, paste and input
 * method events arrive through the TextInput hooks, while insertText and deleteBackward call
 * shouldChange themselves before they touch the editor. Either way the editor's textChanged signal
 * then refreshes the clear button and sends EditingChanged. becomeFirstResponder and
 * resignFirstResponder keep responder state, Qt focus and delegate calls in step.
 */
#include "platform/TextField.h"

#include <QLineEdit>
#include <QPainterPath>

#include "platform/Button.h"
#include "platform/Keyboard.h"

namespace ui {

namespace {

constexpr double kClearSize = 19;

Image clearMark() {
  constexpr int kPixels = 38;
  QImage pixels(kPixels, kPixels, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::transparent);
  QPainter p(&pixels);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(178, 178, 178));
  p.drawEllipse(QRectF(0, 0, kPixels, kPixels));
  p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(12, 12), QPointF(26, 26));
  p.drawLine(QPointF(26, 12), QPointF(12, 26));
  p.end();
  return Image(pixels, 2);
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::Left: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace

TextField::TextField(const Rect& frame) : Control(frame), editor_(new QLineEdit(this)), clearButton_(new Button) {
  editor_->setFrame(false);
  editor_->setAttribute(Qt::WA_TranslucentBackground);
  // A small bullet for hidden text, not the CJK font's full-width circle.
  editor_->setStyleSheet(
      "QLineEdit { background: transparent; border: none; padding: 0; lineedit-password-character: 8226; }");
  applyPalette();
  clearButton_->setImage(clearMark());
  clearButton_->addAction([this](Control&) { clearTapped(); }, TouchUpInside);
  addSubview(clearButton_);
  // The filter has editor_ as its QObject parent and is deleted with it, so no pointer is kept.
  // editorAsksOnPaste stays false, so the filter itself asks about the paste keys.
  new TextInput(editor_, {
      [this] { return selectedRange(); },
      [this] { return editor_->text(); },
      [this](TextRange range, const QString& replacement) { return shouldChange(range, replacement); },
      [this] { pressReturn(); },
      [this] {
        // A click has already focused the editor, so the focus is given back when editing may not
        // begin.
        if (!isFirstResponder() && !becomeFirstResponder()) editor_->clearFocus();
      },
  });
  connect(editor_, &QLineEdit::textChanged, this, [this] {
    updateClearButton();
    sendActionsForControlEvents(EditingChanged);
  });
  updateClearButton();
}

TextField::~TextField() {
  // The destructor does not go through resignFirstResponder, so a field destroyed while editing
  // lowers the keyboard here.
  if (isFirstResponder()) Keyboard::shared().hide();
}

std::string TextField::text() const { return editor_->text().toStdString(); }

void TextField::setText(const std::string& text) { editor_->setText(QString::fromStdString(text)); }

std::string TextField::placeholder() const { return editor_->placeholderText().toStdString(); }

void TextField::setPlaceholder(const std::string& placeholder) {
  editor_->setPlaceholderText(QString::fromStdString(placeholder));
}

void TextField::setFont(const Font& font) {
  font_ = font;
  applyFont();
}

// Starts again from font_ each time, so the bullet family put in front for hidden text is gone
// once secure entry is off.
void TextField::applyFont() {
  QFont font = font_.toQFont();
  // Hidden text shows half-width bullets, not the CJK font's full-width ones.
  if (isSecureTextEntry()) font.setFamilies(QStringList{"DejaVu Sans"} + font.families());
  editor_->setFont(font);
}

void TextField::setTextColor(const Color& color) {
  textColor_ = color;
  applyPalette();
}

void TextField::applyPalette() {
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Text, textColor_.toQColor());
  palette.setColor(QPalette::PlaceholderText, QColor(199, 199, 205));
  editor_->setPalette(palette);
  applyFont();
}

void TextField::setTextAlignment(TextAlignment alignment) { editor_->setAlignment(qtAlignment(alignment)); }

void TextField::setSecureTextEntry(bool secure) {
  // The echo mode is the only record of secure entry and applyFont reads it, so it must be set
  // first.
  editor_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
  applyFont();
}

bool TextField::isSecureTextEntry() const { return editor_->echoMode() == QLineEdit::Password; }

void TextField::setBorderStyle(BorderStyle style) {
  border_ = style;
  setNeedsLayout();
  update();
}

void TextField::setClearButtonMode(ClearButtonMode mode) {
  clearMode_ = mode;
  updateClearButton();
}

TextRange TextField::selectedRange() const {
  // Without a selection QLineEdit gives -1 as the start, so the caret is returned as an empty
  // range instead.
  if (editor_->hasSelectedText()) return {editor_->selectionStart(), static_cast<int>(editor_->selectedText().size())};
  return {editor_->cursorPosition(), 0};
}

bool TextField::shouldChange(TextRange range, const QString& replacement) {
  return !delegate_ || delegate_->textFieldShouldChangeCharactersInRange(*this, range, replacement.toStdString());
}

bool TextField::insertText(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (!isEnabled() || !shouldChange(selectedRange(), q)) return false;
  editor_->insert(q);
  return true;
}

// Selects the range first, so that del removes exactly what the delegate was asked about. At the
// start of the text the range is empty and the delegate is not asked.
bool TextField::deleteBackward() {
  const TextRange range = TextInput::backwardRange(editor_->text(), selectedRange());
  if (!isEnabled() || range.length == 0 || !shouldChange(range, {})) return false;
  editor_->setSelection(range.location, range.length);
  editor_->del();
  return true;
}

void TextField::pressReturn() {
  if (!delegate_ || delegate_->textFieldShouldReturn(*this)) sendActionsForControlEvents(EditingDidEndOnExit);
}

// Asks textFieldShouldClear alone, not shouldChange. Clearing then fires textChanged, which hides
// the button.
void TextField::clearTapped() {
  if (delegate_ && !delegate_->textFieldShouldClear(*this)) return;
  editor_->clear();
}

// The order matters: begin asks the delegate, makes this the first responder and raises the
// keyboard, and only then is the editor focused. The focusIn hook set off by that finds editing
// under way and does not start it again.
bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (!TextInput::begin(*this, [this] { return !delegate_ || delegate_->textFieldShouldBeginEditing(*this); })) {
    return false;
  }
  // A keyboard observer may have taken the input straight back; focusing now would begin editing all over again.
  if (!isFirstResponder()) return false;
  if (!editor_->hasFocus()) editor_->setFocus(Qt::OtherFocusReason);
  updateClearButton();
  if (delegate_) delegate_->textFieldDidBeginEditing(*this);
  sendActionsForControlEvents(EditingDidBegin);
  return true;
}

// A refusal by the delegate returns false and leaves the field editing; a forced resign skips the
// question.
bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!TextInput::end(*this, [this] { return !delegate_ || delegate_->textFieldShouldEndEditing(*this); })) return false;
  editor_->clearFocus();
  updateClearButton();
  if (delegate_) delegate_->textFieldDidEndEditing(*this);
  sendActionsForControlEvents(EditingDidEnd);
  return true;
}

void TextField::touchesEnded(const Touch& touch) {
  // Worked out before the base class handles the touch, since that may end the tracking.
  const bool inside = isTracking() && bounds().contains(touch.locationInView(this));
  Control::touchesEnded(touch);
  if (inside) becomeFirstResponder();
}

std::string TextField::displayedText() const { return isSecureTextEntry() ? std::string() : text(); }

void TextField::updateClearButton() {
  const bool editing = isFirstResponder();
  const bool shown = !editor_->text().isEmpty() &&
                     (clearMode_ == ClearButtonMode::Always || (clearMode_ == ClearButtonMode::WhileEditing && editing) ||
                      (clearMode_ == ClearButtonMode::UnlessEditing && !editing));
  // True when the button is hidden but wanted, or visible but not. Only then is layout redone, as
  // the text's width depends on the button.
  if (clearButton_->isHidden() == shown) {
    clearButton_->setHidden(!shown);
    setNeedsLayout();
  }
}

void TextField::stateDidChange() {
  editor_->setEnabled(isEnabled());
  Control::stateDidChange();
}

// At a width of 200 with a border and the clear button shown, the button is 19 + 8 = 27 wide and
// starts at 200 - 7 - 19 - 4 = 170. The text starts at 7 and gets 200 - 14 - 27 = 159, so it ends
// at 166, short of the button. The max stops a very narrow field from getting a negative width.
void TextField::layoutSubviews() {
  const double inset = border_ == BorderStyle::None ? 0 : 7;
  const double clearWidth = clearButton_->isHidden() ? 0 : kClearSize + 8;
  const Rect b = bounds();
  clearButton_->setFrame({b.maxX() - inset - kClearSize - 4, b.midY() - kClearSize / 2 - 4, kClearSize + 8, kClearSize + 8});
  const Rect text{b.x() + inset, b.y(), std::max(0.0, b.width() - 2 * inset - clearWidth), b.height()};
  editor_->setGeometry(text.toQt().toRect());
}

void TextField::drawRect(QPainter& painter, const Rect& rect) {
  if (border_ == BorderStyle::None) return;
  // A pen 1 wide is centred on its path, so moving in by half keeps the whole stroke within rect.
  const QRectF r = rect.toQt().adjusted(0.5, 0.5, -0.5, -0.5);
  if (border_ == BorderStyle::RoundedRect) {
    QPainterPath path;
    path.addRoundedRect(r, 5, 5);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(QColor(204, 204, 204), 1));
    painter.drawPath(path);
  } else {
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(r);
  }
}

}  // namespace ui
