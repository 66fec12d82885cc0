#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "framework/HVBaseViewController.h"
#include "platform/WebView.h"
#include "widgets/HVIndicatorView.h"

namespace hv {

// The site's QQ web login in a page of its own. The member authorizes there; the site's redirect back to itself
// with the identity is caught before it loads, the page closes and the forum lookup goes on.
class HVExotericTerraceViewController : public HVBaseViewController,
                                        public ui::WebViewDelegate,
                                        public HVIndicatorViewDelegate {
 public:
  static constexpr int kQQ = 20;
  // The QQ page takes the desktop browser's agent.
  static constexpr const char* kUserAgent =
      "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/28.0.1500.72 "
      "Safari/537.36";

  ~HVExotericTerraceViewController() override;

  void loadView() override;
  void loadWebViewUrl(int platform);
  void doGoBack();

  // The identity and token of an address that is the site's own redirect after a QQ login: the site's scheme,
  // host and port, with a non-empty "openid" (its "oauth_token" the token) or else a non-empty "code" (no
  // token). Values stay as they stand in the address.
  static std::optional<std::pair<std::string, std::string>> caughtIdentity(const std::string& url,
                                                                            const std::string& siteBase);

  bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) override;
  void webViewDidStartLoad(ui::WebView&) override { indicatorView_->setIndicatorType(HVIndicatorView::Loading); }
  void webViewDidFinishLoad(ui::WebView&) override { indicatorView_->setIndicatorType(HVIndicatorView::Hidden); }
  void webViewDidFailLoad(ui::WebView&) override { indicatorView_->setIndicatorType(HVIndicatorView::Failed); }
  void indicatorViewLoadFail() override { loadWebViewUrl(kQQ); }

  ui::WebView* contentWebView() const { return contentWebView_; }
  HVIndicatorView* indicatorView() const { return indicatorView_; }
  const std::string& requestURL() const { return requestURL_; }

 private:
  ui::WebView* contentWebView_ = nullptr;
  HVIndicatorView* indicatorView_ = nullptr;
  std::string requestURL_;
  bool caught_ = false;
};

}  // namespace hv
