/*
 * Shows a web page under an ad banner and serves as the host through which the page's script calls
 * reach the client. An element's redirect becomes url_ and is loaded; navigations are put to the
 * bridge, which lets them load or not, and app-scheme calls are acknowledged to the page and then
 * handed to the bridge. The bridge comes back through the host methods, such as page() for answers
 * and open for routes. Answers may outlive the component, so they hold an HVWebAppPage rather than
 * the component, and the destructor settles who deletes the web view.
 */
#include "web/HVWebAppComponentView.h"

#include <QEvent>
#include <boost/json/serialize.hpp>
#include <algorithm>
#include <QPointer>
#include <fstream>
#include <utility>
#include <sstream>

#include "api/kit/TSLADModel.h"
#include "core/HVDeviceIdentity.h"
#include "core/HVGlobal.h"
#include "core/HVLocationHelper.h"
#include "core/HVLog.h"
#include "core/HVResources.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "kit/TSLADView.h"
#include "platform/DelayedCall.h"
#include "platform/NavigationController.h"
#include "share/HVShareFerrunHelp.h"
#include "web/bridge/HVBridgeAddress.h"

namespace hv {

// The page as the bridge's answers see it. Pending answers keep it; when the component goes first the page
// leaves with them, hidden, and goes once the last has run.
class HVWebAppPage : public HVBridgePage {
 public:
  explicit HVWebAppPage(ui::WebView* view) : view_(view) {}
  ~HVWebAppPage() override {
    // Before adopt the component's view tree owns the web view; after it this page is the only
    // owner. The QPointer is null if the view has already gone, so nothing is deleted twice.
    if (adopted_ && view_) delete view_.data();
  }
  std::string topLevelUrl() const override { return view_ ? view_->currentURL() : std::string(); }
  std::uint64_t pageNumber() const override { return view_ ? view_->pageNumber() : 0; }
  void runJavaScript(const std::string& script) override {
    if (view_) view_->evaluateJavaScript(script, nullptr);
  }
  void adopt() {
    if (!view_) return;
    // The delegate goes first, so that no callback reaches the dying component; leaving the
    // superview keeps the component's own destruction from taking the view along.
    view_->setDelegate(nullptr);
    view_->setHidden(true);
    view_->removeFromSuperview();
    adopted_ = true;
  }

 private:
  QPointer<ui::WebView> view_;
  bool adopted_ = false;
};

namespace {

// One slot for all web app components: a second scan started before the first is taken replaces
// its asker.
std::string& scanAsker() {
  static std::string asker;
  return asker;
}

std::string bridgeScript() {
  std::ifstream file(HVResources::pathOf("TessalyJavascriptBridge.js"), std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// With bounds 600 high and a banner of 50 the page gets 550 from y 50; a banner taller than the
// bounds leaves 0, not a negative height.
ui::Rect belowBanner(const ui::Rect& bounds, double bannerHeight) {
  return {0, bannerHeight, bounds.width(), std::max(0.0, bounds.height() - bannerHeight)};
}

}  // namespace

// Reading empties the slot, so a scan's asker can be claimed once.
std::string HVWebAppComponentView::takeScanAsker() { return std::exchange(scanAsker(), std::string()); }

HVWebAppComponentView::HVWebAppComponentView(const ui::Rect& frame)
    : HVBaseComponentView(frame), settings_(HVJavascriptBridgeSettings::fromResources()) {
  auto* nav = HVAppGlobals::shared().navigationController();
  adView_ = new TSLADView(nav ? std::weak_ptr<ui::ViewController>(nav->shared_from_this())
                              : std::weak_ptr<ui::ViewController>());
  adView_->setFrame({0, 0, frame.width(), 0});
  adView_->showAdWithPosition(kkADPositionWebviewTop);
  // If the banner changes height later, the filter sees its Resize and has the page laid out again
  // below it.
  adView_->installEventFilter(this);
  addSubview(adView_);

  // A web app may be the tab of one not chosen yet: its page, and the engine with it, waits until it shows.
  webView_ = new ui::WebView(belowBanner(bounds(), adView_->height()), ui::WebPageStart::WhenShown);
  webView_->setDelegate(this);
  webView_->setScalesPageToFit(true);
  webView_->setPageBackgroundColor(ui::Color::white());
  webView_->setShowsScrollIndicators(false);
  addSubview(webView_);

  indicatorView_ = new HVIndicatorView(webView_->frame());
  indicatorView_->setDelegate(this);
  indicatorView_->setIndicatorType(HVIndicatorView::Loading);
  addSubview(indicatorView_);
  indicatorView_->setIndicatorType(HVIndicatorView::Hidden);

  page_ = std::make_shared<HVWebAppPage>(webView_);
  bridge_ = std::make_unique<HVJavascriptBridge>(static_cast<HVJavascriptBridgeHost&>(*this), settings_);
}

HVWebAppComponentView::~HVWebAppComponentView() {
  // The bridge goes first so that whatever it holds of page_ is released before the count is read.
  // A count above 1 then means answers are pending. page_ itself lives on until after this body,
  // so webView_ is still valid below.
  bridge_.reset();
  if (page_.use_count() > 1) page_->adopt();  // answers still due: the page goes with them
  webView_->setDelegate(nullptr);
}

std::string HVWebAppComponentView::formedAddress(const std::string& redirect,
                                                 const HVJavascriptBridgeSettings& settings) {
  std::string url = redirect;
  if (!url.starts_with("http://") && !url.starts_with("https://")) url = "http://" + url;
  const auto parsed = HVBridgeAddress::parse(url);
  // The position goes only to the micro site's host or hosts under it, and only when both
  // coordinates are there as strings. An address that does not parse gets none.
  if (parsed && parsed->hostIsOrUnder(settings.microSiteHost)) {
    const auto device = HVDeviceIdentity::sharedInstance().data();
    const auto* longitude = device.if_contains("longitude");
    const auto* latitude = device.if_contains("latitude");
    if (longitude && longitude->is_string() && latitude && latitude->is_string()) {
      url += url.find('?') == std::string::npos ? "?" : "&";
      url += "longitude=" + std::string(longitude->as_string()) + "&latitude=" + std::string(latitude->as_string());
    }
  }
  // A bar is written as %7C, so "a|b" becomes "a%7Cb"; other characters, existing escapes
  // included, pass unchanged.
  std::string out;
  for (char c : url) out += c == '|' ? std::string("%7C") : std::string(1, c);
  return out;
}

void HVWebAppComponentView::setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) {
  HVBaseComponentView::setComponetElement(element);
  const auto& model = element ? element->model : nullptr;
  const auto redirect = model && model->extParams ? model->extParams->redirect : std::nullopt;
  url_ = formedAddress(redirect.value_or(""), settings_);
  loadWebView();
}

void HVWebAppComponentView::loadWebView() { webView_->loadRequest(url_); }

bool HVWebAppComponentView::goBackInPage() {
  if (!webView_->canGoBack()) return false;
  webView_->goBack();
  return true;
}

void HVWebAppComponentView::reload() { webView_->reload(); }

void HVWebAppComponentView::layoutSubviews() {
  HVBaseComponentView::layoutSubviews();
  webView_->setFrame(belowBanner(bounds(), adView_->height()));
  indicatorView_->setFrame(webView_->frame());
}

bool HVWebAppComponentView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == adView_ && event->type() == QEvent::Resize) setNeedsLayout();
  return HVBaseComponentView::eventFilter(watched, event);
}

bool HVWebAppComponentView::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) {
  // The flag tells the bridge that the top document is navigating; a frame inside it passes false.
  return bridge_->decide(url, true) == HVJavascriptBridge::Decision::Load;
}

bool HVWebAppComponentView::webViewShouldStartFrameLoad(ui::WebView&, const std::string& url) {
  return bridge_->decide(url, false) == HVJavascriptBridge::Decision::Load;
}

void HVWebAppComponentView::webViewAppSchemeCall(ui::WebView&, const std::string& url, const std::string& callerOrigin) {
  // The acknowledgement is sent before the call runs, since the call itself may leave the page or
  // close this screen.
  acknowledgeCall(url, callerOrigin);
  bridge_->call(url, callerOrigin);
}

// The bridge's page side keeps each call's frame until its call is in. The script runs in the top document, which
// may be another than the caller (a page of any origin framing a site page) and may have moved on since the call:
// only a top document of the caller's own origin, one that may call, hears the call's address. The engine tells
// which origin called, not which frame; a frame of the same origin is no stranger to the top document.
void HVWebAppComponentView::acknowledgeCall(const std::string& url, const std::string& callerOrigin) {
  if (bridgeTrustOf(callerOrigin, settings_) == HVBridgeTrust::None) return;
  // JSON serialising adds the quotes and escapes those inside, so an address holding a quote mark
  // stays one string literal in the script.
  const auto quoted = [](const std::string& text) { return boost::json::serialize(boost::json::value(text)); };
  webView_->evaluateJavaScript("if (window.location.origin === " + quoted(callerOrigin) +
                                   " && typeof TessalyJavascriptBridge == 'object' && "
                                   "typeof TessalyJavascriptBridge.arrived == 'function') "
                                   "TessalyJavascriptBridge.arrived(" + quoted(url) + ")",
                               nullptr);
}

void HVWebAppComponentView::webViewDidStartLoad(ui::WebView&) {
  indicatorView_->setIndicatorType(HVIndicatorView::Loading);
}

void HVWebAppComponentView::webViewDidFinishLoad(ui::WebView&) {
  didLoad_ = true;
  // Each new document starts without the client's bridge object, so this runs after every finished
  // load.
  injectBridgeScript();
  indicatorView_->setIndicatorType(HVIndicatorView::Hidden);
  const std::string title = webView_->title();
  // A page without a title keeps the former name_, and the delegate is not told.
  if (isEmpty(title)) return;
  name_ = title;
  if (delegate_) delegate_->loadWebTitle(title, webView_->currentURL());
}

// Pages that may call the client get the bridge's page side unless they brought their own.
void HVWebAppComponentView::injectBridgeScript() {
  if (bridgeTrustOf(webView_->currentURL(), settings_) == HVBridgeTrust::None) return;
  const std::string script = bridgeScript();
  if (script.empty()) return;
  // The typeof test keeps a second finish on the same document from replacing a bridge object
  // already in use.
  webView_->evaluateJavaScript("if (typeof TessalyJavascriptBridge != 'object') {\n" + script + "\n}", nullptr);
}

void HVWebAppComponentView::webViewDidFailLoad(ui::WebView&) {
  indicatorView_->setIndicatorType(HVIndicatorView::Failed);
}

void HVWebAppComponentView::indicatorViewLoadFail() {
  // After a first success the view has a page to reload, perhaps one the member moved on to;
  // before that only url_ can be asked for again.
  if (didLoad_) {
    webView_->reload();
  } else {
    loadWebView();
  }
}

std::shared_ptr<HVBridgePage> HVWebAppComponentView::page() { return page_; }

// Shown in the window, inside the top screen of the stack, with nothing presented over it.
bool HVWebAppComponentView::isOnScreen() {
  // A hidden ancestor hides this view too, as with a tab not chosen, so the whole chain is
  // checked.
  for (const ui::View* v = this; v; v = v->superview()) {
    if (v->isHidden()) return false;
  }
  if (!window()->isVisible()) return false;
  auto* nav = HVAppGlobals::shared().navigationController();
  if (!nav) return true;
  // A container further up may be the one presenting, so the parents are asked as well as the
  // stack itself.
  for (ui::ViewController* c = nav; c; c = c->parentViewController()) {
    if (c->presentedViewController()) return false;
  }
  ui::ViewController* top = nav->topViewController();
  if (!top || top->presentedViewController()) return false;
  // viewIfLoaded asks without making the view: a top screen not yet loaded cannot contain this
  // one.
  const ui::View* topView = top->viewIfLoaded();
  return topView && isDescendantOf(topView);
}

void HVWebAppComponentView::runAfter(double seconds, std::function<void()> task) {
  // No target is passed, so the task is not tied to this component: it must hold or check whatever
  // it uses.
  ui::DelayedCall::performAfterDelay(seconds, std::move(task));
}

void HVWebAppComponentView::open(const HVBridgeRoute& route) {
  using N = HVNavigationHelper;
  const auto& first = route.urls.empty() ? std::string() : route.urls.front();
  switch (route.kind) {
    case HVBridgeRoute::Close:
      // Only this page's own screen: never one opened over it, such as a composer with the member's text.
      if (auto* nav = HVAppGlobals::shared().navigationController(); nav && isOnScreen()) {
        nav->popViewControllerAnimated(true);
      }
      break;
    case HVBridgeRoute::Login:
      N::HVNavigationHelperPushToLoginPage();
      break;
    case HVBridgeRoute::PopToRoot:
      HVAppGlobals::shared().whenNavigationReady(
          [](ui::NavigationController& nav) { nav.popToRootViewControllerAnimated(false); });
      break;
    case HVBridgeRoute::UserCenter:
      N::HVNavigationHelperPushToUserCentWithUid(route.id);
      break;
    case HVBridgeRoute::FastText: {
      // The fast composer takes its boards from a component model, so one is made up here with the
      // route's board as its only entry.
      auto model = std::make_shared<HVComponentModel>();
      model->type = "fasttext";
      model->extParams = std::make_shared<HVExtParamsModel>();
      HVExtParamsFastpostForumModel board;
      board.fid = route.boardId;
      board.title = route.title;
      model->extParams->fastpostForumIds = std::vector<HVExtParamsFastpostForumModel>{board};
      model->extParams->isShowTopicTitle = route.showTitle;
      N::HVNavigationHelperPushToFastPublishWith(model, 0);
      break;
    }
    case HVBridgeRoute::Publish:
      // Publish and Poll go through the same helper; the last number, 375 here and 376 there, and
      // the classification set them apart.
      N::HVNavigationHelperPushToPublishWithBoardId(route.boardId, route.classificationId, 375);
      break;
    case HVBridgeRoute::Poll:
      N::HVNavigationHelperPushToPublishWithBoardId(route.boardId, std::nullopt, 376);
      break;
    case HVBridgeRoute::Reply:
      N::HVNavigationHelperPushToPublishWithBoardId(route.boardId, route.id, route.replyToId, false);
      break;
    case HVBridgeRoute::Topic:
      N::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(std::nullopt, route.id, std::nullopt, false,
                                                                       nullptr, nullptr);
      break;
    case HVBridgeRoute::Article:
      N::HVNavigationHelperPushToInfoContentViewWithInfoId(route.id, nullptr, nullptr);
      break;
    case HVBridgeRoute::Scan:
      // The asker is noted before the scan screen opens, so takeScanAsker can find it when the
      // result comes.
      scanAsker() = route.id;
      N::HVNavigationHelperPushToQRCodeAndNotStarLoadWeb(true);
      break;
    case HVBridgeRoute::Browser:
      N::HVNavigationHelperPushToWebViewWithUrl(first);
      break;
    case HVBridgeRoute::ImagePreview:
      N::HVNavigationHelperPushToImagePreviewWithUrlArray(route.urls, route.index);
      break;
  }
}

void HVWebAppComponentView::share(const HVShareMode& mode, ShareResult result) {
  HVShareFerrunHelp::sharedInstance().shareWebWithHVShareMode(mode, std::move(result));
}

void HVWebAppComponentView::requestPosition(Position position) {
  HVLocationHelper::sharedInstance().requestLocationWith(std::move(position));
}

void HVWebAppComponentView::loadTopBarButton(const std::optional<boost::json::value>& description) {
  // Without a delegate there is no one to change the bar, and the description is dropped.
  if (delegate_) delegate_->loadTopBarButton(description);
}

}  // namespace hv
