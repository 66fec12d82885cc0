#pragma once
// The band at the top of the watch screen: the anchor's avatar and name, the live's title, and its place at the
// right edge.
#include <functional>
#include <string>

#include "live/ZVSmallIconLabel.h"
#include "platform/Button.h"
#include "platform/Label.h"

namespace hv {

class ZVLiveShowVideoInfoViewStyle2 : public ui::View {
 public:
  explicit ZVLiveShowVideoInfoViewStyle2(const ui::Rect& frame);

  void setLocation(const std::string& location, const std::string& userName, const std::string& title,
                   const std::string& userIcon, const std::string& userCount);
  // Shows the place at the right edge; the count itself is not shown.
  void setPeopleCount(const std::string& count);
  void setUserIconButtonCallBlock(std::function<void()> block) { userIconBlock_ = std::move(block); }
  void userIconButtonClick();

  ui::Button* userIconButton() const { return userIconButton_; }
  ui::Label* userNameLabel() const { return userNameLabel_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ZVSmallIconLabel* peopleLabel() const { return peopleLabel_; }
  const std::string& location() const { return location_; }

 private:
  ui::Label* getLabelWithFrame(const ui::Rect& frame) const;

  ui::Button* userIconButton_;
  ui::Label* userNameLabel_;
  ui::Label* titleLabel_;
  ZVSmallIconLabel* peopleLabel_;
  std::string location_;
  std::function<void()> userIconBlock_;
};

}  // namespace hv
