/*
 * Shows an ad's address in a web view under a top bar built by hand, with a thin progress strip
 * below the bar. viewDidLoad builds the views, makes this object the web view's delegate and
 * starts the load. From then on the delegate calls drive the strip: starts and ends change a pair
 * of counters, updateProgress turns them into a fraction, and setProgress animates the width. The
 * page's own ready state completes the strip, after which resetProgressBar clears the counters for
 * the next navigation.
 */
#include "kit/TSLADWebViewController.h"

#include <algorithm>

#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/Window.h"

namespace hv {
namespace {

// The bar is 64 high: its 44-high controls start at 20, and the web view begins where the bar
// ends.
constexpr double kTopBarHeight = 64;
constexpr double kBarTop = 20;

// The comparison is case-sensitive and looks at the prefix alone, so an address without a scheme
// does not count as a web link.
bool isWebLink(const std::string& address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

// url_ holds the escaped form, so url() may differ from the string passed in.
TSLADWebViewController::TSLADWebViewController(const std::string& url) : url_(stringByAddingAddressEscapes(url)) {}

// The page goes later than its controller and may still report a finished load meanwhile.
TSLADWebViewController::~TSLADWebViewController() {
  if (viewIfLoaded() && webView_) webView_->setDelegate(nullptr);
}

// With no parent and no key window or root controller to stand in for it, nothing is presented and
// the caller is not told.
void TSLADWebViewController::present(ui::ViewController* parent, const std::string& url) {
  if (!parent) {
    ui::Window* window = ui::Window::keyWindow();
    parent = window ? window->rootViewController() : nullptr;
  }
  if (!parent) return;
  parent->presentViewController(std::make_shared<TSLADWebViewController>(url), true);
}

void TSLADWebViewController::viewDidLoad() {
  ui::View* page = view();
  const double width = ui::Screen::main().bounds().width();
  page->setBackgroundColor(ui::Color());
  auto* bar = new ui::View({0, 0, width, kTopBarHeight});
  bar->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  page->addSubview(bar);
  auto* title = new ui::Label({(width - 100) / 2, kBarTop, 100, 44});
  title->setText("推广");
  title->setFont(ui::Font::boldSystemFont(20));
  title->setTextColor(ui::Color::fromWhite(1));
  title->setTextAlignment(ui::TextAlignment::Center);
  bar->addSubview(title);
  auto* back = new ui::Button({0, kBarTop, 44, 44});
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_n.png"));
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_h.png"), ui::StateHighlighted);
  back->addAction([this](ui::Control&) { doGoBack(); }, ui::TouchUpInside);
  back->setBackButton(true);
  bar->addSubview(back);
  closeBtn_ = new ui::Button({44, kBarTop, 44, 44});
  closeBtn_->setTitle(HVLocalizedString("webView_close"));
  closeBtn_->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  closeBtn_->addAction([this](ui::Control&) { doCloseView(); }, ui::TouchUpInside);
  closeBtn_->setHidden(true);
  bar->addSubview(closeBtn_);
  webView_ = new ui::WebView({0, kTopBarHeight, width, page->height() - kTopBarHeight});
  webView_->setDelegate(this);
  webView_->setScalesPageToFit(true);
  webView_->setBackgroundColor(ui::Color::fromWhite(1));
  page->addSubview(webView_);
  indicatorView_ = new ui::View();
  indicatorView_->setBackgroundColor(ui::Color::skin("fr_forum_webview_progress_color"));
  page->addSubview(indicatorView_);
  // Reads the web view's top edge and sets the strip's frame, so both views have to exist by now.
  resetProgressBar();
  // Comes last so that the delegate and the strip are ready for the first callbacks. An address
  // that is not a web link leaves the page blank under a working bar.
  if (isWebLink(url_)) webView_->loadRequest(url_);
}

// Once the user has stepped back in the history, the close button appears, so leaving does not
// take a step through every remaining page. With no history left, back itself closes the
// controller.
void TSLADWebViewController::doGoBack() {
  if (webView_->canGoBack()) {
    webView_->goBack();
    closeBtn_->setHidden(false);
  } else {
    dismissViewControllerAnimated(true);
  }
}

void TSLADWebViewController::doCloseView() { dismissViewControllerAnimated(true); }

// Only web pages load here; any other scheme is refused, never handed to another program.
bool TSLADWebViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) {
  if (!isWebLink(url)) return false;
  // Recorded when the navigation is allowed, before it loads, so it can name a page that later
  // fails.
  currentURL_ = url;
  return true;
}

// maxLoadCount_ keeps the highest number of loads open at once since the last reset. The strip
// jumps to 0.1 on the first start only; later starts, such as those of frames, find the progress
// already there.
void TSLADWebViewController::webViewDidStartLoad(ui::WebView&) {
  loadingCount_ += 1;
  maxLoadCount_ = std::max(maxLoadCount_, loadingCount_);
  if (currentProgress_ < 0.1) {
    indicatorView_->setHidden(false);
    setProgress(0.1);
  }
}

void TSLADWebViewController::loadEnded() {
  // A reset zeroes the count while loads may still be open, so a late end would otherwise take it
  // below zero.
  loadingCount_ = std::max(loadingCount_ - 1, 0.0);
  updateProgress();
}

void TSLADWebViewController::webViewDidFinishLoad(ui::WebView& webView) {
  loadEnded();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  // The ready state arrives through a callback, by which time the controller may be gone; the weak
  // pointer is checked before any member is touched.
  webView.evaluateJavaScript("document.readyState", [weak, this](const std::string& state) {
    if (weak.expired()) return;
    interactive_ = state == "interactive";
    // Needed to finish the strip: when the last load ends the count is 0, and updateProgress then
    // adds nothing.
    if (state == "complete") setProgress(1);
  });
}

void TSLADWebViewController::webViewDidFailLoad(ui::WebView&) { loadEnded(); }

// No loads yet or none left gives no step, never a division by zero.
void TSLADWebViewController::updateProgress() {
  if (maxLoadCount_ <= 0) return;
  const double p = currentProgress_;
  // Moves by the share of loads still open: at 0.1 with one of two loads left, 0.1 + 0.9 * 1 / 2
  // gives 0.55.
  setProgress(std::min(p + (1 - p) * loadingCount_ / maxLoadCount_, 1.0));
}

// Progress moves forward or is set to 0; a smaller value is ignored, so the strip does not slide
// back when more loads begin.
void TSLADWebViewController::setProgress(double progress) {
  if (!(progress > currentProgress_ || progress == 0)) return;
  currentProgress_ = progress;
  const double width = ui::Screen::main().bounds().width();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  ui::Animation::animateWithDuration(
      0.4, [this, width, progress] { indicatorView_->setW(width * progress); },
      [weak, this, width](bool) {
        // Only a strip within 5 points of the full width counts as finished: on a 320-point screen
        // that is 315 or more. Shorter steps end here and leave the strip visible.
        if (weak.expired() || indicatorView_->width() < width - 5) return;
        indicatorView_->setHidden(true);
        resetProgressBar();
      });
}

// Returns the strip to zero width at the web view's top. With currentProgress_ at 0, the next load
// start passes the 0.1 test and shows it again.
void TSLADWebViewController::resetProgressBar() {
  indicatorView_->setFrame({0, webView_->y(), 0, 3});
  loadingCount_ = 0;
  maxLoadCount_ = 0;
  currentProgress_ = 0;
  interactive_ = false;
}

}  // namespace hv
