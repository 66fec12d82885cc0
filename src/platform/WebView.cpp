#include "platform/WebView.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ui {
namespace {

const char* const kNoScrollScript = "ui_webview_no_scroll";

WebViewNavigationType navigationTypeOf(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return WebViewNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return WebViewNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return WebViewNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
      return WebViewNavigationType::Reload;
    default:
      return WebViewNavigationType::Other;
  }
}

}  // namespace

// Asks the view's delegate before every main-frame navigation.
class WebView::Page : public QWebEnginePage {
 public:
  Page(WebView& owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (!isMainFrame || !owner_.delegate_) return true;
    return owner_.delegate_->webViewShouldStartLoad(owner_, url.toString().toStdString(), navigationTypeOf(type));
  }

 private:
  WebView& owner_;
};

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

std::string WebView::engineUserAgent() { return QWebEngineProfile::defaultProfile()->httpUserAgent().toStdString(); }

WebView::WebView(const Rect& frame) : View(frame) {
  engine_ = new QWebEngineView(this);
  page_ = new Page(*this, engine_);
  engine_->setPage(page_);
  engine_->setGeometry(0, 0, static_cast<int>(frame.width()), static_cast<int>(frame.height()));
  QObject::connect(page_, &QWebEnginePage::loadStarted, engine_, [this] {
    loading_ = true;
    if (delegate_) delegate_->webViewDidStartLoad(*this);
  });
  QObject::connect(page_, &QWebEnginePage::loadFinished, engine_, [this](bool ok) {
    loading_ = false;
    if (!delegate_) return;
    if (ok) {
      delegate_->webViewDidFinishLoad(*this);
    } else {
      delegate_->webViewDidFailLoad(*this);
    }
  });
  engine_->show();
}

WebView::~WebView() {
  delegate_ = nullptr;  // the page may still report while it is torn down
}

void WebView::layoutSubviews() { engine_->setGeometry(0, 0, static_cast<int>(width()), static_cast<int>(height())); }

void WebView::loadRequest(const std::string& url) { engine_->load(QUrl(QString::fromStdString(url))); }

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  engine_->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseUrl)));
}

void WebView::stopLoading() { engine_->stop(); }

bool WebView::canGoBack() const { return page_->action(QWebEnginePage::Back)->isEnabled(); }

void WebView::goBack() { engine_->back(); }

std::string WebView::currentURL() const { return engine_->url().toString().toStdString(); }

void WebView::evaluateJavaScript(const std::string& script, std::function<void(const std::string&)> completion) {
  page_->runJavaScript(QString::fromStdString(script), [completion = std::move(completion)](const QVariant& result) {
    if (completion) completion(result.isValid() ? result.toString().toStdString() : std::string());
  });
}

void WebView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  applyScrolling();
}

// A page that may not scroll keeps its overflow hidden from its first paint on.
void WebView::applyScrolling() {
  auto& scripts = page_->scripts();
  for (const auto& script : scripts.find(kNoScrollScript)) scripts.remove(script);
  page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, scrollEnabled_);
  if (scrollEnabled_) return;
  QWebEngineScript script;
  script.setName(kNoScrollScript);
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setSourceCode("document.documentElement.style.overflow='hidden';document.body.style.overflow='hidden';");
  scripts.insert(script);
}

void WebView::setPageBackgroundColor(const Color& color) { page_->setBackgroundColor(color.toQColor()); }

}  // namespace ui
