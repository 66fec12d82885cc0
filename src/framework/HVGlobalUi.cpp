/*
 * Turns an address into web view arguments, has the screen registry make the browser by name and
 * pushes it through the navigation helper.
 */
#include "framework/HVGlobalUi.h"

#include "core/HVGlobal.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVScreenRegistry.h"

namespace hv {

void openUrlWithUrl(const std::optional<std::string>& url, bool siteOwned) {
  route::WebView args;
  args.url = CheckHttpURLAddHttp(url);
  args.siteOwned = siteOwned;
  HVNavigationHelper::push(HVScreenRegistry::shared().makeController("HVWebViewController", args, args.url));
}

}  // namespace hv
