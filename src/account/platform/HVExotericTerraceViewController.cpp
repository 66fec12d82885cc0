/*
 * Runs the site's web login in an embedded page and picks the member's identity out of the
 * redirect address. loadView builds the bar, the web view and the loading indicator, then starts
 * the request. Each address the web view asks about goes through caughtIdentity; a match is
 * refused as a load, and a posted step closes the page and hands the identity to
 * HVPlatformLoginHelp. caught_ lets that happen once per page. The indicator's failure callback
 * starts the request afresh.
 */
#include "account/platform/HVExotericTerraceViewController.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "api/HVPlatformLoginHelp.h"
#include "core/HVGlobal.h"
#include "core/HVStringHelpers.h"
#include "core/VIDAZ_Data.h"
#include "framework/HVAppGlobals.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"

namespace hv {

namespace {

constexpr double kTop = 20;
constexpr const char* kQQLoginPath =
    "/ferrun/app/web/index.php?r=user/qqlogin&mod=login&op=init&referer=forum.php&statfrom=login_simple";
constexpr const char* kClientVersion = "2.4.0";

// Fills in the default port, so an https address without a port equals the same one with 443
// written out.
int portOf(const QUrl& url) { return url.port(url.scheme() == "https" ? 443 : 80); }

// The query's values by key, a later key replacing an earlier one and a value cut at a further "=".
std::map<std::string, std::string> queryValues(const std::string& url) {
  std::map<std::string, std::string> values;
  const auto mark = url.find('?');
  if (mark == std::string::npos) return values;
  std::string query = url.substr(mark + 1);
  // A second "?" ends the query: "?a=1?b=2" yields only a.
  query = query.substr(0, query.find('?'));
  std::size_t start = 0;
  // For "a=1&b=2" the pairs end at 3 and 7, and start then becomes 8, past the size of 7, which
  // ends the loop. At the last pair find returns npos, which min turns into the size.
  while (start <= query.size()) {
    const auto end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    const auto equals = pair.find('=');
    // A pair without "=" is left out, while "k=" is stored with an empty value, which
    // caughtIdentity treats like a missing one.
    if (equals != std::string::npos) {
      const std::string value = pair.substr(equals + 1);
      values[pair.substr(0, equals)] = value.substr(0, value.find('='));
    }
    start = end + 1;
  }
  return values;
}

}  // namespace

// The web view must not call back into a controller that is gone. If the view was never loaded
// there is nothing to detach.
HVExotericTerraceViewController::~HVExotericTerraceViewController() {
  if (viewIfLoaded() && contentWebView_) contentWebView_->setDelegate(nullptr);
}

void HVExotericTerraceViewController::loadView() {
  const ui::Rect screen = ui::Screen::main().bounds();
  const double W = std::round(screen.width());
  auto* root = new ui::View(screen);
  root->setBackgroundColor(ui::Color::fromWhite(0));
  setView(root);
  auto* bar = new ui::View(ui::Rect{0, 0, screen.width(), kBarHeight});
  bar->setContentsImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  root->addSubview(bar);
  auto* back = new ui::Button(ui::Rect{0, kTop, 44, 44});
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_n.png"));
  back->setBackgroundImage(ui::Image::named("fr_forum_top_bar_button1_h.png"), ui::StateHighlighted);
  back->addAction([this](ui::Control&) { doGoBack(); }, ui::TouchUpInside);
  back->setBackButton(true);
  bar->addSubview(back);
  auto* title = new ui::Label(ui::Rect{44, kTop, W - 88, 44});
  title->setFont(ui::Font::boldSystemFont(16));
  title->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setText(HVLocalizedString("exoteric_terrace_title"));
  bar->addSubview(title);

  contentWebView_ = new ui::WebView(ui::Rect{0, kBarHeight, W, root->h() - 44 - kTop});
  contentWebView_->setDelegate(this);
  contentWebView_->setScalesPageToFit(false);
  contentWebView_->setCornerRadius(5);
  contentWebView_->setClipsToBounds(true);
  contentWebView_->setBackgroundColor(ui::Color::white());
  root->addSubview(contentWebView_);
  indicatorView_ = new HVIndicatorView(contentWebView_->frame());
  indicatorView_->setDelegate(this);
  indicatorView_->setIndicatorType(HVIndicatorView::Loading);
  root->addSubview(indicatorView_);
  // Comes last because the load callbacks use indicatorView_ without a null check, and the
  // delegate must be in place to be asked about the first address.
  loadWebViewUrl(kQQ);
}

void HVExotericTerraceViewController::loadWebViewUrl(int platform) {
  if (platform != kQQ) return;
  const auto base = VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or("");
  // The address is built anew on each call, so a retry uses the site base as it stands then.
  requestURL_ = stringByAddingAddressEscapes(base + kQQLoginPath + "&sdkVersion=" + kClientVersion);
  contentWebView_->loadRequest(requestURL_, {{"User-Agent", kUserAgent}});
}

std::optional<std::pair<std::string, std::string>> HVExotericTerraceViewController::caughtIdentity(
    const std::string& url, const std::string& siteBase) {
  if (url.find("openid") == std::string::npos) return std::nullopt;
  const QUrl address(QString::fromStdString(url)), site(QString::fromStdString(siteBase));
  // The identity may also appear in the address of a page on another host. Only the site's own
  // address counts, so such a page simply loads.
  if (!address.isValid() || address.scheme() != site.scheme() || address.host() != site.host() ||
      portOf(address) != portOf(site)) {
    return std::nullopt;
  }
  const auto values = queryValues(url);
  const auto value = [&](const char* key) {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
  };
  // "?openid=AB&oauth_token=CD" gives AB with the token CD; "?openid=&code=EF" gives EF with an
  // empty token. A filled openid wins over a code.
  if (!value("openid").empty()) return std::pair{value("openid"), value("oauth_token")};
  if (!value("code").empty()) return std::pair{value("code"), std::string()};
  return std::nullopt;
}

bool HVExotericTerraceViewController::webViewShouldStartLoad(ui::WebView&, const std::string& url,
                                                             ui::WebViewNavigationType) {
  const auto identity = caughtIdentity(url, VIDAZ_Data::sharedVIDAZ_Data().siteBase().value_or(""));
  if (!identity) return true;
  // A further match while the page is waiting to close is refused too, but starts no second login.
  if (caught_) return false;
  caught_ = true;
  // After the engine's question is answered: closing the page now would take the asking view with it.
  QTimer::singleShot(0, qApp, [identity = *identity] {
    if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(false);
    HVPlatformLoginHelp::sharedInstance().getQQLoginWithOpenID(identity.first, identity.second);
  });
  return false;
}

// Leaves without an identity, so no login follows.
void HVExotericTerraceViewController::doGoBack() {
  if (auto* nav = HVAppGlobals::shared().navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
