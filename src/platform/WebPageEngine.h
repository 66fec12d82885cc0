#pragma once
// What a WebView asks of the browser engine. The engine lives in a module of its own, loaded when a page is
// first wanted, so a start that shows no page never maps the engine and the libraries it pulls in.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QColor;
class QWidget;

namespace ui {

// Redirect: the server answered the address asked for with another.
enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Redirect, Other };

// The page's reports to its view, on the main loop.
class WebPageClient {
 public:
  virtual bool pageShouldStartLoad(const std::string& url, WebViewNavigationType type, bool isMainFrame) = 0;
  // A frame navigating to one of the app's own schemes, never loaded, with the origin of the document that
  // started it: "" when there is none (an address the app asked for itself) or it is opaque.
  virtual void pageAppSchemeCall(const std::string& url, const std::string& callerOrigin) = 0;
  // The engine reports the start and end of navigations it was told not to make, and of addresses it never
  // asked about (an unknown scheme); the view passes on only real loads. A load ends under the address it
  // started with, also when a redirect sent it elsewhere and that was refused.
  virtual void pageDidStartLoad(const std::string& url) = 0;
  virtual void pageDidFinishLoad(const std::string& url, bool ok) = 0;
  virtual void pageAlert(const std::string& message) = 0;
  // Waits for the member's answer; false when the page goes first.
  virtual bool pageConfirm(const std::string& message) = 0;
  virtual void pageFullScreen(bool on) = 0;

 protected:
  ~WebPageClient() = default;
};

class WebPage {
 public:
  virtual ~WebPage() = default;
  virtual void resize(int width, int height) = 0;
  virtual void load(const std::string& url) = 0;
  virtual void reload() = 0;
  virtual std::string title() const = 0;
  virtual void setUserAgent(const std::string& agent) = 0;
  virtual void setShowsScrollIndicators(bool shows) = 0;
  // The first request carries these headers besides the engine's own.
  virtual void load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) = 0;
  virtual void setHtml(const std::string& html, const std::string& baseUrl) = 0;
  virtual void stop() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual std::string url() const = 0;
  virtual void runScript(const std::string& script, std::function<void(const std::string&)> completion) = 0;
  virtual void setScrollEnabled(bool enabled) = 0;
  virtual void setBackgroundColor(const QColor& color) = 0;
  // The engine's widget, a child of the view's widget.
  virtual QWidget* widget() const = 0;
};

// The module's entry points, found by these names: a page drawn in `parent` that reports to `client`, the
// engine's own user agent, a scheme of the app's own made known to the engine (before it starts), and the
// engine's start (its profile and helper processes), which the first of the others would otherwise make.
using WebPageMaker = WebPage* (*)(QWidget* parent, WebPageClient* client);
using WebEngineAgentReader = const char* (*)();
using WebEngineSchemeRegistrar = void (*)(const char* scheme);
using WebEngineStarter = void (*)();
inline constexpr const char* kWebPageMakerName = "hv_make_web_page";
inline constexpr const char* kWebEngineAgentReaderName = "hv_web_engine_user_agent";
inline constexpr const char* kWebEngineSchemeRegistrarName = "hv_register_app_scheme";
inline constexpr const char* kWebEngineStarterName = "hv_start_web_engine";

}  // namespace ui
