/*
 * Registers tour stops that each open a module from the site's configuration and let its page
 * settle. A stop skips itself when no module fits or the expected page does not come up. The order
 * inside a stop matters: the module is pushed first, only then is the top view controller looked
 * up, and its content is awaited before its pictures.
 */
#include <algorithm>
#include <functional>
#include <string>

#include "framework/FrameworkTourStops.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVCustomComponentView.h"
#include "framework/HVImageTextListView.h"
#include "framework/HVNavigationHelper.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

using Tour = ui::testing::TourContext;

// Opens the site's first module of a wanted type as a member would from a link; false when it has none.
bool openModule(Tour& t, const std::function<bool(const std::string& type)>& wanted) {
  const auto& config = HVAppGlobals::shared().globalConfigModel();
  if (!config) return false;
  for (const auto& module : config->moduleList) {
    // Modules and their types may be null, so both are checked before the type is handed to
    // wanted().
    if (!module || !module->type || !wanted(*module->type)) continue;
    auto link = std::make_shared<HVComponentModel>();
    link->type = "moduleRef";
    link->extParams = std::make_shared<HVExtParamsModel>();
    link->extParams->moduleId = std::to_string(module->moduleId);
    HVNavigationHelper::HVNavigationHelperPushToModule(link);
    t.advance(1);
    return true;
  }
  return false;
}

// Works by exclusion: a type not listed here, even a newly added one, counts as secondary.
bool isSecondaryNavigation(const std::string& type) {
  for (const char* other : {"full", "custom", "imageTextList", "news", "fastpost"}) {
    if (type == other) return false;
  }
  return true;
}

// Waits for the pictures in view to arrive.
void waitForPictures(Tour& t, ui::View* root) {
  t.pumpUntil(
      [root] {
        for (auto* image : ui::testing::findViews<ui::ImageView>(root)) {
          // Hidden and zero-width images are passed over, as one that never loads would use up the
          // whole wait.
          if (ui::testing::isVisible(image) && image->width() > 0 && image->image().isNull()) return false;
        }
        return true;
      },
      10);
}

HVCustomComponentView* openCustomPage(Tour& t) {
  if (!openModule(t, [](const std::string& type) { return type == "custom"; })) return nullptr;
  auto* page = dynamic_cast<HVCustomViewController*>(t.navigation().topViewController());
  HVCustomComponentView* body = page ? page->customComponentView() : nullptr;
  if (!body) return nullptr;
  // Before the components arrive there may be no image views, and waitForPictures() would return
  // at once.
  t.pumpUntil([body] { return !body->componentList().empty(); });
  t.advance(1);
  return body;
}

}  // namespace

void addCustomPageTourStops() {
  auto& tour = ui::testing::TourStops::shared();
  tour.add(120, "custom-page", [](Tour& t) {
    auto* body = openCustomPage(t);
    if (!body) return t.skip();
    waitForPictures(t, body);
  });
  tour.add(121, "custom-page-lower", [](Tour& t) {
    auto* body = openCustomPage(t);
    if (!body) return t.skip();
    auto* table = body->tableView();
    // Scrolls to the end. Content of 2000 in a table of 800 gives 1200; content of 500 would give
    // -300, which is held at 0.
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->height())});
    t.advance(0.5);
    // Waits after the scroll because only the pictures now in view count.
    waitForPictures(t, body);
    // News thumbnails show their placeholder until their pictures arrive.
    t.pumpUntil([] { return false; }, 1.5);
  });
  tour.add(122, "image-text-list", [](Tour& t) {
    if (!openModule(t, [](const std::string& type) { return type == "imageTextList" || type == "news"; })) {
      return t.skip();
    }
    waitForPictures(t, t.navigation().topViewController()->view());
  });
  tour.add(123, "secondary-navigation", [](Tour& t) {
    if (!openModule(t, isSecondaryNavigation)) return t.skip();
    t.advance(1);
  });
}

}  // namespace hv
