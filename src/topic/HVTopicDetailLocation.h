#pragma once
#include <string>

#include "platform/View.h"

namespace ui {
class Label;
}

namespace hv {

// The location line of a post: a pin and one line of text.
class HVTopicDetailLocation : public ui::View {
  Q_OBJECT

 public:
  explicit HVTopicDetailLocation(const ui::Rect& frame);
  void resetShowLocationWith(const std::string& text);
  ui::Label* locationLabel() const { return locationLabel_; }

 private:
  ui::Label* locationLabel_;
};

}  // namespace hv
