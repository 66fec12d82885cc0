#include "framework/HVKitViews.h"

#include "framework/HVScreenRegistry.h"

namespace hv {

namespace {

// Shows the missing view's name over its bounds once it is asked to draw.
void showPlaceholder(ui::View& view, const std::string& className, const std::string& detail) {
  // Existing children are detached and freed first, so drawing again replaces the former
  // placeholder instead of stacking a second one on it.
  for (ui::View* child : view.subviews()) {
    child->removeFromSuperview();
    delete child;
  }
  view.addSubview(new HVPlaceholderComponentView(view.bounds(), className, detail));
}

class PlaceholderSquareView : public TSLSquareViewInterface {
 public:
  using TSLSquareViewInterface::TSLSquareViewInterface;
  void setSlideViewArray(std::vector<TSLSquareViewModel> items) override { slides_ = std::move(items); }
  void setDefaultViewArray(std::vector<TSLSquareViewModel> rows) override { rows_ = std::move(rows); }
  // Callers get the stored list itself and can edit it in place; a changed count shows at the next
  // loadView.
  std::vector<TSLSquareViewModel>& defaultViewArray() override { return rows_; }
  void setModuleViewArray(std::vector<TSLSquareViewModel> rows) override { modules_ = std::move(rows); }
  void setUserIcon(const std::string&) override {}
  void setDelegate(TSLSquareViewDelegate*) override {}
  void loadView() override {
    // The detail text counts banner items, fixed rows and module rows in that order, so two, five
    // and three read "2 / 5 / 3".
    showPlaceholder(*this, "TSLSquareView",
                    std::to_string(slides_.size()) + " / " + std::to_string(rows_.size()) + " / " +
                        std::to_string(modules_.size()));
  }
  void reloadSquareUserIcon(const std::string&) override {}
  void viewDidAppear(bool) override {}

 private:
  std::vector<TSLSquareViewModel> slides_;
  std::vector<TSLSquareViewModel> rows_;
  std::vector<TSLSquareViewModel> modules_;
};

class PlaceholderSlideView : public TSLSlideViewInterface {
 public:
  using TSLSlideViewInterface::TSLSlideViewInterface;
  // Address and title are dropped; only the number of items matters here.
  void addSubInfoWithImageURL(const std::string&, const std::string&) override { ++items_; }
  // Text already drawn keeps its old count until drawSlideView runs again.
  void clearSubInfos() override { items_ = 0; }
  void drawSlideView() override { showPlaceholder(*this, "TSLSlideView", std::to_string(items_)); }
  void setSlideDelegate(TSLSlideViewDelegate*) override {}

 private:
  std::size_t items_ = 0;
};

}  // namespace

TSLSquareViewInterface* makeKitSquareView(const ui::Rect& frame) {
  // The registry is asked on every call, so a view made before registration stays a placeholder
  // while later ones are real.
  if (auto* view = HVScreenRegistry::shared().makeView<TSLSquareViewInterface>("TSLSquareView", frame)) return view;
  return new PlaceholderSquareView(frame);
}

TSLSlideViewInterface* makeKitSlideView(const ui::Rect& frame) {
  if (auto* view = HVScreenRegistry::shared().makeView<TSLSlideViewInterface>("TSLSlideView", frame)) return view;
  return new PlaceholderSlideView(frame);
}

}  // namespace hv
