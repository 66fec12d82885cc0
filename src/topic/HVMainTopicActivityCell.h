#pragma once
#include <memory>
#include <optional>
#include <string>

#include "api/HVMainTopicActivityInfo.h"
#include "platform/TableViewCell.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

// An event members sign up for: its summary, one button whose kind the site chooses, and the sign-up list's
// title and summary. Apply and cancel open the site's sign-up page with the member's session.
class HVMainTopicActivityCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  enum Kind { Apply = 101, Cancel = 102, None = 103, Login = 104, Tips = 105 };
  struct Layout {
    double height;
    ui::Rect summary, button, subTitle, subSummary;
  };
  static Layout layoutFor(const HVMainTopicActivityInfo& activity);
  static double getMainTopicActivityCellHight(const HVMainTopicActivityInfo& activity) {
    return layoutFor(activity).height;
  }
  // The sign-up page for an act ("apply" or "cancel"); nothing unless the page is on the site's own origin.
  static std::optional<std::string> signUpAddress(const std::string& topicId, const std::string& act);

  explicit HVMainTopicActivityCell(const std::string& reuseIdentifier);
  void setActivityCellWithItem(std::shared_ptr<HVMainTopicActivityInfo> activity);
  ui::Button* button() const { return button_; }

 private:
  void doApply();

  ui::Label* summaryLab_;
  ui::Button* button_;
  ui::Label* subTitle_;
  ui::Label* subSummary_;
  std::shared_ptr<HVMainTopicActivityInfo> actInfo_;
};

}  // namespace hv
