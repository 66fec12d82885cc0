#pragma once
// What a WebView asks of the browser engine. The engine lives in a module of its own, loaded when the first
// page is made, so a start that shows no page never maps the engine and the libraries it pulls in.
#include <functional>
#include <string>

class QColor;
class QWidget;

namespace ui {

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Other };

// The page's reports to its view, on the main loop.
class WebPageClient {
 public:
  virtual bool pageShouldStartLoad(const std::string& url, WebViewNavigationType type) = 0;
  virtual void pageDidStartLoad() = 0;
  virtual void pageDidFinishLoad(bool ok) = 0;

 protected:
  ~WebPageClient() = default;
};

class WebPage {
 public:
  virtual ~WebPage() = default;
  virtual void resize(int width, int height) = 0;
  virtual void load(const std::string& url) = 0;
  virtual void setHtml(const std::string& html, const std::string& baseUrl) = 0;
  virtual void stop() = 0;
  virtual bool canGoBack() const = 0;
  virtual void goBack() = 0;
  virtual std::string url() const = 0;
  virtual void runScript(const std::string& script, std::function<void(const std::string&)> completion) = 0;
  virtual void setScrollEnabled(bool enabled) = 0;
  virtual void setBackgroundColor(const QColor& color) = 0;
};

// The module's entry points, found by these names: a page drawn in `parent` that reports to `client`, and the
// engine's own user agent.
using WebPageMaker = WebPage* (*)(QWidget* parent, WebPageClient* client);
using WebEngineAgentReader = const char* (*)();
inline constexpr const char* kWebPageMakerName = "hv_make_web_page";
inline constexpr const char* kWebEngineAgentReaderName = "hv_web_engine_user_agent";

}  // namespace ui
