#pragma once
// The kit's views that framework pages embed: the square page view and the picture banner. The kit sits above
// this layer, so pages reach them through these interfaces, made by HVScreenRegistry::makeView under the
// names "TSLSquareView" and "TSLSlideView", which the kit registers at start.
#include <any>
#include <string>
#include <vector>

#include "platform/View.h"

namespace hv {

// One square row or banner item; type and object come back with a tap.
struct TSLSquareViewModel {
  int type = 0;
  std::string title;
  std::string icon;  // a shipped picture's name or an "http" address
  std::any object;
};

class TSLSquareViewDelegate {
 public:
  virtual ~TSLSquareViewDelegate() = default;
  virtual void onclickItemWithType(int type, const std::any& object, const std::string& title) = 0;
};

// Rows in sections under an optional banner; the view adds the site's square modules itself.
class TSLSquareViewInterface : public ui::View {
 public:
  using ui::View::View;
  // Set before loadView. An empty fixed list gets the built-in rows.
  virtual void setSlideViewArray(std::vector<TSLSquareViewModel> items) = 0;
  virtual void setDefaultViewArray(std::vector<TSLSquareViewModel> rows) = 0;
  virtual std::vector<TSLSquareViewModel>& defaultViewArray() = 0;
  virtual void setModuleViewArray(std::vector<TSLSquareViewModel> rows) = 0;
  virtual void setUserIcon(const std::string& address) = 0;
  // Not owned; the delegate clears it before it goes.
  virtual void setDelegate(TSLSquareViewDelegate* delegate) = 0;
  virtual void loadView() = 0;
  virtual void reloadSquareUserIcon(const std::string& address) = 0;
  virtual void viewDidAppear(bool animated) = 0;
};

class TSLSlideViewDelegate {
 public:
  virtual ~TSLSlideViewDelegate() = default;
  // The index of the item shown.
  virtual void onClickSlideView(int index) = 0;
};

// An endlessly paging picture banner with caption, page dots and a five-second advance.
class TSLSlideViewInterface : public ui::View {
 public:
  using ui::View::View;
  // An empty address or title counts as none.
  virtual void addSubInfoWithImageURL(const std::string& imageURL, const std::string& titleContent) = 0;
  virtual void clearSubInfos() = 0;
  // Builds the pages for the items added so far; call once the banner has its frame.
  virtual void drawSlideView() = 0;
  // Not owned; the delegate clears it before it goes.
  virtual void setSlideDelegate(TSLSlideViewDelegate* delegate) = 0;
};

}  // namespace hv

namespace hv {

// The kit's registered view with the frame, or a placeholder that names it once drawn; never null.
TSLSquareViewInterface* makeKitSquareView(const ui::Rect& frame);
TSLSlideViewInterface* makeKitSlideView(const ui::Rect& frame);

}  // namespace hv
