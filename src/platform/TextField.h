/*
 * Describes a text control built on a QLineEdit, with a delegate that can refuse its edits and
 * hears when editing starts and ends. Text, selection and echo mode live in the editor, while the
 * field's own members hold fonts, colours and mode choices. Editing and being first responder are
 * one state, so there is no separate flag to keep in step.
 */
#pragma once
#include <string>

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/TextInput.h"
#include "platform/TextLayout.h"

class QLineEdit;

namespace ui {

class TextField;
class Button;

// Optional calls with the phone platform's defaults; the field does not own its delegate.
class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  // Asked before the field becomes first responder; false stops it before the keyboard is raised.
  virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
  virtual void textFieldDidBeginEditing(TextField&) {}
  // Not asked when the resign is forced.
  virtual bool textFieldShouldEndEditing(TextField&) { return true; }
  virtual void textFieldDidEndEditing(TextField&) {}
  // The range counts UTF-16 units of the text before the edit, while the replacement is UTF-8. A
  // deletion has an empty replacement.
  virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange, const std::string&) { return true; }
  virtual bool textFieldShouldClear(TextField&) { return true; }
  // True sends EditingDidEndOnExit; no newline is inserted either way.
  virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class BorderStyle { None, Line, RoundedRect };
// Empty text hides the button in every mode, Always included.
enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };
enum class KeyboardType { Default, NumberPad, PhonePad, EmailAddress, ASCIICapable };
enum class ReturnKeyType { Default, Done, Search, Send, Go, Next };

// One line of editable text on a Qt line edit. Every edit from keys, pasting, an input method or the
// simulated keyboard (insertText, deleteBackward) is first put to the delegate.
class TextField : public Control {
  Q_OBJECT

 public:
  explicit TextField(const Rect& frame = {});
  ~TextField() override;

  std::string text() const;
  void setText(const std::string& text);  // programmatic: the delegate is not asked
  std::string placeholder() const;
  void setPlaceholder(const std::string& placeholder);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  void setTextAlignment(TextAlignment alignment);
  void setSecureTextEntry(bool secure);
  bool isSecureTextEntry() const;
  BorderStyle borderStyle() const { return border_; }
  void setBorderStyle(BorderStyle style);
  ClearButtonMode clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(ClearButtonMode mode);
  KeyboardType keyboardType() const { return keyboardType_; }
  void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  TextFieldDelegate* delegate() const { return delegate_; }
  // Kept as a bare pointer, so the delegate must outlive the field or be set to null first.
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
  TextRange selectedRange() const;
  bool isEditing() const { return isFirstResponder(); }
  Button* clearButton() const { return clearButton_; }

  // The simulated keyboard's keys; each answers whether the edit was made.
  bool insertText(const std::string& text);
  bool deleteBackward();
  void pressReturn();

  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void touchesEnded(const Touch& touch) override;
  std::string displayedText() const override;
  // Calls that change the text through this pointer are not put to the delegate, as with setText.
  QLineEdit* editor() const { return editor_; }

 protected:
  void layoutSubviews() override;
  void drawRect(QPainter& painter, const Rect& rect) override;
  void stateDidChange() override;

 private:
  bool shouldChange(TextRange range, const QString& replacement);
  void clearTapped();
  void updateClearButton();
  void applyPalette();
  void applyFont();

  // Created as a Qt child of the field, which deletes it.
  QLineEdit* editor_;
  Button* clearButton_;
  TextFieldDelegate* delegate_ = nullptr;
  // The font as set; the editor's may have a bullet family in front.
  Font font_ = Font::systemFont(17);
  Color textColor_ = Color::black();
  BorderStyle border_ = BorderStyle::None;
  ClearButtonMode clearMode_ = ClearButtonMode::Never;
  KeyboardType keyboardType_ = KeyboardType::Default;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

}  // namespace ui
