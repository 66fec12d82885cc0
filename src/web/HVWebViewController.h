#pragma once
// The in-app browser: its own bar (back through the page's history, close, the title, a "more" menu and up to
// two buttons the page defines) over a web page body whose delegate it is.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "api/HVComponentModel.h"
#include "framework/HVBaseCustomViewController.h"
#include "web/HVWebAppComponentView.h"
#include "web/bridge/HVPageButtons.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace hv {

class HVSelectChoiceListView;
class HVTopButton;

class HVWebViewController : public HVBaseCustomViewController, public HVWebAppComponentViewDelegate {
 public:
  static constexpr double kBarHeight = 64;
  static constexpr double kBarTop = 20;

  // The address as given, made a legal address (escapes it already has are kept); the name shown until a page
  // gives its title, the app's name when none.
  explicit HVWebViewController(const std::string& url, const std::optional<std::string>& name = std::nullopt);
  ~HVWebViewController() override;

  // Before the view loads: the component shown, whose own redirect the page loads.
  void setComponentModel(std::shared_ptr<HVComponentModel> model) { componentModel_ = std::move(model); }

  void loadView() override;
  void viewDidLoad() override;

  void doGoBack();
  void doCloseView();
  void doSelectedMore();
  void doRefreshView();
  // The app's flag of a page's video playing full screen, and its clearing.
  static bool isFull();
  static void setIsFull(bool full);
  static void endFullScreen();

  const std::string& url() const { return url_; }
  HVWebAppComponentView* webAppComponentView() const { return webAppComponentView_; }
  ui::Label* nameLable() const { return nameLable_; }
  ui::Button* closeBtn() const { return closeBtn_; }
  ui::Button* moreBtn() const { return moreBtn_; }
  HVTopButton* btn1() const { return btn1_; }
  HVTopButton* btn2() const { return btn2_; }
  HVSelectChoiceListView* selectChoiceListView() const { return selectChoiceListView_; }

  // From the component: a finished page's title and address, and the page's button description.
  void loadWebTitle(const std::string& title, const std::string& url) override;
  void loadTopBarButton(const std::optional<boost::json::value>& description) override;

 private:
  void loadTopBarButtonWithDic(const HVPageButton& description, int position);
  void onclickItem(HVTopButton* button);
  void openFastImage();
  void actOnMenuEntry(const std::string& value);
  void sharePage();
  void copyLink();
  void openInSystemBrowser();
  HVSelectChoiceListView* makeMenu(std::vector<std::string> titles);

  std::string url_;
  std::string name_;
  std::shared_ptr<HVComponentModel> componentModel_;
  std::shared_ptr<HVComponentModel> selectedComponentModel_;
  ui::View* topView_ = nullptr;
  ui::Label* nameLable_ = nullptr;
  ui::Button* closeBtn_ = nullptr;
  ui::Button* moreBtn_ = nullptr;
  HVTopButton* btn1_ = nullptr;
  HVTopButton* btn2_ = nullptr;
  HVSelectChoiceListView* selectChoiceListView_ = nullptr;
  QPointer<HVWebAppComponentView> webAppComponentView_;  // its view may go before the screen
};

}  // namespace hv
