#pragma once
// A web page as a screen body: an ad banner over the page, a loading and load-failed cover, and the bridge
// through which trusted pages call the client.
#include <boost/json/value.hpp>
#include <memory>
#include <optional>
#include <string>

#include "framework/HVBaseComponentView.h"
#include "platform/WebView.h"
#include "web/bridge/HVJavascriptBridge.h"
#include "widgets/HVIndicatorView.h"

namespace hv {

class TSLADView;
class HVWebAppPage;

class HVWebAppComponentViewDelegate {
 public:
  virtual ~HVWebAppComponentViewDelegate() = default;
  // A page finished loading with a title.
  virtual void loadWebTitle(const std::string& title, const std::string& url) = 0;
  // The page's button description; nothing when it was not JSON.
  virtual void loadTopBarButton(const std::optional<boost::json::value>& description) = 0;
};

class HVWebAppComponentView : public HVBaseComponentView,
                              private ui::WebViewDelegate,
                              private HVIndicatorViewDelegate,
                              private HVJavascriptBridgeHost {
  Q_OBJECT

 public:
  explicit HVWebAppComponentView(const ui::Rect& frame);
  ~HVWebAppComponentView() override;

  // Forms the address from the element's redirect and loads it.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  void loadWebView();
  // Back one page in the page's history; false on the first page, where nothing happens.
  bool goBackInPage();
  void reload();
  std::string getTopNavigationTitle() override { return name_; }
  void shareCallBackShareType(int platform, bool success) { bridge_->shareCallBackShareType(platform, success); }

  void setDelegate(HVWebAppComponentViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  const std::string& url() const { return url_; }
  ui::WebView* webView() const { return webView_; }
  HVIndicatorView* indicatorView() const { return indicatorView_; }
  // Whose page the scanner opened last answers: the asker the bridge gave, once.
  static std::string takeScanAsker();
  // The address a redirect is loaded as.
  static std::string formedAddress(const std::string& redirect, const HVJavascriptBridgeSettings& settings);

 protected:
  void layoutSubviews() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // ui::WebViewDelegate
  bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) override;
  bool webViewShouldStartFrameLoad(ui::WebView&, const std::string& url) override;
  void webViewAppSchemeCall(ui::WebView&, const std::string& url, const std::string& callerOrigin) override;
  void webViewDidStartLoad(ui::WebView&) override;
  void webViewDidFinishLoad(ui::WebView&) override;
  void webViewDidFailLoad(ui::WebView&) override;
  // HVIndicatorViewDelegate
  void indicatorViewLoadFail() override;
  // HVJavascriptBridgeHost
  std::shared_ptr<HVBridgePage> page() override;
  bool isOnScreen() override;
  void runAfter(double seconds, std::function<void()> task) override;
  void open(const HVBridgeRoute& route) override;
  void share(const HVShareMode& mode, ShareResult result) override;
  void requestPosition(Position position) override;
  void loadTopBarButton(const std::optional<boost::json::value>& description) override;

  void injectBridgeScript();
  void acknowledgeCall(const std::string& url, const std::string& callerOrigin);

  HVJavascriptBridgeSettings settings_;
  std::string url_;
  std::string name_;
  bool didLoad_ = false;
  TSLADView* adView_ = nullptr;
  ui::WebView* webView_ = nullptr;
  HVIndicatorView* indicatorView_ = nullptr;
  std::shared_ptr<HVWebAppPage> page_;
  std::unique_ptr<HVJavascriptBridge> bridge_;
  HVWebAppComponentViewDelegate* delegate_ = nullptr;
};

}  // namespace hv
