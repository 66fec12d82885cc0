#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/View.h"

namespace ui {

class Label;

// What alerts and action sheets share: a title and message, buttons by index with a cancel index, a tag,
// an answer by delegate or by callback, and a dimmed cover over the window that takes every touch while shown.
// A panel is made with new and deletes itself once answered.
class AlertPanel : public View {
  Q_OBJECT

 public:
  using Callback = std::function<void(AlertPanel&, int buttonIndex)>;
  using Observer = std::function<void(AlertPanel&)>;

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  int cancelButtonIndex() const { return cancelIndex_; }
  void setCancelButtonIndex(int index) { cancelIndex_ = index; }
  bool isVisible() const { return shown_; }
  // The panel's drawn box inside its cover; none before it is shown.
  View* box() const { return box_; }

  // Shows over the key window (or in `host`); with no window it is only announced to the observers.
  void show(View* host = nullptr);
  void showWithCompletion(Callback callback, View* host = nullptr);
  // An open panel goes on in `host`, laid out for its size (its window is leaving the screen).
  void moveToHost(View* host);
  // Answers as if the button were tapped: the delegate or callback hears the index, then the panel goes.
  void dismissWithClickedButtonIndex(int index, bool animated);

  // The back key answers the panel's way out; a panel without one stays, and the screen under it stays too.
  bool isOpenFrontLayer() const override { return shown_ && !answered_; }
  void closeForBack() override;

  // Every panel shown is announced here first (tests record and answer them).
  static int addShowObserver(Observer observer);
  static void removeShowObserver(int id);

 protected:
  AlertPanel(std::string title, std::string message);
  // Builds the panel's box inside the cover, which already fills `area`.
  virtual void buildBox(const Rect& area) = 0;
  virtual void notifyDelegate(int index) = 0;
  // The index a tap on the cover outside the box answers; -1 ignores such taps.
  virtual int coverTapIndex() const { return -1; }
  // The index the back key answers; -1 when every answer acts and only a tap may choose.
  virtual int backIndex() const { return coverTapIndex(); }
  View* makeButton(int index, const Rect& frame, bool bold);
  void touchesBegan(const Touch& touch) override;
  void touchesMoved(const Touch& touch) override;
  void touchesEnded(const Touch& touch) override;
  void touchesCancelled(const Touch& touch) override;

  std::vector<std::string> buttons_;
  int cancelIndex_ = -1;
  View* box_ = nullptr;

 private:
  std::string title_;
  std::string message_;
  Callback callback_;
  bool shown_ = false;
  bool answered_ = false;
};

}  // namespace ui
