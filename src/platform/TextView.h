#pragma once
#include <string>

#include "platform/Font.h"
#include "platform/TextField.h"
#include "platform/View.h"

class QPlainTextEdit;

namespace ui {

class TextView;

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidEndEditing(TextView&) {}
  virtual bool textViewShouldChangeTextInRange(TextView&, TextRange, const std::string&) { return true; }
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidChangeSelection(TextView&) {}
};

// Several lines of editable text on a Qt plain-text editor that scrolls by itself. Return inserts "\n"
// after asking the delegate, like any other edit; so do the editor's own pastes and drops.
class TextView : public View {
  Q_OBJECT

 public:
  explicit TextView(const Rect& frame = {});
  ~TextView() override;

  std::string text() const;
  void setText(const std::string& text);  // programmatic: the delegate is not asked
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  void setTextColor(const Color& color);
  bool isEditable() const { return editable_; }
  void setEditable(bool editable);
  ReturnKeyType returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
  TextViewDelegate* delegate() const { return delegate_; }
  void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
  TextRange selectedRange() const;
  void setSelectedRange(TextRange range);
  void scrollRangeToVisible(TextRange range);
  // The lines the text takes at the current width and the height of one (what a growing input bar sizes itself by).
  int lineCount() const;
  double lineHeight() const;

  bool insertText(const std::string& text);
  bool deleteBackward();

  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void touchesEnded(const Touch& touch) override;
  std::string displayedText() const override { return text(); }
  QPlainTextEdit* editor() const { return editor_; }

 protected:
  void layoutSubviews() override;

 private:
  bool shouldChange(TextRange range, const QString& replacement);

  QPlainTextEdit* editor_;
  TextViewDelegate* delegate_ = nullptr;
  Font font_ = Font::systemFont(12);
  bool editable_ = true;
  ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
};

}  // namespace ui
