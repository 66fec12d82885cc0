// Feeds arbitrary bytes to the web bridge as a navigation of the site's page, as a call from its own frame and
// as a page's button description: each ends as a load, a refusal, a route or an answer, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/HVJson.h"
#include "web/bridge/HVJavascriptBridge.h"
#include "web/bridge/HVPageButtons.h"

namespace {

class Page : public hv::HVBridgePage {
 public:
  std::string topLevelUrl() const override { return "http://127.0.0.1:8870/web/bridge.html"; }
  std::uint64_t pageNumber() const override { return 1; }
  void runJavaScript(const std::string& script) override { seen += script.size(); }
  std::size_t seen = 0;
};

class Host : public hv::HVJavascriptBridgeHost {
 public:
  std::shared_ptr<hv::HVBridgePage> page() override { return page_; }
  bool isOnScreen() override { return true; }
  void runAfter(double, std::function<void()> task) override { task(); }
  void open(const hv::HVBridgeRoute& route) override { seen += route.urls.size() + route.id.size(); }
  void share(const hv::HVShareMode&, ShareResult result) override { result(18, true); }
  void requestPosition(Position position) override { position(nullptr); }
  void loadTopBarButton(const std::optional<boost::json::value>& description) override {
    if (description) seen += hv::HVPageButtons::from(*description).more.size();
  }
  std::shared_ptr<Page> page_ = std::make_shared<Page>();
  std::size_t seen = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hv::HVJavascriptBridgeSettings settings;
  settings.siteBase = "http://127.0.0.1:8870";
  Host host;
  hv::HVJavascriptBridge bridge(host, settings);
  bridge.decide(text, true);
  bridge.call("tessaly://" + text, settings.siteBase);
  if (const auto description = hv::parseJson(text)) host.seen += hv::HVPageButtons::from(*description).more.size();
  static volatile std::size_t seen = 0;  // keeps the reads
  seen = seen + host.seen + host.page_->seen;
  return 0;
}
