/*
 * Carries a panel from being shown to its one answer. show() fits the cover to its host, has the
 * subclass build the box, fades it in and tells the observers. Button taps, cover taps and the
 * back key all end in dismissWithClickedButtonIndex, which informs the callback, then the
 * delegate, and disposes of the panel.
 */
#include "platform/AlertPanel.h"

#include <map>

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Window.h"

namespace ui {

namespace {
constexpr double kFadeDuration = 0.2;

std::map<int, AlertPanel::Observer>& observers() {
  static std::map<int, AlertPanel::Observer> all;
  return all;
}
}  // namespace

AlertPanel::AlertPanel(std::string title, std::string message)
    : title_(std::move(title)), message_(std::move(message)) {
  setBackgroundColor(Color(0, 0, 0, 0.4));
}

int AlertPanel::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  return numberOfButtons() - 1;
}

std::string AlertPanel::buttonTitleAtIndex(int index) const {
  return index >= 0 && index < numberOfButtons() ? buttons_[static_cast<std::size_t>(index)] : std::string();
}

int AlertPanel::addShowObserver(Observer observer) {
  static int next = 0;
  // Ids start at 1 and are not reused; the map's order makes observers run in the order they were
  // added.
  observers().emplace(++next, std::move(observer));
  return next;
}

void AlertPanel::removeShowObserver(int id) { observers().erase(id); }

void AlertPanel::showWithCompletion(Callback callback, View* host) {
  // Stored before showing, because an observer may answer inside show().
  callback_ = std::move(callback);
  show(host);
}

void AlertPanel::show(View* host) {
  if (shown_) {
    return;
  }
  shown_ = true;
  if (host == nullptr) {
    host = Window::panelWindow();
  }
  if (host != nullptr) {
    // The frame comes first, since buildBox lays out against the bounds it sets.
    setFrame(host->bounds());
    buildBox(bounds());
    host->addSubview(this);
    // Set outside the block, so the animation records 0 as its starting value and runs to 1.
    setAlpha(0);
    Animation::animateWithDuration(kFadeDuration, [this] { setAlpha(1); });
  }
  const auto watching = observers();  // an observer may answer at once and so end the panel
  for (const auto& [id, observer] : watching) {
    observer(*this);
  }
}

void AlertPanel::moveToHost(View* host) {
  // A host of the same size keeps the existing box; otherwise it is rebuilt, because its layout
  // depends on the cover's size.
  if (host->bounds().size != size() && box_ != nullptr) {
    box_->removeFromSuperview();
    box_->deleteLater();
    box_ = nullptr;
    setFrame(host->bounds());
    buildBox(bounds());
  }
  host->addSubview(this);
}

void AlertPanel::dismissWithClickedButtonIndex(int index, bool) {
  if (answered_) {
    return;
  }
  // Set before anyone is told, so a callback or delegate that dismisses the panel again returns at
  // the check above.
  answered_ = true;
  shown_ = false;
  if (callback_) {
    callback_(*this, index);
  }
  notifyDelegate(index);
  removeFromSuperview();
  setHidden(true);
  // Deferred because the caller may be a button's handler or an observer loop in show(), both
  // still using the panel.
  deleteLater();
}

View* AlertPanel::makeButton(int index, const Rect& frame, bool bold) {
  auto* button = new Button(frame);
  button->setTitle(buttonTitleAtIndex(index));
  button->setTitleColor(Color::fromRGB255(0, 122, 255));
  if (bold) {
    button->titleLabel()->setFont(Font::boldSystemFont(17));
  }
  button->setBackgroundColor(Color::white());
  // The index is captured by value, so a button answers correctly wherever the layout places it.
  button->addTarget(this, [this, index](Control&) { dismissWithClickedButtonIndex(index, true); }, TouchUpInside);
  return button;
}

void AlertPanel::closeForBack() {
  if (const int index = backIndex(); index >= 0) dismissWithClickedButtonIndex(index, true);
}

// The cover keeps every touch from the screen under it.
void AlertPanel::touchesBegan(const Touch&) {}
void AlertPanel::touchesMoved(const Touch&) {}
void AlertPanel::touchesCancelled(const Touch&) {}

void AlertPanel::touchesEnded(const Touch& touch) {
  const Point p = touch.locationInView(this);
  // Both the point and the box's frame are in the cover's coordinates. With a box 179 high at the
  // foot of a 480 high cover, a tap at y 200 answers and one at 310 does not.
  if (coverTapIndex() >= 0 && box_ != nullptr && !box_->frame().contains(p)) {
    dismissWithClickedButtonIndex(coverTapIndex(), true);
  }
}

}  // namespace ui
