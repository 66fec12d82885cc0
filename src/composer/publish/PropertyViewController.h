#pragma once
// The visibility page: one check box for each way of showing a post the board allows (hidden, anonymous,
// author only), for a new topic or a reply. Leaving it hands the checked flags and a summary back.
#include <optional>
#include <string>
#include <vector>

#include "platform/ScrollView.h"
#include "platform/ViewController.h"

namespace ui {
class Button;
}

namespace hv {

class HVTopNavigationView;

struct FRBoxChoiceItem {
  std::string name;
  std::string ID;  // "1" hidden, "2" anonymous, "3" author only
};

// The check-box list: a row of 40 points per option.
class FRBoxChoiceView : public ui::View {
  Q_OBJECT

 public:
  FRBoxChoiceView();
  void loadBoxChoiceViewWithItems(const std::vector<FRBoxChoiceItem>& items);
  ui::ScrollView* scroView() const { return scroView_; }
  // The check buttons, in row order.
  std::vector<ui::Button*> checkButtons() const;

 private:
  ui::ScrollView* scroView_;
  std::vector<ui::View*> rows_;
};

class PropertyViewControllerDelegate {
 public:
  virtual ~PropertyViewControllerDelegate() = default;
  // Each flag "1" when checked, none when not; the summary is a blank before each checked name.
  virtual void propertyViewSelectedTopicHidden(const std::optional<std::string>& /*hidden*/,
                                               const std::optional<std::string>& /*anonymous*/,
                                               const std::optional<std::string>& /*onlyAuthor*/,
                                               const std::string& /*infor*/) {}
};

class PropertyViewController : public ui::ViewController {
 public:
  struct Flags {
    std::optional<std::string> hidden, anonymous, onlyAuthor;
  };

  PropertyViewController(std::optional<std::string> boardId, std::optional<std::string> topicId);
  void setDelegate(PropertyViewControllerDelegate* delegate) { delegate_ = delegate; }
  // Checks the boxes of flags already chosen, so reopening the page shows them.
  void setCheckedFlags(Flags flags) { checked_ = std::move(flags); }

  void viewDidLoad() override;
  void GoBack();
  FRBoxChoiceView* boxChoiceView() const { return boxChoiceView_; }
  std::vector<FRBoxChoiceItem> getPropety() const;
  // The summary text of these flags, as the page builds it.
  static std::string summaryOf(const Flags& flags);

 private:
  void selectFinish();

  std::optional<std::string> boardId_, topicId_;
  PropertyViewControllerDelegate* delegate_ = nullptr;
  Flags checked_;
  FRBoxChoiceView* boxChoiceView_ = nullptr;
};

}  // namespace hv
