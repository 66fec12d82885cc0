/*
 * Builds the controls the login forms share and switches a button between idle and busy. A button
 * gets its busy title at creation, under the selected state, so startBusy only has to select it
 * and show the spinner made by loginSpinner; stopBusy undoes both.
 */
#include "account/login/HVLoginControls.h"

#include "core/HVGlobal.h"
#include "platform/Animation.h"
#include "widgets/HVAlertView.h"
#include "widgets/HVImageHelpers.h"

namespace hv {

namespace {
// Names the rotation, so that stopBusy removes the very animation startBusy added.
constexpr const char* kSpinner = "spinner";
}

ui::ImageView* loginFieldFrame(const ui::Rect& frame) {
  auto* image = new ui::ImageView(frame);
  image->setImage(stretchableImageWithImage("fr_forum_login_frame.png"));
  return image;
}

ui::TextField* loginField(const ui::Rect& frame, const std::string& placeholderKey, ui::TextFieldDelegate* delegate) {
  auto* field = new ui::TextField(frame);
  field->setBackgroundColor(ui::Color::clear());
  field->setDelegate(delegate);
  field->setClearButtonMode(ui::ClearButtonMode::WhileEditing);
  field->setFont(ui::Font::systemFont(16));
  field->setPlaceholder(HVLocalizedString(placeholderKey));
  return field;
}

ui::Button* loginButton(const ui::Rect& frame, const std::string& titleKey, const std::string& busyKey) {
  auto* button = new ui::Button(frame);
  button->setBackgroundImage(stretchableImageWithImage("fr_forum_login_button2_n.png"));
  button->setBackgroundImage(stretchableImageWithImage("fr_forum_login_button2_h.png"), ui::StateHighlighted);
  button->setTitle(HVLocalizedString(titleKey));
  button->setTitle(HVLocalizedString(busyKey), ui::StateSelected);
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  return button;
}

// Unlike the other builders this one also attaches its view, so the frame is in the button's own
// coordinates.
ui::ImageView* loginSpinner(ui::Button& button, const ui::Rect& frame) {
  auto* spinner = new ui::ImageView(frame);
  spinner->setImage(ui::Image::named("fr_forum_loading1.png"));
  spinner->setHidden(true);
  button.addSubview(spinner);
  return spinner;
}

// Callers read the selected state as "request running", so each start needs its stopBusy on every
// outcome; otherwise their checks keep refusing new requests.
void startBusy(ui::Button& button, ui::ImageView& spinner) {
  button.setSelected(true);
  spinner.setHidden(false);
  ui::Animation::addRotation(spinner, kSpinner, 1.5);
}

void stopBusy(ui::Button& button, ui::ImageView& spinner) {
  ui::Animation::removeAnimation(spinner, kSpinner);
  spinner.setHidden(true);
  button.setSelected(false);
}

void showLoginAlert(const std::string& message) {
  HVAlertViewShowWithTitle(HVLocalizedString("HV_AlertViewTitle"), message);
}

}  // namespace hv
