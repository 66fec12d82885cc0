#include "app/AppTourStops.h"

#include "app/HVLoadingPageHelp.h"
#include "platform/ImageView.h"
#include "platform/Window.h"
#include "platform/testing/TourStops.h"

namespace hv {

void addAppTourStops() {
  ui::testing::TourStops::shared().add(0, "splash", [](ui::testing::TourContext& t) {
    auto* splash = dynamic_cast<ui::ImageView*>(t.window().viewWithTag(HVLoadingPageHelp::kSplashTag));
    if (!splash) return t.skip();
    t.pumpUntil([splash] { return !splash->image().isNull(); });
    t.snapshot("splash");
    t.advance(HVLoadingPageHelp::kShowSeconds);
  });
}

}  // namespace hv
