/*
 * Shows a site's authorization address in a web view and ends the page when the share server
 * answers. viewDidLoad builds the views and starts the load; from then on the web view's delegate
 * calls drive the page. webViewShouldStartLoad judges each address with pageOf and may report to
 * the delegate and close, while the start, finish and fail calls keep the load counts from which
 * the thin bar is moved. close() cuts the delegate tie first, so no further call arrives from a
 * page being left.
 */
#include "share/HVSyncSettingController.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>

#include "core/HVStringHelpers.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "share/FRSGlobals.h"

namespace hv {
namespace {

ui::Button* barButton(const std::string& title, const ui::Rect& frame) {
  auto* button = new ui::Button(frame);
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  button->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  return button;
}

// A port left out counts as the scheme's default, so an http address without a port matches the
// same host with :80, while http and https on one host never match.
bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port(a.scheme() == "https" ? 443 : 80) ==
                                                                   b.port(b.scheme() == "https" ? 443 : 80);
}

bool isWebAddress(const std::string& url) {
  const QUrl parsed(QString::fromStdString(url));
  return parsed.isValid() && (parsed.scheme() == "http" || parsed.scheme() == "https") && !parsed.host().isEmpty();
}

}  // namespace

// Takes the last path segment, which leaves out the query: /a/success.jsp?x=1 gives success.jsp. A
// path ending in a slash gives an empty name and so Other, as does the right name on a foreign
// host.
HVSyncSettingController::Page HVSyncSettingController::pageOf(const std::string& url) {
  const QUrl page(QString::fromStdString(url));
  if (!page.isValid() || !sameOrigin(page, QUrl(QString::fromStdString(FRSBaseUrl())))) return Page::Other;
  const QString name = page.path().section('/', -1);
  if (name == "success.jsp") return Page::Success;
  if (name == "fail.jsp") return Page::Fail;
  return Page::Other;
}

HVSyncSettingController::HVSyncSettingController(FRSSNSSyncDelegate* modalDelegate, std::string bindUrl,
                                                 std::int64_t bindCid)
    : modalDelegate_(modalDelegate), bindUrl_(std::move(bindUrl)), bindCid_(bindCid) {}

HVSyncSettingController::~HVSyncSettingController() {
  if (cwebView_) cwebView_->setDelegate(nullptr);
}

void HVSyncSettingController::viewDidLoad() {
  const double W = view()->w(), H = view()->h();
  view()->setBackgroundColor(ui::Color::patternImage(ui::Image::named("fr_forum_bg3")));
  auto* bar = new ui::ImageView(ui::Rect{0, 0, W, kBarHeight});
  bar->setImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  bar->setUserInteractionEnabled(true);
  view()->addSubview(bar);
  auto* back = barButton(FRSLocalizedString("FRSSDK_ShareApp_BackButton"), {0, kControlsY, 50, 38});
  back->addAction([this](ui::Control&) { doBackAndCancel(); }, ui::TouchUpInside);
  auto* refresh = barButton(FRSLocalizedString("FRSSDK_ShareApp_Refresh"), {W - 50, kControlsY, 50, 38});
  refresh->addAction([this](ui::Control&) { webViewReflesh(); }, ui::TouchUpInside);
  auto* title = new ui::Label(ui::Rect{W / 2 - 60, kControlsY, 120, 38});
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setFont(ui::Font::systemFont(18));
  title->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  title->setText(FRSLocalizedString("FRSSDK_Sync_Title"));
  for (ui::View* control : std::vector<ui::View*>{back, refresh, title}) bar->addSubview(control);
  indicatorView_ = new ui::View(ui::Rect{0, kBarHeight, 0, kProgressHeight});
  indicatorView_->setBackgroundColor(ui::Color::blue());
  view()->addSubview(indicatorView_);
  cwebView_ = new ui::WebView(ui::Rect{0, kBarHeight + kProgressHeight, W, H - kBarHeight - kProgressHeight});
  cwebView_->setBackgroundColor(ui::Color::clear());
  // Set before loadRequest below, so that the first address already passes through
  // webViewShouldStartLoad.
  cwebView_->setDelegate(this);
  view()->addSubview(cwebView_);
  waitText_ = new ui::Label(ui::Rect{0, kBarHeight + 40, W, 20});
  waitText_->setTextAlignment(ui::TextAlignment::Center);
  waitText_->setFont(ui::Font::systemFont(12));
  waitText_->setHidden(true);
  view()->addSubview(waitText_);
  const std::string address = stringByAddingAddressEscapes(bindUrl_);
  if (isWebAddress(address)) cwebView_->loadRequest(address);
}

void HVSyncSettingController::viewDidAppear(bool) { resetProgressBar(); }

void HVSyncSettingController::doBackAndCancel() { close(); }

void HVSyncSettingController::webViewReflesh() {
  if (cwebView_) cwebView_->reload();
}

// The page stops loading and hears nothing more before it goes.
void HVSyncSettingController::close() {
  // A second result page or a tap on back during the pop would otherwise pop the controller
  // beneath as well.
  if (closing_) return;
  closing_ = true;
  if (cwebView_) {
    cwebView_->setDelegate(nullptr);
    cwebView_->stopLoading();
  }
  if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

bool HVSyncSettingController::webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) {
  const Page page = pageOf(url);
  // bindCid_ is the site given at construction; nothing is read from the address. The report comes
  // before close(), which starts the pop.
  if (page == Page::Success && modalDelegate_) modalDelegate_->setSyncSeccessed(bindCid_);
  if (page != Page::Other) close();
  return true;
}

void HVSyncSettingController::webViewDidStartLoad(ui::WebView&) {
  waitText_->setText(FRSLocalizedString("FRSSDK_Alert_Loading"));
  waitText_->setHidden(false);
  loadingCount_ += 1;
  maxLoadCount_ = std::max(maxLoadCount_, loadingCount_);
  if (currentProgress_ < 0.1f) {
    indicatorView_->setHidden(false);
    setProgress(0.1f);
  }
}

void HVSyncSettingController::webViewDidFinishLoad(ui::WebView&) {
  waitText_->setText(FRSLocalizedString("FRSSDK_Alert_Loaded"));
  waitText_->setHidden(true);
  loadingCount_ -= 1;
  updateProgress();
  setProgress(1);
}

void HVSyncSettingController::webViewDidFailLoad(ui::WebView&) {
  waitText_->setText(FRSLocalizedString("FRSSDK_Alert_NetWork_Err"));
  waitText_->setHidden(true);
  loadingCount_ -= 1;
  updateProgress();
}

// Moves the bar by a share of the way still left. With 3 loads open out of a peak of 4 and the bar
// at 0.1, it goes to 0.1 + 0.9 * 0.75 = 0.775. The count is clamped at zero because
// resetProgressBar can clear it while a load is open, and the end of that load then takes it to
// -1.
void HVSyncSettingController::updateProgress() {
  const float share = maxLoadCount_ > 0 ? std::max(loadingCount_, 0.0f) / maxLoadCount_ : 0;
  setProgress(std::min(1.0f, currentProgress_ + (1 - currentProgress_) * share));
}

void HVSyncSettingController::setProgress(float progress) {
  // The bar does not move back; zero alone is let through as a restart.
  if (!(progress > currentProgress_ || progress == 0)) return;
  currentProgress_ = progress;
  const double width = view()->w();
  QPointer<ui::View> bar(indicatorView_);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  ui::Animation::animateWithDuration(
      kProgressSeconds,
      [bar, width, progress] {
        if (bar) bar->setFrame({0, kBarHeight, width * progress, kProgressHeight});
      },
      [bar, width, weak, this](bool) {
        // The weak lock must come before this is used, since the animation can end after the
        // controller is gone. On a view 320 wide a bar at 0.1 is 32 wide and stays; only one of at
        // least 315 is hidden and reset.
        if (!bar || !weak.lock() || bar->w() < width - 5) return;
        bar->setHidden(true);
        resetProgressBar();
      });
}

// Sets the frame directly, without animation. With the progress back at 0, the next
// webViewDidStartLoad shows the bar again.
void HVSyncSettingController::resetProgressBar() {
  if (indicatorView_) indicatorView_->setFrame({0, kBarHeight, 0, kProgressHeight});
  loadingCount_ = maxLoadCount_ = currentProgress_ = 0;
}

}  // namespace hv
