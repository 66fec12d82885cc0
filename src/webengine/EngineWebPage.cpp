// The browser engine behind ui::WebView, built as a module the view loads on first use.
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/WebPageEngine.h"

namespace {

const char* const kNoScrollScript = "ui_webview_no_scroll";

ui::WebViewNavigationType navigationTypeOf(QWebEnginePage::NavigationType type) {
  switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
      return ui::WebViewNavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeFormSubmitted:
      return ui::WebViewNavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward:
      return ui::WebViewNavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload:
      return ui::WebViewNavigationType::Reload;
    default:
      return ui::WebViewNavigationType::Other;
  }
}

// Asks the view before every main-frame navigation.
class AskingPage : public QWebEnginePage {
 public:
  AskingPage(ui::WebPageClient& client, QObject* parent) : QWebEnginePage(parent), client_(client) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    return !isMainFrame || client_.pageShouldStartLoad(url.toString().toStdString(), navigationTypeOf(type));
  }

 private:
  ui::WebPageClient& client_;
};

class EngineWebPage : public ui::WebPage {
 public:
  EngineWebPage(QWidget* parent, ui::WebPageClient& client) : view_(new QWebEngineView(parent)) {
    page_ = new AskingPage(client, view_);
    view_->setPage(page_);
    QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [&client] { client.pageDidStartLoad(); });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [&client](bool ok) { client.pageDidFinishLoad(ok); });
    view_->show();
  }
  ~EngineWebPage() override { delete view_; }

  void resize(int width, int height) override { view_->setGeometry(0, 0, width, height); }
  void load(const std::string& url) override { view_->load(QUrl(QString::fromStdString(url))); }
  void setHtml(const std::string& html, const std::string& baseUrl) override {
    view_->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseUrl)));
  }
  void stop() override { view_->stop(); }
  bool canGoBack() const override { return page_->action(QWebEnginePage::Back)->isEnabled(); }
  void goBack() override { view_->back(); }
  std::string url() const override { return view_->url().toString().toStdString(); }
  void runScript(const std::string& script, std::function<void(const std::string&)> completion) override {
    page_->runJavaScript(QString::fromStdString(script), [completion = std::move(completion)](const QVariant& result) {
      if (completion) completion(result.isValid() ? result.toString().toStdString() : std::string());
    });
  }
  // A page that may not scroll keeps its overflow hidden from its first paint on.
  void setScrollEnabled(bool enabled) override {
    auto& scripts = page_->scripts();
    for (const auto& script : scripts.find(kNoScrollScript)) scripts.remove(script);
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, enabled);
    if (enabled) return;
    QWebEngineScript script;
    script.setName(kNoScrollScript);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setSourceCode("document.documentElement.style.overflow='hidden';document.body.style.overflow='hidden';");
    scripts.insert(script);
  }
  void setBackgroundColor(const QColor& color) override { page_->setBackgroundColor(color); }

 private:
  QWebEngineView* view_;
  AskingPage* page_;
};

}  // namespace

extern "C" ui::WebPage* hv_make_web_page(QWidget* parent, ui::WebPageClient* client) {
  return new EngineWebPage(parent, *client);
}

extern "C" const char* hv_web_engine_user_agent() {
  static const std::string agent = QWebEngineProfile::defaultProfile()->httpUserAgent().toStdString();
  return agent.c_str();
}
