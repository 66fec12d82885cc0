#include "platform/WebView.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QLibrary>

namespace ui {
namespace {

struct EngineModule {
  WebPageMaker makePage = nullptr;
  WebEngineAgentReader readAgent = nullptr;
};

const EngineModule& engineModule() {
  static const EngineModule module = [] {
    static QLibrary library(QStringLiteral(HV_WEB_ENGINE_MODULE));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    EngineModule found;
    if (!library.load()) {
      qWarning("web pages stay empty: the browser engine did not load (%s)", qPrintable(library.errorString()));
      return found;
    }
    found.makePage = reinterpret_cast<WebPageMaker>(library.resolve(kWebPageMakerName));
    found.readAgent = reinterpret_cast<WebEngineAgentReader>(library.resolve(kWebEngineAgentReaderName));
    return found;
  }();
  return module;
}

}  // namespace

void WebView::prepareEngine() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  const bool headless = qgetenv("QT_QPA_PLATFORM") == "offscreen";
  if (headless || ::geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox")) flags += " --no-sandbox";
    if (headless && !flags.contains("--disable-gpu")) flags += " --disable-gpu";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
  }
}

std::string WebView::engineUserAgent() {
  const auto read = engineModule().readAgent;
  return read ? read() : "";
}

WebView::WebView(const Rect& frame) : View(frame) {
  if (const auto make = engineModule().makePage) page_.reset(make(this, this));
  if (page_) page_->resize(static_cast<int>(frame.width()), static_cast<int>(frame.height()));
}

WebView::~WebView() {
  delegate_ = nullptr;  // the page may still report while it is torn down
  page_.reset();
}

bool WebView::pageShouldStartLoad(const std::string& url, WebViewNavigationType type) {
  return !delegate_ || delegate_->webViewShouldStartLoad(*this, url, type);
}

void WebView::pageDidStartLoad() {
  loading_ = true;
  if (delegate_) delegate_->webViewDidStartLoad(*this);
}

void WebView::pageDidFinishLoad(bool ok) {
  loading_ = false;
  if (!delegate_) return;
  if (ok) {
    delegate_->webViewDidFinishLoad(*this);
  } else {
    delegate_->webViewDidFailLoad(*this);
  }
}

void WebView::layoutSubviews() {
  if (page_) page_->resize(static_cast<int>(width()), static_cast<int>(height()));
}

void WebView::loadRequest(const std::string& url) {
  if (page_) page_->load(url);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  if (page_) page_->setHtml(html, baseUrl);
}

void WebView::stopLoading() {
  if (page_) page_->stop();
}

void WebView::reload() {
  const std::string url = currentURL();
  if (!url.empty()) loadRequest(url);
}

bool WebView::canGoBack() const { return page_ && page_->canGoBack(); }

void WebView::goBack() {
  if (page_) page_->goBack();
}

std::string WebView::currentURL() const { return page_ ? page_->url() : ""; }

void WebView::evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion) {
  if (page_) {
    page_->runScript(script, std::move(completion));
  } else if (completion) {
    completion("");
  }
}

void WebView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  if (page_) page_->setScrollEnabled(enabled);
}

void WebView::setPageBackgroundColor(const Color& color) {
  if (page_) page_->setBackgroundColor(color.toQColor());
}

}  // namespace ui
