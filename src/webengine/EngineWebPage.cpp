// The browser engine behind ui::WebView, built as a module the view loads on first use.
#include <QChildEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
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
#include <map>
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

// "" for a document without an origin of its own (an opaque one, or none). An internationalised name stays in
// ASCII, as the document's own window.location.origin has it, where the toolkit's text would show it in Unicode.
std::string originOf(const QUrl& initiator) {
  if (!initiator.isValid() || initiator.host().isEmpty()) return {};
  return initiator.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toStdString();
}

class AskingPage;

// The pages alive, by the number each stamps on its app-scheme requests.
std::map<quint64, AskingPage*>& pagesByNumber() {
  static std::map<quint64, AskingPage*> pages;
  return pages;
}

const char* const kPageHeader = "X-Hv-Page";

// A page's app-scheme requests pass here on their way to the scheme's handler: only a frame's navigation that
// the page let through goes on, stamped with the page's number, so the handler knows whose it is.
class AppSchemeStamps : public QWebEngineUrlRequestInterceptor {
 public:
  AppSchemeStamps(AskingPage& page, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), page_(page) {}
  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

 private:
  AskingPage& page_;
};

// An app scheme's address is only ever a message to the app, never a page: every request for one ends here,
// cut off before it commits anything (an aborted navigation leaves the frame's page as it was), and goes to
// the page that stamped it.
class AppSchemeRequests : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

// In a window the pages are drawn without OpenGL, as every other view is: drawn through it, a page made the
// toolkit replace the window with a new native one (gone a moment, then black), or, with the window made for it
// from the start, compose every frame of every screen through it. Asked of the toolkit before the engine first
// reads it, unless the member's environment names a backend: the environment, which every program the client
// starts inherits (a link handed to the desktop), stays the member's.
void drawWithoutOpenGL() {
  static const bool asked = [] {
    const bool named =
        !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE");
    if (!named && QGuiApplication::platformName() != QLatin1String("offscreen")) {
      QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    return true;
  }();
  (void)asked;
}

// The profile every page shares, with the app schemes' handler installed once.
QWebEngineProfile* sharedProfile() {
  static QWebEngineProfile* const profile = [] {
    drawWithoutOpenGL();
    auto* p = QWebEngineProfile::defaultProfile();
    auto* handler = new AppSchemeRequests(p);
    for (const auto& scheme : appSchemes()) p->installUrlSchemeHandler(scheme, handler);
    return p;
  }();
  return profile;
}

// Asks the view before every navigation, frames included, and hands it the page's panels and its calls. A page
// whose view goes while a panel waits is let go once the panel has returned.
class AskingPage : public QWebEnginePage {
 public:
  AskingPage(ui::WebPageClient& client, QObject* parent)
      : QWebEnginePage(sharedProfile(), parent), client_(&client), number_(++lastNumber_) {
    setUrlRequestInterceptor(new AppSchemeStamps(*this, this));
    pagesByNumber()[number_] = this;
  }
  ~AskingPage() override { pagesByNumber().erase(number_); }

  bool inPanel() const { return inPanel_; }
  void forgetClient() { client_ = nullptr; }

  // Only a frame's request the navigation decision let through (each once) is stamped; anything else a page
  // asks of an app scheme, a picture or a script, never reaches the handler.
  void stamp(QWebEngineUrlRequestInfo& info) {
    const auto type = info.resourceType();
    const bool frame =
        type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame || type == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
    if (!frame || !letThrough_.take(info.requestUrl())) {
      info.block(true);
      return;
    }
    info.setHttpHeader(kPageHeader, QByteArray::number(number_));
    if (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) topFrameAsks_.add(info.requestUrl());
  }

  // A frame's navigation to an app scheme reaches the app with the origin of the document that started it: the
  // navigation decision knows only whether it is the top frame, and a frame of another origin inside a page
  // must not pass for the page. A server's redirect there is no call, whoever's request it answers (it keeps
  // that request's initiator, the embedding page for a new frame): the engine puts its User-Agent header on the
  // request a redirect leads to, and never on a document's own move to a scheme other than the web's, which it
  // types as a redirect too while the page loads or when it moves a frame already there. The call goes to the
  // app on the next turn, outside the engine's own call.
  void appSchemeRequest(const QUrl& url, const QUrl& initiator, bool afterRedirect) {
    const bool topFrame = topFrameAsks_.take(url);
    if (afterRedirect) return;
    if (topFrame) topFrameCalls_.add(url);
    QMetaObject::invokeMethod(
        this, [this, address = url.toString().toStdString(), origin = originOf(initiator)] {
          if (client_) client_->pageAppSchemeCall(address, origin);
        },
        Qt::QueuedConnection);
  }

  // A call the top frame's document makes while its page loads ends that load under the call's address when
  // the call's refusal is the last of the load to end: the page itself has loaded.
  bool wasTopFrameCall(const QUrl& url) { return topFrameCalls_.take(url); }

 protected:
  // An app scheme's navigation goes on, to be told apart and cut off by the scheme's handler (above).
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isAppScheme(url)) {
      if (!client_) return false;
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
  static inline quint64 lastNumber_ = 0;
  ui::WebPageClient* client_;
  const quint64 number_;
  RecentAddresses letThrough_;
  RecentAddresses topFrameAsks_;
  RecentAddresses topFrameCalls_;
  bool inPanel_ = false;
};

void AppSchemeStamps::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (isAppScheme(info.requestUrl())) page_.stamp(info);
}

void AppSchemeRequests::requestStarted(QWebEngineUrlRequestJob* job) {
  const auto headers = job->requestHeaders();
  const auto page = pagesByNumber().find(headers.value(kPageHeader).toULongLong());
  if (page != pagesByNumber().end())
    page->second->appSchemeRequest(job->requestUrl(), job->initiator(), headers.contains("User-Agent"));
  job->fail(QWebEngineUrlRequestJob::RequestAborted);
}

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
        const bool loaded =
            info.status() == QWebEngineLoadingInfo::LoadSucceededStatus || page_->wasTopFrameCall(info.url());
        client.pageDidFinishLoad(loads_.ended(info.url()).toString().toStdString(), loaded);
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
  drawWithoutOpenGL();
  return new EngineWebPage(parent, *client);
}

// Kept as written (path syntax): the engine neither lowercases the action nor rewrites the arguments.
extern "C" void hv_register_app_scheme(const char* name) {
  QWebEngineUrlScheme scheme(name);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(scheme);
  appSchemes().emplace_back(name);
}

// Read as the engine starts, before a page gives the shared profile the app's own agent.
extern "C" const char* hv_web_engine_user_agent() {
  static const std::string agent = sharedProfile()->httpUserAgent().toStdString();
  return agent.c_str();
}

// The shared profile made, with its schemes' handler, and the helper processes forked; the agent is read on the way.
extern "C" void hv_start_web_engine() { hv_web_engine_user_agent(); }
