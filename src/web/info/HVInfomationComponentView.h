#pragma once
// One portal article: a title header over its text, picture, video, audio and link blocks, a top-bar button to
// its comments and, when it takes comments, the comment bar, whose share button shares the article.
#include <memory>
#include <string>
#include <vector>

#include "api/HVInfoContentModel.h"
#include "api/HVInfoContentService.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "core/HVOwner.h"
#include "framework/HVBaseComponentView.h"
#include "widgets/HVPullTableView.h"

namespace hv {

class HVInfoFastReplyView;

class HVInfomationComponentView : public HVBaseComponentView,
                                  public ui::TableViewDataSource,
                                  public HVPullRefreshViewDelegate,
                                  public PullTableViewDelegate,
                                  public HV_FastPublishViewDelegate {
 public:
  static constexpr double kToastSeconds = 1;

  explicit HVInfomationComponentView(const ui::Rect& frame);
  ~HVInfomationComponentView() override;

  // Keeps the article id and loads the article once.
  void setComponetElement(std::shared_ptr<HVComponentViewBaseModel> element) override;
  std::shared_ptr<HVModuleModel> getTopBarButtonModel() override;
  void topNavBarButtonClick(ui::View* button) override;
  // The top bar's "comment": the comment list, or a toast when the article takes none.
  void openComments();

  HVPullTableView* tableView() const { return tableView_; }
  HVInfoFastReplyView* fastPublish() const { return fastPublish_; }
  const std::vector<HVInfoListItem>& tableDataArr() const { return tableDataArr_; }
  bool allowComment() const { return allowComment_; }

  // HV_FastPublishViewDelegate
  bool respondsTo(Method method) const override;
  bool HV_FastPublishViewCheckUserLogin() override;
  void HV_FastPublishViewDoSendWithText(const std::string& text) override;
  void HV_FastPublishViewDoShare() override;

 private:
  void loadDete();
  void apply(const std::shared_ptr<HVInfoContentModel>& model);
  void reloadRowOf(const void* model);

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(tableDataArr_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void pullRefreshViewDidTriggerRefresh(ui::View&) override { loadDete(); }
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override { loadDete(); }
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  std::string infoId_;
  bool allowComment_ = false;
  std::shared_ptr<HVShareMode> shareMode_;
  std::vector<HVInfoListItem> tableDataArr_;
  std::shared_ptr<HVInfoContentService> infoContentService_;
  HVPullTableView* tableView_ = nullptr;
  HVInfoFastReplyView* fastPublish_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
