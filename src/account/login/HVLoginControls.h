#pragma once
// The pieces the login, phone-check and sign-up forms share: framed fields, the busy button with its spinner,
// and the requests they run on the shared queue.
#include <string>

#include "platform/Button.h"
#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "platform/TextField.h"

namespace hv {

class HVOwner;

// The field frame picture under a text field, stretched from its middle.
ui::ImageView* loginFieldFrame(const ui::Rect& frame);
// A clear field in system font 16, centred, with a clear button while editing and the localized placeholder.
ui::TextField* loginField(const ui::Rect& frame, const std::string& placeholderKey, ui::TextFieldDelegate* delegate);
// A button over the stretched login button pictures, titled by keys for normal and selected, system font 16.
ui::Button* loginButton(const ui::Rect& frame, const std::string& titleKey, const std::string& busyKey);
// The hidden spinner picture inside a busy button.
ui::ImageView* loginSpinner(ui::Button& button, const ui::Rect& frame);

// A busy button: selected, its spinner shown and turning once every 1.5 s; and back.
void startBusy(ui::Button& button, ui::ImageView& spinner);
void stopBusy(ui::Button& button, ui::ImageView& spinner);

// An information alert titled "HV_AlertViewTitle".
void showLoginAlert(const std::string& message);

}  // namespace hv
