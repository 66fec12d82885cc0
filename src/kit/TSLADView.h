#pragma once
// The place a screen gives an ad: asks the ad manager for its position, shows the first answer meant for it
// by each ad's display type, grows its own frame to fit, reports shows and clicks to the tracking addresses
// and opens the ad by its go type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/kit/TSLADModel.h"
#include "platform/View.h"
#include "platform/WebView.h"

namespace ui {
class ViewController;
}

namespace hv {

struct TSLADAnswer;

// A clear overlay over a web ad: every touch passes through to the page below, leaving the mark that a
// touch happened, so the page's next navigation opens the landing page.
class HVADActionView : public ui::View {
 public:
  using ui::View::View;
  bool isClick = false;
  ui::View* hitTest(ui::Point point) override;
};

class TSLADView : public ui::View, public ui::WebViewDelegate {
 public:
  explicit TSLADView(std::weak_ptr<ui::ViewController> target);
  ~TSLADView() override;

  void setPaddingHeight(double paddingHeight, double paddingWidth);
  void showAdWithPosition(int position, int uiStyle = 0, const std::optional<std::string>& tag = std::nullopt);
  void showAdWithPosition(int position, const std::string& tag) { showAdWithPosition(position, 0, tag); }
  void showAdGroupWithPosition(int position, int uiStyle = 0);
  void showAdGroupWithPositionArray(const std::vector<int>& positions);

  int adPosition() const { return adPosition_; }
  const std::optional<TSLADList>& adArray() const { return adArray_; }
  HVADActionView* actionView() const { return actionView_; }

  // The picker's answer arrives here, for every view; only the first one for this position is taken.
  void observeAdWithAction(const TSLADAnswer& answer);

  void onclickAdItem(std::int64_t aid);
  void onclickDownloadAdItem(std::int64_t aid);
  void onclickPhoneAdItem(std::int64_t aid);
  // A web ad's page asks to go somewhere: after a touch on it, the landing page opens instead.
  bool webViewShouldStartLoad(ui::WebView&, const std::string& url, ui::WebViewNavigationType) override;

  // Each track of the type (1 show, 2 click) is called once, after its delay.
  static void exposureWithAdModel(const TSLADModel& ad, int type);
  static void exposureWithAdUrl(const std::string& url);

 private:
  struct Layout;

  void observe();
  void render(const TSLADList& ads);
  void layoutText(const TSLADModel& ad, Layout& layout);
  void layoutImage(const TSLADModel& ad, Layout& layout);
  void layoutLinkText(const TSLADModel& ad, Layout& layout);
  void layoutImageOrText(const TSLADModel& ad, Layout& layout);
  void layoutSearch(const TSLADModel& ad, Layout& layout);
  void layoutSearchCard(const TSLADModel& ad, Layout& layout);
  void addSearchActions(const TSLADModel& ad, ui::View* bar, double y, double width);
  void layoutWeb(const TSLADModel& ad, Layout& layout);
  void layoutBigImageList(const TSLADModel& ad, Layout& layout);
  ui::View* clickable(ui::View* view, std::int64_t aid);
  ui::View* addBadge(ui::View* parent, const std::string& image, const ui::Rect& imageFrame,
                     const ui::Rect& labelFrame);

  std::shared_ptr<TSLADModel> adWithAid(std::int64_t aid) const;
  void openLandingPage(const std::string& address);
  void openInBrowser(const TSLADModel& ad);
  void dial(const TSLADModel& ad);

  std::weak_ptr<ui::ViewController> parentController_;
  int adPosition_ = 0;
  std::optional<TSLADList> adArray_;
  int adUIStyle_ = 0;
  HVADActionView* actionView_ = nullptr;
  double paddingHeight_ = 0;
  double paddingWidth_ = 0;
};

}  // namespace hv
