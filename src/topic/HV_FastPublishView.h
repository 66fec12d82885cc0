#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/TSLLocationModel.h"
#include "platform/Image.h"
#include "platform/TextField.h"
#include "platform/View.h"

namespace ui {
class Button;
}

namespace hv {

class HV_FastPublishViewDelegate {
 public:
  virtual ~HV_FastPublishViewDelegate() = default;
  virtual void HV_FastPublishViewChangeHightWith(double) {}
  virtual void HV_FastPublishViewDoSendWithText(const std::string&, const std::vector<ui::Image>&,
                                                const std::optional<TSLLocationModel>&) {}
  virtual void HV_FastPublishViewRecordingEndWithFileUrl(const std::string&) {}
};

// The quick-reply bar at the foot of a screen: an input and a send button. It reports its height (50 while
// the input has the focus, 40 when idle) so its host can show or hide what covers it.
class HV_FastPublishView : public ui::View, private ui::TextFieldDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 50;

  HV_FastPublishView();
  void setDelegate(HV_FastPublishViewDelegate* delegate) { delegate_ = delegate; }
  // Places itself at the bottom of its host.
  void attachTo(ui::View* host);

  // Puts a text that comes back (a draft, a failed reply) into the input, in front of what it holds.
  void fastPublishViewResetText(const std::string& text);
  // Empties and collapses the bar.
  void fastPublishViewSendSucceed();
  void fastPublishBecomeFirstResponder();
  std::string text() const;
  ui::TextField* input() const { return input_; }
  ui::Button* sendButton() const { return send_; }

 private:
  void doSend();
  void textFieldDidBeginEditing(ui::TextField&) override;
  void textFieldDidEndEditing(ui::TextField&) override;
  bool textFieldShouldReturn(ui::TextField&) override;

  ui::TextField* input_;
  ui::Button* send_;
  HV_FastPublishViewDelegate* delegate_ = nullptr;
};

}  // namespace hv
