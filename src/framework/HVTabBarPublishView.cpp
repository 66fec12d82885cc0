/*
 * Shows a pop-up menu of publish buttons that fly up from the bottom edge and drop back. The
 * constructor makes the buttons, either from the tab item's components or from a built-in table,
 * and records where each belongs. disMissSelf opens or closes the menu by the selected state of
 * disappearBtn_, which is the one record of whether it is open. A tapped button swells and fades,
 * then the menu hides and clickWithButton opens the screen for its tag. The delayed steps are all
 * registered with this view as target, so they can be cancelled together.
 */
#include "framework/HVTabBarPublishView.h"

#include <QPointer>
#include <cmath>

#include "core/HVGlobal.h"
#include "core/HVResources.h"
#include "core/HVUserData.h"
#include "framework/HVComponentViewHelper.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"
#include "platform/Animation.h"
#include "platform/BlurView.h"
#include "platform/Button.h"
#include "platform/DelayedCall.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/SystemSound.h"

namespace hv {

namespace {

struct BuiltinButton {
  const char* titleKey;
  const char* image;
  int tag;
};

// The order is the order on screen, and the constructor takes the first four or all five. The
// sign-in button must stay last, since it is the one left out.
constexpr BuiltinButton kBuiltin[] = {
    {"fastpost_button_image", "fr_forum_ico28", HVTabBarPublishView::kTagImage},
    {"fastpost_button_camera", "fr_forum_ico29", HVTabBarPublishView::kTagCamera},
    {"fastpost_button_text", "fr_forum_ico27", HVTabBarPublishView::kTagText},
    {"fastpost_button_audio", "fr_forum_ico45", HVTabBarPublishView::kTagAudio},
    {"fastpost_button_sign", "fr_forum_ico30", HVTabBarPublishView::kTagSign},
};

// One click sound for the whole process, made with the first menu.
ui::SystemSound& clickSound() {
  // Built on the first call and shared after that. The constructor calls this once so the file is
  // prepared before the first tap.
  static ui::SystemSound sound(HVResources::pathOf("paly.wav").string());
  return sound;
}

bool isRemoteIcon(const std::string& image) { return image.rfind("http://", 0) == 0 || image.rfind("https://", 0) == 0; }

// Comparing an empty optional with a string gives false, so a component without a type is not a
// quick publish.
bool isQuickPublish(const std::optional<std::string>& type) {
  return type == "fastcamera" || type == "fasttext" || type == "fastaudio" || type == "fastimage";
}

}  // namespace

HVTabBarPublishView::HVTabBarPublishView(const ui::Rect& frame, const HVBottomNavigationItem* item, ui::View* host)
    : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  blurView_ = new ui::BlurView(bounds());
  addSubview(blurView_);
  // The full-size button lies above the blur and below the publish buttons added later, so a tap
  // beside them reaches it and toggles the menu.
  auto* background = new ui::Button(bounds());
  background->addAction([this](ui::Control&) { disMissSelf(); }, ui::TouchUpInside);
  addSubview(background);

  if (item && item->model && !item->model->componentList.empty()) {
    componentList_ = item->model->componentList;
    // Components beyond kMaxButtons get no button.
    const int n = static_cast<int>(std::min(componentList_.size(), kMaxButtons));
    for (int i = 0; i < n; ++i) {
      const auto& component = componentList_[i];
      // The tag is the component's index in componentList_, which clickWithButton uses to find it
      // again. A null component still gets a blank button, so the positions and tags of the rest
      // do not shift. Places count from 1, hence i + 1.
      getPublishButton(component ? component->title.value_or("") : "", component ? component->icon.value_or("") : "", i,
                       getCentPointWithIndex(i + 1, n));
    }
  } else {
    const int n = HVUserData::sharedInstance().userSettings().plugcheckOK() ? 5 : 4;
    for (int k = 1; k <= n; ++k) {
      const auto& builtin = kBuiltin[k - 1];
      getPublishButton(HVLocalizedString(builtin.titleKey), builtin.image, builtin.tag, getCentPointWithIndex(k, n));
    }
  }

  // Recorded before anything moves: both animations change a button's centre, so the centre cannot
  // be read back later as its home.
  for (ui::Button* button : taggedButtons()) places_[button] = button->center();

  if (host) host->addSubview(this);
  // The base version is named because this class's own setHidden takes no argument and uses
  // disappearBtn_, which does not exist yet.
  ui::View::setHidden(true);
  disappearBtn_ = new ui::Button({width() / 2 - 19, height() - 42, 39, 34});
  disappearBtn_->setImage(ui::Image::named("fr_forum_main_bar_button17_n.png"));
  disappearBtn_->setImage(ui::Image::named("fr_forum_main_bar_button18_n.png"), ui::StateSelected);
  disappearBtn_->addAction([this](ui::Control&) { disMissSelf(); }, ui::TouchUpInside);
  // The toggle is a sibling of the menu in the host, not its child, so it stays visible while the
  // menu is hidden; added later, it also lies in front.
  if (host) host->addSubview(disappearBtn_);
  clickSound();
}

// Pending delayed steps capture this, so they are cancelled before the object goes.
HVTabBarPublishView::~HVTabBarPublishView() { ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this); }

ui::Button* HVTabBarPublishView::getPublishButton(const std::string& title, const std::string& image, int tag,
                                                  ui::Point centre) {
  // Turns a centre into a 59 by 85 frame: centre (100, 200) gives the corner (70.5, 157.5).
  auto* button = new ui::Button({centre.x - 59.0 / 2, centre.y - 85.0 / 2, 59, 85});
  button->setBackgroundColor(ui::Color::clear());
  if (isRemoteIcon(image)) {
    button->setImageWithURL(image, ui::StateNormal);
  } else {
    button->setImage(ui::Image::named(image + "_n.png"));
  }
  button->setTitleColor(ui::Color::black());
  // The 26 points kept free at the bottom leave a 59 by 59 square for the icon and room for the
  // label, which starts 65 points down.
  button->setContentEdgeInsets({0, 0, 26, 0});
  button->setTag(tag);
  button->addAction([this, button](ui::Control&) { buttonCall(button); }, ui::TouchUpInside);
  addSubview(button);
  auto* label = new ui::Label({0, button->height() - 20, button->width(), 14});
  label->setText(title);
  label->setTextColor(ui::Color::fromHexString("333333"));
  label->setFont(ui::Font::systemFont(14));
  label->setBackgroundColor(ui::Color::clear());
  label->setShadowColor(ui::Color::white());
  label->setShadowOffset({0.5, 0.5});
  label->setTextAlignment(ui::TextAlignment::Center);
  button->addSubview(label);
  buttons_.push_back(button);
  return button;
}

ui::Point HVTabBarPublishView::getCentPointWithIndex(int index, int count) const {
  const double W = width();
  const double H = height();
  // Four buttons form two rows of two; any other count uses rows of three. Both divisions round
  // up: with five buttons there are (5 + 2) / 3 = 2 rows, and button 4 is in row (4 + 2) / 3 = 2.
  const int columns = count == 4 ? 2 : 3;
  const int rows = (count + columns - 1) / columns;
  const int row = (index + columns - 1) / columns;
  // Rows are counted from the bottom up, so the last row sits at rise 150 whatever the count. With
  // five buttons, row 1 becomes 2 and rises 250, and row 2 becomes 3 and rises 150.
  const int r = row + 3 - rows;
  const double rise = r == 1 ? 350 : r == 2 ? 250 : 150;
  const double y = H - rise - 29;
  if (count == 4) return {index % 2 == 1 ? W / 3 : 2 * W / 3, y};
  // The last row may be short: with five buttons, row 2 holds 5 - 3 = 2.
  const int inRow = std::min(count - 3 * (row - 1), 3);
  if (inRow == 1) return {W / 2, y};
  if (inRow == 3) {
    const int p = index % 3 == 1 ? -1 : index % 3 == 2 ? 0 : 1;
    return {W / 2 + 97.0 * p, y};
  }
  // Two in the row: buttons 4 and 5 leave remainders 1 and 2, which puts them at a third and two
  // thirds of the width.
  return {(index % 3) * W / 3, y};
}

std::vector<ui::Button*> HVTabBarPublishView::taggedButtons() const {
  std::vector<ui::Button*> tagged;
  for (ui::View* view : subviews()) {
    auto* button = dynamic_cast<ui::Button*>(view);
    // Publish buttons are told from the background button by a tag of zero or more, so that
    // button's default tag has to be negative.
    if (button && button->tag() >= 0) tagged.push_back(button);
  }
  return tagged;
}

void HVTabBarPublishView::disMissSelf() {
  if (disappearBtn_->isSelected()) {
    close();
  } else {
    // The view is shown before open, and the toggle is selected at once. When closing, it is
    // deselected only when setHidden runs, so a tap during the drop closes again instead of
    // opening.
    ui::View::setHidden(false);
    open();
    disappearBtn_->setSelected(true);
  }
  playSound();
}

bool HVTabBarPublishView::isOpenFrontLayer() const { return disappearBtn_->isSelected(); }

void HVTabBarPublishView::open() {
  // Undoes what buttonCall left behind: the tapped button at triple size, the others at 0.45, all
  // with alpha 0.
  changeButtonScale(nullptr, 1, 1);
  int k = 0;
  for (ui::Button* button : taggedButtons()) {
    // Each button stays hidden until its own fly-up starts, a hundredth of a second after the one
    // before it.
    button->setHidden(true);
    ++k;
    ui::DelayedCall::performAfterDelay(
        k * 0.01, [this, button] { starAnimation(button); }, this);
  }
}

void HVTabBarPublishView::close() {
  // A second close before the menu hid starts the drops and the hide anew, and leaves none of the first's late
  // steps to hide an opening made after it.
  ui::DelayedCall::cancelPreviousPerformRequestsWithTarget(this);
  const auto tagged = taggedButtons();
  int k = 0;
  // Runs backwards, so the last button drops first: with four buttons it starts at 0.05 seconds
  // and the first one at 0.2.
  for (auto it = tagged.rbegin(); it != tagged.rend(); ++it) {
    ++k;
    ui::Button* button = *it;
    ui::DelayedCall::performAfterDelay(
        k * 0.05, [this, button] { stopAnimation(button); }, this);
  }
  ui::DelayedCall::performAfterDelay(
      0.5, [this] { setHidden(); }, this);
}

void HVTabBarPublishView::setHidden() {
  ui::View::setHidden(true);
  // Clearing the selected state makes the next tap on the toggle open the menu.
  disappearBtn_->setSelected(false);
}

// The drop's kept end is the button's frame, so the place it flies to is the one it was made at.
void HVTabBarPublishView::starAnimation(ui::Button* button) {
  // The lookup throws for a button that was not recorded in the constructor.
  const ui::Point place = places_.at(button);
  button->setCenter({place.x, height()});  // where it flies from; a drop still under way stops
  button->setHidden(false);
  ui::KeyframeAnimation up;
  up.keyPath = "position.y";
  // Overshoots by 30 points and settles: with a height of 700 and a place at 400, it goes from 700
  // to 370 in 0.16 seconds, then down to 400 by 0.4.
  up.values = {{height()}, {place.y - 30}, {place.y}};
  up.keyTimes = {0, 0.4, 1};
  up.curves = {ui::AnimationCurve::EaseInOut};
  up.duration = 0.4;
  up.removedOnCompletion = false;
  ui::Animation::addAnimation(*button, "UP", std::move(up));
}

// From where the button shows: a fly-up still under way stops there.
void HVTabBarPublishView::stopAnimation(ui::Button* button) {
  // Read before the animation is removed, since the removal may change where the button shows.
  const double shown = button->frame().midY();
  ui::Animation::removeAnimation(*button, "UP");
  button->setCenterY(shown);
  ui::KeyframeAnimation drop;
  drop.keyPath = "position.y";
  // Half the button's height is 42.5, so a centre 50 points below the edge takes it fully out of
  // the view.
  drop.values = {{shown}, {height() + 50}};
  drop.curves = {ui::AnimationCurve::EaseInOut};
  drop.duration = 0.3;
  drop.removedOnCompletion = false;
  ui::Animation::addAnimation(*button, "Drop", std::move(drop));
}

void HVTabBarPublishView::changeButtonScale(ui::Button* except, double scale, double alpha) {
  for (ui::Button* button : taggedButtons()) {
    // A null except matches no button, so the change then reaches them all.
    if (button == except) continue;
    button->setAlpha(alpha);
    button->setTransform(ui::makeScale(scale, scale));
  }
}

void HVTabBarPublishView::buttonCall(ui::Button* button) {
  // The end of the animation comes half a second later, when the menu or the button may be gone;
  // the guarded pointers turn null in that case.
  QPointer<HVTabBarPublishView> self(this);
  QPointer<ui::Button> tapped(button);
  ui::Animation::animateWithDuration(
      0.5,
      [this, button] {
        button->setTransform(ui::makeScale(3, 3));
        button->setAlpha(0);
        changeButtonScale(button, 0.45, 0);
      },
      [self, tapped](bool) {
        if (!self || !tapped) return;  // the tab bar went while the button flew
        // The menu hides and its toggle resets before the new screen opens, so the menu is found
        // closed on return.
        self->setHidden();
        self->clickWithButton(*tapped);
      });
}

void HVTabBarPublishView::clickWithButton(const ui::Button& button) {
  const int tag = button.tag();
  if (tag == kTagText || tag == kTagImage || tag == kTagCamera) {
    HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(nullptr, tag);
  } else if (tag == kTagAudio) {
    // The other quick buttons pass their tag as the publish type, but audio is translated to
    // kPublishTypeAudio.
    HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(nullptr, kPublishTypeAudio);
  } else if (tag == kTagSign) {
    HVScreenRegistry::shared().runAction("HVSignInView");
  }
  // With the built-in buttons componentList_ is empty and the work ends here. For configured
  // buttons the tag is checked as an index before use.
  if (componentList_.empty() || tag < 0 || tag >= static_cast<int>(componentList_.size())) return;
  const auto& component = componentList_[tag];
  if (!component) return;
  // Quick types go straight to the publish screen with their component; the rest open as ordinary
  // component screens.
  if (isQuickPublish(component->type)) {
    HVNavigationHelper::HVNavigationHelperPushToFastPublishWith(component, 0);
  } else {
    HVComponentViewHelper::sharedInstance().pushComponentViewWithBaseModel(nullptr, component);
  }
}

void HVTabBarPublishView::playSound() { clickSound().play(); }

}  // namespace hv
