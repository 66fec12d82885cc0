#pragma once
// The bind page: a social site's authorization page of the share server in a web view, with a thin progress
// bar. A page on the share server named success.jsp reports the bound site to the delegate and closes the page;
// fail.jsp closes it silently. Only http and https bind addresses are opened.
#include <cstdint>
#include <string>

#include "platform/ViewController.h"
#include "platform/WebView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

class FRSSNSSyncDelegate {
 public:
  virtual ~FRSSNSSyncDelegate() = default;
  virtual void setSyncSeccessed(std::int64_t siteId) = 0;
};

class HVSyncSettingController : public ui::ViewController, public ui::WebViewDelegate {
 public:
  static constexpr double kBarHeight = 58;
  static constexpr double kControlsY = 20;
  static constexpr double kProgressHeight = 3;
  static constexpr double kProgressSeconds = 0.4;

  HVSyncSettingController(FRSSNSSyncDelegate* modalDelegate, std::string bindUrl, std::int64_t bindCid);
  ~HVSyncSettingController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void doBackAndCancel();
  void webViewReflesh();
  void setProgress(float progress);
  void updateProgress();
  void resetProgressBar();

  bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) override;
  void webViewDidStartLoad(ui::WebView&) override;
  void webViewDidFinishLoad(ui::WebView&) override;
  void webViewDidFailLoad(ui::WebView&) override;

  ui::WebView* webView() const { return cwebView_; }
  ui::View* progressBar() const { return indicatorView_; }
  float currentProgress() const { return currentProgress_; }
  // What a page address means: the share server's success or failure page, or neither.
  enum class Page { Other, Success, Fail };
  static Page pageOf(const std::string& url);

 private:
  void close();

  FRSSNSSyncDelegate* modalDelegate_;
  std::string bindUrl_;
  std::int64_t bindCid_;
  ui::WebView* cwebView_ = nullptr;
  ui::View* indicatorView_ = nullptr;
  ui::Label* waitText_ = nullptr;
  float currentProgress_ = 0, loadingCount_ = 0, maxLoadCount_ = 0;
  bool closing_ = false;
};

}  // namespace hv
