#pragma once
// The classified form of a topic kind: it asks the site for the kind's fields, stacks one 60-point entry per
// field, checks them before a send and gives their values as one JSON object of texts. Until its fields have
// come it blocks sending; a failed load says so and offers a retry. Its choice popups and date panel open over
// the composer and go with the form.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composer/classified/FRUIs_ClassifiedTopicPublisherView.h"
#include "composer/classified/MultipleChoiceView.h"
#include "core/HVOwner.h"
#include "platform/View.h"

namespace ui {
class Button;
class DatePicker;
class Label;
class ViewController;
}  // namespace ui

namespace hv {

class ClassifiedInfoViewDelegate {
 public:
  virtual ~ClassifiedInfoViewDelegate() = default;
  virtual void classifiedInfoViewHeightChanged(double /*oldHeight*/, double /*newHeight*/) {}
};

class ClassifiedInfoView : public ui::View, public FRUIs_ClassifiedPublisherViewDelegate {
  Q_OBJECT

 public:
  static constexpr int kEntryTag = 40000;
  static constexpr int kPopupTagOffset = 100;
  static constexpr int kDatePanelTag = 20001;
  enum class State { Loading, Failed, Loaded };

  ClassifiedInfoView(const ui::Rect& frame, ui::ViewController* taget);
  ~ClassifiedInfoView() override;

  void setDelegate(ClassifiedInfoViewDelegate* delegate) { delegate_ = delegate; }
  // Asks for the kind's fields on the shared queue.
  void loadDataWithClassTopId(const std::string& sortId, const std::string& boardId);
  // False, after an alert, while the fields are not in or when one breaks a rule.
  bool checkIsOk();
  // The values as JSON of texts by field name; nothing without fields.
  std::optional<std::string> getClassifiedDictonaryData() const;
  // A reopened draft's values, shown by the entries of the same names once the fields are in.
  void restoreValues(const std::optional<std::string>& values);
  // What a draft keeps: the values the entries hold, or while the fields are not in, the reopened draft's.
  std::optional<std::string> valuesToKeep() const;

  State state() const { return state_; }
  std::vector<FRUIs_ClassifiedTopicPublisherView*> entries() const;
  ui::Button* retryButton() const { return retryButton_; }
  MultipleChoiceView* popupOf(const FRUIs_ClassifiedTopicPublisherView& entry) const;
  ui::View* datePanel() const { return datePanel_; }
  ui::DatePicker* datePicker() const { return datePicker_; }
  ui::Button* doneButton() const { return doneButton_; }

  void doSelectOptionWithClassified(FRUIs_ClassifiedTopicPublisherView& entry) override;
  void doCloseKeyBoardInTableView() override;
  void openDatePanel(FRUIs_ClassifiedTopicPublisherView& entry) override;
  void closeDatePanel() override;

 private:
  void load();
  void loaded(const std::shared_ptr<class HVClassificationModel>& model);
  void showFailure();
  void setFormHeight(double height);
  void showRestoredValues();
  void clearRows();
  std::optional<std::string> failedRule() const;
  ui::View* hostView() const;

  ui::ViewController* taget_;
  ClassifiedInfoViewDelegate* delegate_ = nullptr;
  std::string sortId_, boardId_;
  State state_ = State::Loading;
  std::optional<std::string> restoring_;
  ui::Button* retryButton_ = nullptr;
  std::vector<QPointer<MultipleChoiceView>> popups_;
  QPointer<ui::View> datePanel_;
  ui::DatePicker* datePicker_ = nullptr;
  ui::Button* doneButton_ = nullptr;
  QPointer<FRUIs_ClassifiedTopicPublisherView> dateEntry_;
  HVOwner owner_;
};

}  // namespace hv
