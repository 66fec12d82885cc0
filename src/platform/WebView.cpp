#include "platform/WebView.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLibrary>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <utility>
#include <vector>

#include "core/HVInvocationOperation.h"
#include "core/HVOperationQueue.h"
#include "core/HVOwner.h"

namespace ui {
namespace {

struct EngineModule {
  WebPageMaker makePage = nullptr;
  WebEngineAgentReader readAgent = nullptr;
  WebEngineSchemeRegistrar registerScheme = nullptr;
  WebEngineStarter start = nullptr;
};

std::vector<std::string>& appSchemes() {
  static std::vector<std::string> schemes;
  return schemes;
}

std::atomic<bool>& engineMapped() {
  static std::atomic<bool> mapped{false};
  return mapped;
}

// The module and the libraries it pulls in, mapped and their functions found: nothing else, so that a worker
// may do it. A second caller waits for the first.
const EngineModule& mappedEngineModule() {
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
    found.registerScheme = reinterpret_cast<WebEngineSchemeRegistrar>(library.resolve(kWebEngineSchemeRegistrarName));
    found.start = reinterpret_cast<WebEngineStarter>(library.resolve(kWebEngineStarterName));
    return found;
  }();
  engineMapped() = true;
  return module;
}

// The engine's road on the main thread: mapped on a worker when warmed, then started on a later turn.
enum class EngineStage { Cold, Mapping, StartQueued, Started };

struct EngineState {
  EngineStage stage = EngineStage::Cold;
  bool schemesGiven = false;
  std::vector<std::function<void()>> waiters;  // told once it has started
};

EngineState& engineState() {
  static EngineState state;
  return state;
}

// The module mapped (now, on this thread, when no worker has) and given the app's schemes, which the engine takes
// only until it starts: an unknown scheme's navigation would never be asked.
const EngineModule& loadedEngineModule() {
  const EngineModule& module = mappedEngineModule();
  auto& state = engineState();
  if (state.schemesGiven) return module;
  state.schemesGiven = true;
  if (module.registerScheme) {
    for (const auto& scheme : appSchemes()) module.registerScheme(scheme.c_str());
  }
  return module;
}

// The engine started now when it has not: its profile made and its helper processes forked, on the main thread
// as the engine requires. Whoever waited for it is told after.
const EngineModule& engineModule() {
  const EngineModule& module = loadedEngineModule();
  auto& state = engineState();
  if (state.stage == EngineStage::Started) return module;
  state.stage = EngineStage::Started;
  if (module.start) module.start();
  auto waiters = std::exchange(state.waiters, {});
  for (const auto& call : waiters) call();
  return module;
}

// Started on a later turn of the loop, never inside the call that warmed it (a screen being opened).
void startOnALaterTurn() {
  engineState().stage = EngineStage::StartQueued;
  QTimer::singleShot(0, QCoreApplication::instance(), [] { engineModule(); });
}

struct PageSettings {
  std::string userAgent;
  WebView::JavaScriptPanels panels;
  std::function<void(bool)> fullScreen;
};

PageSettings& pageSettings() {
  static PageSettings settings;
  return settings;
}

std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

bool isWebScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data" || scheme == "blob";
}

// Whether `view`, or a view inside it, draws over `area` (in the root's coordinates).
bool drawsOver(View& view, const QRectF& area) {
  if (view.isHidden() || view.alpha() <= 0) return false;
  const QRectF inside = area.intersected(view.convertRect(view.bounds(), nullptr).toQt());
  if (inside.isEmpty()) return false;
  if (!view.drawsNothing()) return true;
  const auto subs = view.subviews();
  return std::any_of(subs.begin(), subs.end(), [&](View* s) { return drawsOver(*s, inside); });
}

}  // namespace

// Before each window's paint, every page in it is shown live or still as what lies above it asks.
class PageCovers : public QObject {
 public:
  static PageCovers& shared() {
    static QPointer<PageCovers> covers;
    if (!covers) covers = new PageCovers(QCoreApplication::instance());
    return *covers;
  }
  void add(WebView* view) { views_.push_back(view); }
  void remove(WebView* view) { std::erase(views_, view); }
  void watch(QWidget* window) {
    std::erase_if(windows_, [](const QPointer<QWidget>& gone) { return !gone; });
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
    windows_.emplace_back(window);
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::UpdateRequest) return false;
    for (WebView* view : std::vector<WebView*>(views_)) {
      if (view->page_ && view->window() == watched) view->showStill(view->isCovered());
    }
    return false;
  }

 private:
  using QObject::QObject;
  std::vector<WebView*> views_;
  std::vector<QPointer<QWidget>> windows_;
};

void WebView::setDefaultUserAgent(std::string agent) { pageSettings().userAgent = std::move(agent); }

void WebView::registerAppScheme(const std::string& scheme) {
  auto& schemes = appSchemes();
  if (std::find(schemes.begin(), schemes.end(), scheme) != schemes.end()) return;
  if (engineState().schemesGiven) {
    qWarning("scheme %s comes after the engine's load: the engine will not ask for it", scheme.c_str());
  }
  schemes.push_back(scheme);
}

void WebView::setJavaScriptPanels(JavaScriptPanels panels) { pageSettings().panels = std::move(panels); }

void WebView::setFullScreenHandler(std::function<void(bool)> handler) {
  pageSettings().fullScreen = std::move(handler);
}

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

bool WebView::isEngineLoaded() { return engineState().stage == EngineStage::Started; }

void WebView::whenEngineLoaded(std::function<void()> call) {
  if (isEngineLoaded()) return call();
  engineState().waiters.push_back(std::move(call));
}

void WebView::warmEngine() {
  auto& state = engineState();
  if (state.stage == EngineStage::Cold) {
    state.stage = EngineStage::Mapping;
    static const hv::HVOwner engine;  // lives as long as the process
    hv::HVOperationQueue::GlobalQueue().addOperation(hv::HVInvocationOperation::create(
        engine,
        [] {
          mappedEngineModule();
          return std::shared_ptr<void>();
        },
        [](const std::shared_ptr<void>&) {
          if (engineState().stage == EngineStage::Mapping) startOnALaterTurn();
        }));
  } else if (state.stage == EngineStage::Mapping && engineMapped()) {
    startOnALaterTurn();  // the worker's word may have gone to a main thread replaced meanwhile
  }
}

std::string WebView::engineUserAgent() {
  const auto read = engineModule().readAgent;
  return read ? read() : "";
}

WebView::WebView(const Rect& frame, WebPageStart start) : View(frame), pageWaitsForShow_(start == WebPageStart::WhenShown) {
  PageCovers::shared().add(this);
  if (!pageWaitsForShow_) makePage();
}

void WebView::makePage() {
  pageWaitsForShow_ = false;
  if (const auto make = engineModule().makePage) page_.reset(make(this, this));
  if (!page_) return;
  page_->resize(static_cast<int>(width()), static_cast<int>(height()));
  if (!pageSettings().userAgent.empty()) page_->setUserAgent(pageSettings().userAgent);
  if (!scrollEnabled_) page_->setScrollEnabled(false);
  if (showsScrollIndicators_) page_->setShowsScrollIndicators(*showsScrollIndicators_);
  if (pageBackground_) page_->setBackgroundColor(pageBackground_->toQColor());
  if (!pending_) return;
  const PendingLoad load = std::move(*pending_);
  pending_.reset();
  if (load.html) {
    page_->setHtml(*load.html, load.address);
  } else {
    loadInPage(load.address, load.headers);
  }
}

bool WebView::event(QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (pageWaitsForShow_) makePageOnceEngineRuns();
    PageCovers::shared().watch(window());
  }
  return View::event(event);
}

// Starting the engine here would hold the screen being opened: until it runs, the view stays as it is drawn
// without a page, and the page is made on the turn the engine has started.
void WebView::makePageOnceEngineRuns() {
  if (isEngineLoaded()) return makePage();
  if (waitsForEngine_) return;
  waitsForEngine_ = true;
  warmEngine();
  whenEngineLoaded([view = QPointer<WebView>(this)] {
    if (view && view->pageWaitsForShow_) view->makePage();
  });
}

bool WebView::isCovered() const {
  if (effectiveAlpha() < 1) return true;
  QRectF shown = convertRect(bounds(), nullptr).toQt();
  for (const View* v = superview(); v; v = v->superview()) shown &= v->convertRect(v->bounds(), nullptr).toQt();
  if (shown.isEmpty()) return false;
  for (const View* v = this; v->superview(); v = v->superview()) {
    const auto siblings = v->superview()->subviews();
    auto above = std::find(siblings.begin(), siblings.end(), v);
    if (above == siblings.end()) continue;
    for (++above; above != siblings.end(); ++above) {
      if (drawsOver(**above, shown)) return true;
    }
  }
  return false;
}

void WebView::showStill(bool still) {
  if (still == still_ || !page_) return;
  still_ = still;
  QWidget* engine = page_->widget();
  stillPicture_ = still ? engine->grab().toImage() : QImage();
  engine->setVisible(!still);
  update();
  // A plain view above the page is known to draw nothing only once it has been painted: look again after this paint.
  if (still) QTimer::singleShot(0, this, [this] { showStill(isCovered()); });
}

void WebView::drawRect(QPainter& painter, const Rect&) {
  if (still_ && !stillPicture_.isNull()) painter.drawImage(bounds().toQt(), stillPicture_, stillPicture_.rect());
}

WebView::~WebView() {
  PageCovers::shared().remove(this);
  *open_ = false;  // a confirm still waiting answers cancel
  delegate_ = nullptr;  // the page may still report while it is torn down
  page_.reset();
}

bool WebView::pageShouldStartLoad(const std::string& url, WebViewNavigationType type, bool isMainFrame) {
  const bool allowed = shouldStartLoad(url, type, isMainFrame);
  // A refused redirect ends the load it answers, whose end comes under that load's own address.
  if (!allowed && isMainFrame && type != WebViewNavigationType::Redirect) {
    refused_.push_back(url);
    asked_ = false;
  }
  return allowed;
}

bool WebView::shouldStartLoad(const std::string& url, WebViewNavigationType type, bool isMainFrame) {
  if (!isWebScheme(schemeOf(url))) return false;
  if (!delegate_) return true;
  return isMainFrame ? delegate_->webViewShouldStartLoad(*this, url, type)
                     : delegate_->webViewShouldStartFrameLoad(*this, url);
}

void WebView::pageAppSchemeCall(const std::string& url, const std::string& callerOrigin) {
  if (delegate_) delegate_->webViewAppSchemeCall(*this, url, callerOrigin);
}

void WebView::pageAlert(const std::string& message) {
  if (pageSettings().panels.alert) pageSettings().panels.alert(message);
}

bool WebView::pageConfirm(const std::string& message) {
  const auto& confirm = pageSettings().panels.confirm;
  if (!confirm) return false;
  return confirm(message, [open = std::weak_ptr<bool>(open_)] {
    const auto still = open.lock();
    return still && *still;
  });
}

void WebView::pageFullScreen(bool on) {
  if (pageSettings().fullScreen) pageSettings().fullScreen(on);
}

bool WebView::isRefusedLoad(const std::string& url, bool forget) {
  if (!isWebScheme(schemeOf(url))) return true;
  const auto found = std::find(refused_.begin(), refused_.end(), url);
  if (found == refused_.end()) return false;
  if (forget) refused_.erase(found);
  return true;
}

void WebView::pageDidStartLoad(const std::string& url) {
  if (isRefusedLoad(url, false)) return;
  asked_ = false;
  loading_ = true;
  ++pageNumber_;
  if (delegate_) delegate_->webViewDidStartLoad(*this);
}

void WebView::pageDidFinishLoad(const std::string& url, bool ok) {
  if (isRefusedLoad(url, true)) return;
  asked_ = false;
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

void WebView::loadRequest(const std::string& url) { loadRequest(url, {}); }

void WebView::reload() {
  if (page_) page_->reload();
}

std::string WebView::title() const { return page_ ? page_->title() : std::string(); }

void WebView::loadRequest(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
  if (pageWaitsForShow_) {
    asked_ = isWebScheme(schemeOf(url));
    pending_ = PendingLoad{url, headers, std::nullopt};
    return;
  }
  if (!page_) return;
  asked_ = isWebScheme(schemeOf(url));
  loadInPage(url, headers);
}

void WebView::loadInPage(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers) {
  if (headers.empty()) {
    page_->load(url);
  } else {
    page_->load(url, headers);
  }
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseUrl) {
  if (pageWaitsForShow_) pending_ = PendingLoad{baseUrl, {}, html};
  if (page_) page_->setHtml(html, baseUrl);
}

void WebView::stopLoading() {
  asked_ = false;
  pending_.reset();
  if (page_) page_->stop();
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

void WebView::setShowsScrollIndicators(bool shows) {
  showsScrollIndicators_ = shows;
  if (page_) page_->setShowsScrollIndicators(shows);
}

void WebView::setPageBackgroundColor(const Color& color) {
  pageBackground_ = color;
  if (page_) page_->setBackgroundColor(color.toQColor());
}

}  // namespace ui
