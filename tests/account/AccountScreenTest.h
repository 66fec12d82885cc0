#pragma once
// The app-shaped window with the account screens registered, against the local site: opens the account pages
// as the router does, turns the site's switches, and reads what the site stored.
#include <boost/json.hpp>
#include <memory>
#include <string>

#include "framework/HVBaseComponentView.h"
#include "platform/testing/AlertSink.h"
#include "screen-support/routed/RoutedScreenTest.h"

namespace ui {
class Button;
class TextField;
}  // namespace ui

namespace hvtest {

class AccountScreenTest : public RoutedScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Turns one of the site's settings switches, then loads the settings as a visitor's client does.
  void setSwitch(const std::string& section, const std::string& key, const boost::json::value& value);
  void loadSettings();
  // The body of the public container on top of the stack, as its class.
  template <class T>
  T* top() {
    return dynamic_cast<T*>(topBody());
  }
  hv::HVBaseComponentView* topBody();
  // Lets queued requests answer, their completions run and the screen changes they make end (0.72 s).
  void settle();

  // Finds the n-th text field (in view order) or the button titled so, under the top screen.
  ui::TextField* field(int index);
  ui::Button* button(const std::string& title);
  void type(int fieldIndex, const std::string& text);
  // Taps the button titled so under the top screen; a missing one fails the test instead of tapping nothing.
  void tapButton(const std::string& title);
  // Answers every alert still open, as the member closing it.
  void closeAlerts();

  std::unique_ptr<ui::testing::AlertSink> alerts_;
};

}  // namespace hvtest
