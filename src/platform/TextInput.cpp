/*
 * Stands between Qt events and an editor: eventFilter sees key presses, input method text and
 * focus first and consults the owner through its hooks. Returning true swallows the event, and
 * false lets the editor act on it. The static begin and end carry out the first responder change
 * and share one flag, which tells end that another input is taking over.
 */
#include "platform/TextInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include "platform/Keyboard.h"
#include "platform/View.h"

namespace ui {

namespace {
// True while begin runs View::becomeFirstResponder. An input that resigns in that time leaves the
// keyboard up, since begin is about to show it for the next one.
bool switchingInputs = false;

bool isTyped(const QString& text) {
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c.isSpace(); }) &&
         text != "\r" && text != "\n";
}
}  // namespace

TextInput::TextInput(QObject* editor, Hooks hooks) : QObject(editor), hooks_(std::move(hooks)) {
  editor->installEventFilter(this);
  // Focus comes from a tap or a call only: the toolkit's own focus moves (a window activated, the focused field
  // hidden, Tab) would otherwise make a field no one touched the first responder and raise the keyboard.
  if (auto* widget = qobject_cast<QWidget*>(editor)) widget->setFocusPolicy(Qt::ClickFocus);
}

bool TextInput::begin(View& input, const std::function<bool()>& shouldBegin) {
  if (input.isFirstResponder()) return true;
  if (!shouldBegin()) return false;
  switchingInputs = true;
  const bool became = input.View::becomeFirstResponder();
  switchingInputs = false;
  if (became) Keyboard::shared().show();
  return became;
}

bool TextInput::end(View& input, const std::function<bool()>& shouldEnd) {
  if (!input.isFirstResponder()) return true;
  if (!input.isResignForced() && !shouldEnd()) return false;
  input.View::resignFirstResponder();
  if (!switchingInputs) Keyboard::shared().hide();
  return true;
}

// With a letter and an emoji the size is 3, and a caret at 3 stands behind a surrogate pair, so
// the result is {1, 2}; behind a plain letter at 3 it would be {2, 1}. A caret at 0 gives back its
// empty range.
TextRange TextInput::backwardRange(const QString& text, TextRange selection) {
  if (selection.length > 0 || selection.location <= 0) return selection;
  const int at = std::min(selection.location, static_cast<int>(text.size()));
  const int length = at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? 2 : 1;
  return {at - length, length};
}

bool TextInput::filterKey(QKeyEvent* key) {
  const TextRange selection = hooks_.selection();
  const QString text = hooks_.text();
  // Must come before the newline case further down, which serves editors without a returnKey hook.
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && hooks_.returnKey) {
    hooks_.returnKey();
    return true;
  }
  if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) return true;
  if (key->matches(QKeySequence::Paste)) {
    return !hooks_.editorAsksOnPaste && !hooks_.shouldChange(selection, QGuiApplication::clipboard()->text());
  }
  // Cutting an empty selection changes nothing, so it goes through without asking.
  if (key->matches(QKeySequence::Cut)) return selection.length > 0 && !hooks_.shouldChange(selection, {});
  if (key->key() == Qt::Key_Backspace) {
    const TextRange range = backwardRange(text, selection);
    return range.length > 0 && !hooks_.shouldChange(range, {});
  }
  if (key->key() == Qt::Key_Delete) {
    const TextRange range = selection.length > 0 ? selection : TextRange{selection.location, 1};
    return range.location < text.size() && !hooks_.shouldChange(range, {});
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return !hooks_.shouldChange(selection, "\n");
  if (isTyped(key->text())) return !hooks_.shouldChange(selection, key->text());
  return false;
}

bool TextInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return filterKey(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: {
      auto* im = static_cast<QInputMethodEvent*>(event);
      if (im->commitString().isEmpty() || hooks_.shouldChange(hooks_.selection(), im->commitString())) return false;
      QInputMethodEvent cleared;  // refused: drop the composition without inserting it
      // The cleared event passes through this filter again, but having no commit string it goes on
      // to the editor.
      QCoreApplication::sendEvent(watched, &cleared);
      return true;
    }
    case QEvent::FocusIn:
      if (hooks_.focusIn) hooks_.focusIn();
      return false;
    default:
      return false;
  }
}

}  // namespace ui
