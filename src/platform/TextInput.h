#pragma once
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;

namespace ui {

class View;

// A range of text in UTF-16 units, as the delegates of text inputs count.
struct TextRange {
  int location = 0;
  int length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// What text fields and text views share: becoming and resigning first responder with the soft keyboard, and
// an event filter on the Qt editor that asks before every edit from keys, pasting or an input method.
class TextInput : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    std::function<TextRange()> selection;
    std::function<QString()> text;
    std::function<bool(TextRange range, const QString& replacement)> shouldChange;
    std::function<void()> returnKey;  // single-line inputs: Return never reaches the editor
    std::function<void()> focusIn;    // the editor got focus from a click
    bool editorAsksOnPaste = false;   // the editor asks before its own insertions: the paste keys are left to it
  };
  TextInput(QObject* editor, Hooks hooks);

  // The keyboard rises on begin and falls on end unless focus is moving straight to another text input.
  static bool begin(View& input, const std::function<bool()>& shouldBegin);
  static bool end(View& input, const std::function<bool()>& shouldEnd);
  // The range a backward delete removes: the selection, or the character (whole surrogate pair) before it.
  static TextRange backwardRange(const QString& text, TextRange selection);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool filterKey(QKeyEvent* key);
  Hooks hooks_;
};

}  // namespace ui
