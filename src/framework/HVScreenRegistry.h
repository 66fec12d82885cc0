#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/HVBaseComponentView.h"
#include "platform/Geometry.h"
#include "platform/ViewController.h"

namespace hv {

// Where the router and the component factory find the screens they name. Each screen subsystem registers the
// bodies and controllers it builds (by the class name the factory table or route names) when the app starts;
// tests register recording fakes. A known name nothing registered yields a placeholder that shows the name and
// logs a line; an unknown body name yields the plain base body. Main thread only.
class HVScreenRegistry {
 public:
  using BodyMaker = std::function<HVBaseComponentView*(const ui::Rect& frame)>;
  template <class Args>
  using ControllerMaker = std::function<std::shared_ptr<ui::ViewController>(const Args&)>;

  static HVScreenRegistry& shared();

  void registerBody(const std::string& className, BodyMaker make);
  // Args is the route's argument struct (framework/HVRouteTargets.h); the router asserts it matches.
  template <class Args>
  void registerController(const std::string& className, ControllerMaker<Args> make) {
    controllers_.insert_or_assign(className, Controller{typeid(Args), [make = std::move(make)](const std::any& args) {
                                                          return make(std::any_cast<const Args&>(args));
                                                        }});
  }

  // The body of that class with the frame; detail (the component type) is what a placeholder shows under it.
  HVBaseComponentView* makeBody(const std::string& className, const ui::Rect& frame, const std::string& detail);
  // The controller of that class; a placeholder controller when none is registered or the maker gave nothing.
  template <class Args>
  std::shared_ptr<ui::ViewController> makeController(const std::string& className, const Args& args,
                                                     const std::string& detail = {}) {
    return makeControllerAny(className, typeid(Args), std::any(args), detail);
  }

  // Views of a later layer that a framework page embeds (the kit's square view and banner); View is the
  // interface the page calls (framework/HVKitViews.h).
  template <class View>
  void registerView(const std::string& className, std::function<View*(const ui::Rect& frame)> make) {
    views_.insert_or_assign(className, EmbeddedView{typeid(View), [make = std::move(make)](const ui::Rect& frame) {
                                                      return static_cast<ui::View*>(make(frame));
                                                    }});
  }
  // The view with the frame, owned by the caller; nullptr and a log line when nothing registered it, so the
  // page shows a placeholder in its place.
  template <class View>
  View* makeView(const std::string& className, const ui::Rect& frame) {
    return static_cast<View*>(makeViewAny(className, typeid(View), frame));
  }

  // Views shown by a class operation rather than pushed (the daily sign-in, "HVSignInView").
  void registerAction(const std::string& name, std::function<void()> action);
  // Runs it, or toasts its name and logs a line when nothing registered it.
  void runAction(const std::string& name);

  bool isRegistered(const std::string& className) const;
  // Whether this controller, still alive, was made under that class name (a placeholder counts).
  bool madeAs(const ui::ViewController* controller, const std::string& className) const;
  // Every body and controller name that the factory and the routes use.
  static const std::vector<std::string>& knownBodies();
  static const std::vector<std::string>& knownControllers();
  static const std::vector<std::string>& knownActions();
  // The known names nothing registered: bodies, controllers, then actions, each list in table order.
  std::vector<std::string> unregisteredTargets() const;
  // Lines logged for placeholders shown, oldest first.
  const std::vector<std::string>& missingLog() const { return missingLog_; }

  void resetForTesting();

 private:
  struct Controller {
    std::type_index argsType;
    std::function<std::shared_ptr<ui::ViewController>(const std::any&)> make;
  };
  struct EmbeddedView {
    std::type_index viewType;
    std::function<ui::View*(const ui::Rect&)> make;
  };
  ui::View* makeViewAny(const std::string& className, std::type_index viewType, const ui::Rect& frame);
  std::shared_ptr<ui::ViewController> makeControllerAny(const std::string& className, std::type_index argsType,
                                                        const std::any& args, const std::string& detail);
  void logMissing(const std::string& className, const std::string& detail);

  std::map<std::string, BodyMaker> bodies_;
  std::map<std::string, Controller> controllers_;
  std::map<std::string, EmbeddedView> views_;
  std::map<std::string, std::function<void()>> actions_;
  std::vector<std::pair<std::weak_ptr<ui::ViewController>, std::string>> made_;
  std::vector<std::string> missingLog_;
};

// Shown in place of a screen that is not built yet: its class name and what it was asked to show.
class HVPlaceholderComponentView : public HVBaseComponentView {
  Q_OBJECT
 public:
  HVPlaceholderComponentView(const ui::Rect& frame, std::string className, std::string detail);
  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

// A pushed placeholder: the placeholder body under a bar with a back button.
class HVPlaceholderViewController : public ui::ViewController {
 public:
  HVPlaceholderViewController(std::string className, std::string detail);
  const std::string& className() const { return className_; }
  void loadView() override;

 private:
  std::string className_;
  std::string detail_;
};

}  // namespace hv
