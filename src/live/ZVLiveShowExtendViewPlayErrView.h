#pragma once
// The veil over the stream with an icon and a line: the anchor's network is down, or the live has ended. Touches
// pass through it until the ended state, when a tap on the icon leaves the watch screen.
#include <functional>

#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

namespace hv {

class ZVLiveShowExtendViewPlayErrView : public ui::View {
 public:
  explicit ZVLiveShowExtendViewPlayErrView(const ui::Rect& frame);

  void setErrInfoStateCloseAndBlock(std::function<void(int)> block);
  void setErrInfoStateHimNetErr();
  void setErrInfoStateDidEnd();
  void buttonCall();

  ui::ImageView* errIcon() const { return errIcon_; }
  ui::Label* inforLabel() const { return inforLabel_; }
  ui::Button* iconButton() const { return iconButton_; }

 private:
  void show(const char* icon, const char* text);

  ui::ImageView* errIcon_;
  ui::Button* iconButton_;
  ui::Label* inforLabel_;
  std::function<void(int)> closeBlock_;
};

}  // namespace hv
