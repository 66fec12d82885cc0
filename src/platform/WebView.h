#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/View.h"
#include "platform/WebPageEngine.h"

namespace ui {

class WebView;

// Everything optional; the default allows every navigation.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool webViewShouldStartLoad(WebView&, const std::string& /*url*/, WebViewNavigationType) { return true; }
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void webViewDidFailLoad(WebView&) {}
};

// A web page in a view, on the browser engine. Pages load in the engine's own process; the navigation
// decision, the load events and script results come back on the main loop. The engine is loaded with the
// first web view; without it the view stays empty and says so in the log.
class WebView : public View, private WebPageClient {
 public:
  explicit WebView(const Rect& frame = {});
  ~WebView() override;

  // Readies the engine; called once before the application object is made. Without a display, or as root,
  // the engine runs without its sandbox.
  static void prepareEngine();
  // The engine's user agent, read from the engine itself (which this loads); no page is loaded.
  static std::string engineUserAgent();

  void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  WebViewDelegate* delegate() const { return delegate_; }

  void loadRequest(const std::string& url);
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  void stopLoading();
  void reload();  // the address shown now, loaded again
  bool isLoading() const { return loading_; }
  bool canGoBack() const;
  void goBack();
  std::string currentURL() const;  // the address the page shows now
  // Runs a script in the page; the completion gets its result as text ("" when it has none).
  void evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion);

  // The page scrolls itself unless switched off; bouncing is kept for the callers that ask, the engine
  // never bounces.
  void setScrollEnabled(bool enabled);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool bounces() const { return bounces_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  // A clear web view shows what lies below wherever the page has no background.
  void setPageBackgroundColor(const Color& color);

  void layoutSubviews() override;

 private:
  bool pageShouldStartLoad(const std::string& url, WebViewNavigationType type) override;
  void pageDidStartLoad() override;
  void pageDidFinishLoad(bool ok) override;

  std::unique_ptr<WebPage> page_;
  WebViewDelegate* delegate_ = nullptr;
  bool loading_ = false;
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool scalesPageToFit_ = false;
};

}  // namespace ui
