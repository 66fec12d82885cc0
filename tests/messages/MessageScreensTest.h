/*
 * Lets a test open a message screen by its type string: SetUp registers the screens once the base
 * fixture is ready, and open() builds, pushes and returns one.
 */
#pragma once
// The message screens hosted as the app hosts them: a public container around the component, pushed.
#include <memory>
#include <optional>
#include <string>

#include "framework/HVPublicViewController.h"
#include "messages/MessagesFixture.h"
#include "messages/MessagesRegistration.h"
#include "platform/testing/AlertSink.h"

namespace hvtest {

class MessageScreensTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    hv::registerMessagesScreens();
  }
  // Gives null when the component is no Body. The pointer belongs to the pushed container, so it
  // must not be used after that is gone. Passing false for settled leaves the first load
  // unfinished.
  template <class Body>
  Body* open(const std::string& type, std::optional<std::string> annoId = std::nullopt, bool settled = true) {
    auto element = std::make_shared<hv::HVComponentViewBaseModel>();
    element->model = std::make_shared<hv::HVComponentModel>();
    element->model->type = type;
    element->model->style = "flat";
    element->annoId = std::move(annoId);
    auto controller = std::make_shared<hv::HVPublicViewController>(element);
    nav_->pushViewController(controller, false);
    if (settled) settle();
    return dynamic_cast<Body*>(controller->componentView());
  }

  ui::testing::AlertSink alerts_;
};

}  // namespace hvtest
