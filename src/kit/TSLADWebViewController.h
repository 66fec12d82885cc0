#pragma once
// The page an ad opens in the app: the ad link, which counts the click on the ad server and forwards to the
// ad's destination, with a back button that walks the page history, a close button and a progress bar.
#include <string>

#include "platform/ViewController.h"
#include "platform/WebView.h"

namespace ui {
class Button;
}

namespace hv {

class TSLADWebViewController : public ui::ViewController, public ui::WebViewDelegate {
 public:
  explicit TSLADWebViewController(const std::string& url);
  ~TSLADWebViewController() override;

  // Presents a landing page for the address from the controller (the window's root one when null).
  static void present(ui::ViewController* parent, const std::string& url);
  static void presentFromRoot(const std::string& url) { present(nullptr, url); }

  const std::string& url() const { return url_; }
  ui::WebView* webView() const { return webView_; }
  ui::Button* closeBtn() const { return closeBtn_; }
  ui::View* indicatorView() const { return indicatorView_; }
  double currentProgress() const { return currentProgress_; }
  bool interactive() const { return interactive_; }
  const std::string& currentURL() const { return currentURL_; }

  void viewDidLoad() override;
  void doGoBack();
  void doCloseView();

  bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) override;
  void webViewDidStartLoad(ui::WebView&) override;
  void webViewDidFinishLoad(ui::WebView&) override;
  void webViewDidFailLoad(ui::WebView&) override;

  void updateProgress();
  void setProgress(double progress);
  void resetProgressBar();

 private:
  void loadEnded();

  std::string url_;
  ui::Button* closeBtn_ = nullptr;
  ui::WebView* webView_ = nullptr;
  ui::View* indicatorView_ = nullptr;
  double currentProgress_ = 0;
  bool interactive_ = false;
  double loadingCount_ = 0;
  double maxLoadCount_ = 0;
  std::string currentURL_;
};

}  // namespace hv
