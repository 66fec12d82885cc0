// The browser engine behind ui::WebView, built as a module the view loads on first use.
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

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
    case QWebEnginePage::NavigationTypeRedirect:
      return ui::WebViewNavigationType::Redirect;
    default:
      return ui::WebViewNavigationType::Other;
  }
}

std::vector<QByteArray>& appSchemes() {
  static std::vector<QByteArray> schemes;
  return schemes;
}

bool isAppScheme(const QUrl& url) {
  const QByteArray scheme = url.scheme().toLatin1();
  return std::find(appSchemes().begin(), appSchemes().end(), scheme) != appSchemes().end();
}

// An app scheme's address is only ever a message to the app, never a page: every request for one ends here,
// cut off before it commits anything (an aborted navigation leaves the frame's page as it was).
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestAborted); }
};

// A few dozen addresses, the oldest forgotten first, so one whose report never came does not stay.
class RecentAddresses {
 public:
  void add(const QUrl& url) {
    if (urls_.size() == kKept) urls_.pop_front();
    urls_.push_back(url);
  }
  bool take(const QUrl& url) {
    const auto found = std::find(urls_.begin(), urls_.end(), url);
    if (found == urls_.end()) return false;
    urls_.erase(found);
    return true;
  }
  std::optional<QUrl> takeLatest() {
    if (urls_.empty()) return std::nullopt;
    QUrl latest = urls_.back();
    urls_.pop_back();
    return latest;
  }

 private:
  static constexpr std::size_t kKept = 64;
  std::deque<QUrl> urls_;
};

// The top frame's loads under way by the address each started with. The engine reports the end of a load that
// a redirect sent elsewhere under the address it was sent to, which no start named: such an end is the latest
// load's, and is reported under its address, so the view can match it to its start.
class LoadsUnderWay {
 public:
  void started(const QUrl& url) { urls_.add(url); }
  QUrl ended(const QUrl& url) {
    if (urls_.take(url)) return url;
    return urls_.takeLatest().value_or(url);
  }

 private:
  RecentAddresses urls_;
};

// A frame's navigation to an app scheme reaches the app with the origin of the document that started it: the
// navigation decision knows only whether it is the top frame, and a frame of another origin inside a page must
// not pass for the page. Only a request the decision let through (each handed on once) is a call: a redirect
// keeps the initiator of the request it answers, the embedding page for a new frame. The call goes to the app on
// the next turn, outside the engine's own call.
class AppSchemeCalls : public QWebEngineUrlRequestInterceptor {
 public:
  AppSchemeCalls(ui::WebPageClient*& client, RecentAddresses& letThrough, QObject* parent)
      : QWebEngineUrlRequestInterceptor(parent), client_(client), letThrough_(letThrough) {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const auto type = info.resourceType();
    if (!isAppScheme(info.requestUrl())) return;
    if (type != QWebEngineUrlRequestInfo::ResourceTypeMainFrame && type != QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
      return;
    if (!letThrough_.take(info.requestUrl())) return;
    const QUrl initiator = info.initiator();
    const std::string origin = initiator.isValid() && !initiator.host().isEmpty()
                                   ? initiator.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                                        QUrl::RemoveUserInfo).toStdString()
                                   : std::string();
    QMetaObject::invokeMethod(
        this, [this, url = info.requestUrl().toString().toStdString(), origin] {
          if (client_) client_->pageAppSchemeCall(url, origin);
        },
        Qt::QueuedConnection);
  }

 private:
  ui::WebPageClient*& client_;
  RecentAddresses& letThrough_;
};

// The profile every page shares, with the app schemes' refusing handler installed once.
QWebEngineProfile* sharedProfile() {
  static QWebEngineProfile* const profile = [] {
    auto* p = QWebEngineProfile::defaultProfile();
    auto* handler = new RefusingSchemeHandler(p);
    for (const auto& scheme : appSchemes()) p->installUrlSchemeHandler(scheme, handler);
    return p;
  }();
  return profile;
}

// Asks the view before every navigation, frames included, and hands it the page's panels. A page whose view
// goes while a panel waits is let go once the panel has returned.
class AskingPage : public QWebEnginePage {
 public:
  AskingPage(ui::WebPageClient& client, QObject* parent)
      : QWebEnginePage(sharedProfile(), parent), client_(&client) {
    setUrlRequestInterceptor(new AppSchemeCalls(client_, letThrough_, this));
  }

  bool inPanel() const { return inPanel_; }
  void forgetClient() { client_ = nullptr; }

 protected:
  // An app scheme's navigation that a document started goes on to be told apart by its caller, then cut off
  // (above). What the engine calls a redirect is no call: a server's answer is no document's, and the engine
  // names a document's move before its load finished, or of a frame already there, alike.
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isAppScheme(url)) {
      if (!client_ || type == NavigationTypeRedirect) return false;
      letThrough_.add(url);
      return true;
    }
    return client_ && client_->pageShouldStartLoad(url.toString().toStdString(), navigationTypeOf(type), isMainFrame);
  }
  void javaScriptAlert(const QUrl&, const QString& message) override {
    if (client_) client_->pageAlert(message.toStdString());
  }
  bool javaScriptConfirm(const QUrl&, const QString& message) override {
    if (!client_) return false;
    inPanel_ = true;
    QPointer<QObject> view(parent());
    const bool answer = client_ ? client_->pageConfirm(message.toStdString()) : false;
    inPanel_ = false;
    if (!client_ && view) view->deleteLater();
    return answer;
  }

 private:
  ui::WebPageClient* client_;
  RecentAddresses letThrough_;
  bool inPanel_ = false;
};

// The engine hands a key that carries text to the page as typing and never hands it back, even when the page
// left it alone. Escape's text is a control character that types nothing: without it, an Escape the page did
// not prevent comes back to the view's parent and on to the window's back key.
class EscapeTypesNothing : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child->isWidgetType()) child->installEventFilter(this);
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->text().isEmpty()) return false;
    QKeyEvent bare(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
    bare.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(watched, &bare);
    key->setAccepted(bare.isAccepted());
    return true;
  }
};

class EngineWebPage : public ui::WebPage {
 public:
  EngineWebPage(QWidget* parent, ui::WebPageClient& client) : view_(new QWebEngineView(parent)) {
    view_->installEventFilter(new EscapeTypesNothing(view_));
    page_ = new AskingPage(client, view_);
    view_->setPage(page_);
    // Other schemes than the app's own are never handed to the desktop.
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    QObject::connect(page_, &QWebEnginePage::loadingChanged, view_, [this, &client](const QWebEngineLoadingInfo& info) {
      if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        loads_.started(info.url());
        client.pageDidStartLoad(info.url().toString().toStdString());
      } else {
        client.pageDidFinishLoad(loads_.ended(info.url()).toString().toStdString(),
                                 info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
      }
    });
    QObject::connect(page_, &QWebEnginePage::fullScreenRequested, view_, [&client](QWebEngineFullScreenRequest request) {
      request.accept();
      client.pageFullScreen(request.toggleOn());
    });
    view_->show();
  }
  ~EngineWebPage() override {
    if (!page_->inPanel()) {
      delete view_;
      return;
    }
    // The page's confirm is still on the stack: it deletes the view when it returns.
    page_->forgetClient();
    QObject::disconnect(page_, nullptr, view_, nullptr);
    view_->hide();
    view_->setParent(nullptr);
  }

  void resize(int width, int height) override { view_->setGeometry(0, 0, width, height); }
  void load(const std::string& url) override { view_->load(QUrl(QString::fromStdString(url))); }
  void reload() override { view_->reload(); }
  // The engine names a page without a title after its address; that is no title.
  std::string title() const override {
    const QString title = page_->title();
    const QUrl url = page_->url();
    QString bare = url.toString(QUrl::RemoveScheme);
    if (bare.startsWith(QStringLiteral("//"))) bare.remove(0, 2);
    if (title == url.toString() || title == bare || title == url.toDisplayString()) return {};
    return title.toStdString();
  }
  void setUserAgent(const std::string& agent) override {
    page_->profile()->setHttpUserAgent(QString::fromStdString(agent));
  }
  void setShowsScrollIndicators(bool shows) override {
    page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shows);
  }
  void load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) override {
    QWebEngineHttpRequest request(QUrl(QString::fromStdString(url)));
    for (const auto& [name, value] : headers)
      request.setHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    view_->load(request);
  }
  void setHtml(const std::string& html, const std::string& baseUrl) override {
    view_->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(baseUrl)));
  }
  void stop() override { view_->stop(); }
  bool canGoBack() const override { return page_->history()->canGoBack(); }
  void goBack() override { page_->history()->back(); }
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
  QWidget* widget() const override { return view_; }

 private:
  QWebEngineView* view_;
  AskingPage* page_;
  LoadsUnderWay loads_;
};

}  // namespace

extern "C" ui::WebPage* hv_make_web_page(QWidget* parent, ui::WebPageClient* client) {
  return new EngineWebPage(parent, *client);
}

// Kept as written (path syntax): the engine neither lowercases the action nor rewrites the arguments.
extern "C" void hv_register_app_scheme(const char* name) {
  QWebEngineUrlScheme scheme(name);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(scheme);
  appSchemes().emplace_back(name);
}

extern "C" const char* hv_web_engine_user_agent() {
  static const std::string agent = QWebEngineProfile::defaultProfile()->httpUserAgent().toStdString();
  return agent.c_str();
}
