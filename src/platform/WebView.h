#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/View.h"
#include "platform/WebPageEngine.h"

namespace ui {

class WebView;

// Everything optional; the default allows every navigation.
class WebViewDelegate {
 public:
  virtual ~WebViewDelegate() = default;
  virtual bool webViewShouldStartLoad(WebView&, const std::string& /*url*/, WebViewNavigationType) { return true; }
  // A frame inside the page navigating; a web address loads unless refused here.
  virtual bool webViewShouldStartFrameLoad(WebView&, const std::string& /*url*/) { return true; }
  // A frame, the page's own or one inside it, calling the app through its scheme, with the origin of the
  // document that made the call ("" when there is none or it is opaque). Such an address never loads.
  virtual void webViewAppSchemeCall(WebView&, const std::string& /*url*/, const std::string& /*callerOrigin*/) {}
  virtual void webViewDidStartLoad(WebView&) {}
  virtual void webViewDidFinishLoad(WebView&) {}
  virtual void webViewDidFailLoad(WebView&) {}
};

// When a view makes its page: at once, starting the engine there when it does not run yet, or the first time
// it is shown in a window (a view sized and kept off screen, or never shown, then costs no engine; what it was
// asked to load waits for the page). Shown before the engine runs, it warms the engine and makes its page on
// the turn the engine has started, never inside the call that showed it.
enum class WebPageStart { Now, WhenShown };

// A web page in a view, on the browser engine. Pages load in the engine's own process; the navigation
// decision, the load events and script results come back on the main loop. The engine is loaded when it is
// warmed or a page is first made; without it the view stays empty and says so in the log.
class WebView : public View, private WebPageClient {
 public:
  explicit WebView(const Rect& frame = {}, WebPageStart start = WebPageStart::Now);
  ~WebView() override;

  // Readies the engine; called once before the application object is made. Without a display, or as root, the
  // engine runs without its sandbox.
  static void prepareEngine();
  // The engine's own user agent, read from the engine itself (which this loads and starts); no page is loaded.
  static std::string engineUserAgent();
  // Whether the engine is loaded and has started, so that a page is made at once.
  static bool isEngineLoaded();
  // Runs the call once the engine is loaded and has started (now, when it has), never loading it for that.
  static void whenEngineLoaded(std::function<void()> call);
  // Loads and starts the engine without holding the main thread: its module and libraries are mapped on a worker,
  // and it starts on a later turn of the main loop (its start, tenths of a second, must be on the main thread).
  static void warmEngine();
  // The agent every page made from now on sends; empty keeps the engine's.
  static void setDefaultUserAgent(std::string agent);
  // A scheme of the app's own: its navigations, in any frame, go to the delegate as calls and never load. Navigations to
  // other schemes than the web's (http, https, about, data, blob) are refused and never handed to the desktop.
  // Called before the process's first web view: the engine learns its schemes when it starts.
  static void registerAppScheme(const std::string& scheme);

  // How pages' alert() and confirm() reach the member; the confirm gets whether its page is still there and
  // answers cancel once it is not. Without panels an alert is dropped and a confirm answers cancel.
  struct JavaScriptPanels {
    std::function<void(const std::string& message)> alert;
    std::function<bool(const std::string& message, std::function<bool()> pageOpen)> confirm;
  };
  static void setJavaScriptPanels(JavaScriptPanels panels);
  // Told when a page's video enters or leaves full screen.
  static void setFullScreenHandler(std::function<void(bool on)> handler);

  void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  WebViewDelegate* delegate() const { return delegate_; }

  void loadRequest(const std::string& url);
  void reload();  // the address shown now, loaded again
  std::string title() const;  // the page's title as the engine has it
  // The first request carries these headers (a "User-Agent" among them replaces the engine's).
  void loadRequest(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers);
  void loadHTMLString(const std::string& html, const std::string& baseUrl);
  void stopLoading();
  // From the moment a load is asked until its page has finished (or it is refused), so a caller waiting for a page
  // never runs in the one before it.
  bool isLoading() const { return loading_ || asked_; }
  bool canGoBack() const;
  void goBack();
  std::string currentURL() const;  // the address the page shows now
  // Counts the pages loaded in the view: it changes when a new page starts loading, not when the one shown only
  // moves within itself, so an answer can tell whether the page that asked is still there.
  std::uint64_t pageNumber() const { return pageNumber_; }
  // Runs a script in the page; the completion gets its result as text ("" when it has none).
  void evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion);

  // The page scrolls itself unless switched off; bouncing is kept for the callers that ask, the engine
  // never bounces.
  void setScrollEnabled(bool enabled);
  void setShowsScrollIndicators(bool shows);
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool bounces() const { return bounces_; }
  void setScalesPageToFit(bool scales) { scalesPageToFit_ = scales; }
  bool scalesPageToFit() const { return scalesPageToFit_; }
  // A clear web view shows what lies below wherever the page has no background.
  void setPageBackgroundColor(const Color& color);

  void layoutSubviews() override;
  bool hasPage() const { return page_ != nullptr; }
  // The engine's widget is put together with the window apart from the views' drawing, and in a real window it
  // would show over anything drawn above it. While a view above it in the tree draws over the part of it that
  // shows, or an ancestor fades it, the page is shown as a still picture drawn among the views instead.
  bool showsLivePage() const { return page_ && !still_; }

 protected:
  bool event(QEvent* event) override;
  void drawRect(QPainter& painter, const Rect& rect) override;

 private:
  struct PendingLoad {
    std::string address;  // the web address, or the base of the text
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> html;
  };

  void makePage();
  void makePageOnceEngineRuns();
  void loadInPage(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers);
  bool pageShouldStartLoad(const std::string& url, WebViewNavigationType type, bool isMainFrame) override;
  void pageAppSchemeCall(const std::string& url, const std::string& callerOrigin) override;
  bool shouldStartLoad(const std::string& url, WebViewNavigationType type, bool isMainFrame);
  void pageDidStartLoad(const std::string& url) override;
  void pageDidFinishLoad(const std::string& url, bool ok) override;
  bool isRefusedLoad(const std::string& url, bool forget);
  void pageAlert(const std::string& message) override;
  bool pageConfirm(const std::string& message) override;
  void pageFullScreen(bool on) override;
  friend class PageCovers;
  bool isCovered() const;
  void showStill(bool still);

  std::unique_ptr<WebPage> page_;
  bool pageWaitsForShow_ = false;
  bool waitsForEngine_ = false;
  std::optional<PendingLoad> pending_;  // the last load asked before the page was made
  std::optional<bool> showsScrollIndicators_;
  std::optional<Color> pageBackground_;
  std::shared_ptr<bool> open_ = std::make_shared<bool>(true);
  WebViewDelegate* delegate_ = nullptr;
  std::vector<std::string> refused_;  // main-frame addresses refused whose load reports are still to come
  bool loading_ = false;
  std::uint64_t pageNumber_ = 0;
  bool asked_ = false;  // a load asked whose start is still to come
  bool scrollEnabled_ = true;
  bool bounces_ = true;
  bool scalesPageToFit_ = false;
  bool still_ = false;
  QImage stillPicture_;
};

}  // namespace ui
