#pragma once
// The poll editor under the composer's content: two fixed options, up to eight added rows that can be
// deleted, the most choices a ballot may make and the days the poll runs. Its height is always 220 plus 30
// for each added row.
#include <optional>
#include <string>
#include <vector>

#include "composer/HVSendTopicHelper.h"
#include "platform/AlertView.h"
#include "platform/TextField.h"
#include "platform/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class FRUIs_VotingView;

class FRUIs_VotingViewDelegate {
 public:
  virtual ~FRUIs_VotingViewDelegate() = default;
  // A field took (true) or gave up (false) the keyboard; the number of added rows.
  virtual void tounchUpKeyBoard(bool /*taken*/, int /*num*/) {}
  // A row was added or deleted.
  virtual void changeHeight() {}
  // An added row began editing or was just added; its number as shown.
  virtual void textFieldLotaion(int /*number*/) {}
};

// One added option: its number (its tag plus 2), its text and a delete control that asks first.
class FRUIs_VotingSubView : public ui::View, public ui::TextFieldDelegate, public ui::AlertViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 30;

  FRUIs_VotingSubView(const ui::Rect& frame, int tag, FRUIs_VotingView* editor);

  const std::optional<std::string>& TextString() const { return textString_; }
  void reloadNumber();
  void deleteSelf();

  ui::TextField* textField() const { return textField_; }
  ui::Label* numberLabel() const { return numberLabel_; }
  ui::Button* deleteButton() const { return deleteButton_; }

  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;
  void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

 private:
  FRUIs_VotingView* editor_;
  ui::Label* numberLabel_;
  ui::TextField* textField_;
  ui::Button* deleteButton_;
  std::optional<std::string> textString_;
};

class FRUIs_VotingView : public ui::View, public ui::TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 220;
  static constexpr int kMaxRows = 8;

  explicit FRUIs_VotingView(const ui::Rect& frame);

  void setDelegate(FRUIs_VotingViewDelegate* delegate) { delegate_ = delegate; }

  // The add control's action.
  void AddFIle();
  // Closes the gap a deleted row leaves.
  void removeSubView(FRUIs_VotingSubView* row);
  void textFieldLocation(int number);
  void tounchUpKeyBoard(bool taken);

  const std::optional<std::string>& textStringOne() const { return textStringOne_; }
  const std::optional<std::string>& textStringTwo() const { return textStringTwo_; }
  const std::optional<std::string>& pollItemNum() const { return pollItemNum_; }
  const std::optional<std::string>& daysLimit() const { return daysLimit_; }
  int num() const { return num_; }
  // The added rows in their order on screen.
  std::vector<FRUIs_VotingSubView*> rows() const;

  // The poll as the send takes it: the filled options in order, the most choices (the option count when unset
  // or 0, never more than the options sent) and the days.
  HVPollInput pollOutput() const;
  // Whether an option was typed or a row added.
  bool hasEntries() const;
  // Puts a kept poll back: its options, choices and days.
  void restore(const HVPollInput& poll);

  ui::TextField* textOne() const { return textOne_; }
  ui::TextField* textTwo() const { return textTwo_; }
  ui::TextField* pollItemNumTextField() const { return pollItemNumTextField_; }
  ui::TextField* daysLimitTextField() const { return daysLimitTextField_; }
  ui::Button* AddButton() const { return AddButton_; }

  void textFieldDidBeginEditing(ui::TextField& field) override;
  bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                              const std::string& replacement) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  bool textFieldShouldReturn(ui::TextField& field) override;

 private:
  ui::TextField* optionField(double y, int number);
  ui::TextField* numberField(double y, const std::string& label);
  std::optional<std::string>* valueOf(const ui::TextField& field);
  void placeLowerPart();
  FRUIs_VotingSubView* addRow();

  FRUIs_VotingViewDelegate* delegate_ = nullptr;
  ui::TextField* textOne_ = nullptr;
  ui::TextField* textTwo_ = nullptr;
  ui::View* lowerPart_ = nullptr;  // the add control and the two numeric fields, below the options
  ui::Button* AddButton_ = nullptr;
  ui::TextField* pollItemNumTextField_ = nullptr;
  ui::TextField* daysLimitTextField_ = nullptr;
  std::optional<std::string> textStringOne_, textStringTwo_, pollItemNum_, daysLimit_;
  int num_ = 0;
};

}  // namespace hv
