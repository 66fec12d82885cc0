#pragma once
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVShareMode.h"
#include "api/HVTopicContentModel.h"
#include "api/HVTopicRow.h"
#include "core/HVOwner.h"
#include "framework/HVBaseViewController.h"
#include "composer/HVPublishDraft.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "widgets/HVPullTableView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class HVBottomJumpPageCell;
class HVTopicDetailFunctionHelper;
class HVTopicDetailService;
class HVTopNavigationView;
class HVSelectChoiceListView;

// The topic page: one topic, ten posts a page, as one flat list of rows under a top bar with more and share,
// over a bottom bar with like and comment and the quick-reply bar, with the go-to-page bar and the menu.
class HVTopicContentViewController : public HVBaseViewController,
                                     public HVPullRefreshViewDelegate,
                                     public PullTableViewDelegate,
                                     public ui::TableViewDataSource,
                                     public HV_FastPublishViewDelegate {
 public:
  // What a row counts as until it first comes into view: rows nobody scrolls to are never measured.
  static constexpr double kEstimatedRowHeight = 80;

  HVTopicContentViewController(std::optional<std::string> boardId, std::string topicId,
                               std::optional<std::string> boardName);
  ~HVTopicContentViewController() override;

  std::optional<std::string> style;
  std::optional<std::string> titleStyle;  // "noTitle" or none
  bool isReplyed = false;
  HVShareMode shareMode;
  std::string topicUrl;
  std::string topicTitle;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // "reload", "loadMore", "showAll", "showOne", "orderDesc", "orderAsc", "JumpPage"; "favorite" and
  // "delfavorite" go to requestUserfavorite.
  void loadDateWithString(const std::string& mode);
  void requestUserfavorite(const std::string& mode);
  void topNavBarButtonClick(const std::string& type);
  void loadTopicCache();
  // Appends the rows of a reply just sent; answers its footer.
  std::shared_ptr<HVReplyBottomModel> insertTempCellWithText(const std::optional<std::string>& text,
                                                             const std::vector<ui::Image>& images,
                                                             const std::optional<std::string>& fileUrl);
  void loadBottomView();
  void doSuport();
  void doReply();
  void onMenuChoice(const std::string& title);

  // Quick reply.
  bool respondsTo(Method method) const override {
    return method == DoSendWithTextImagesLocation || method == RecordingEndWithFileUrl || method == ChangeHightWith;
  }
  void HV_FastPublishViewChangeHightWith(double height) override;
  using HV_FastPublishViewDelegate::HV_FastPublishViewDoSendWithText;
  void HV_FastPublishViewDoSendWithText(const std::string& text, const HVAssetArray& images,
                                        const std::shared_ptr<const TSLLocationModel>& location) override;
  using HV_FastPublishViewDelegate::HV_FastPublishViewRecordingEndWithFileUrl;
  void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& fileUrl) override;

  // The list.
  void pullRefreshViewDidTriggerRefresh(ui::View& sender) override;
  void pullRefreshViewDidTriggerLoadMore(ui::View& sender) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;
  static double heightOfRow(const HVTopicRow* row, const std::optional<std::string>& titleStyle);

  // What tests and the tour look at.
  HVPullTableView* tableView() const { return tableView_; }
  const std::vector<HVTopicRow>& rows() const { return rows_; }
  HVBottomJumpPageCell* jumpPageBar() const { return jumpPage_; }
  HV_FastPublishView* fastPublishView() const { return fastPublish_; }
  HVSelectChoiceListView* menu() const { return menu_; }
  ui::View* bottomBar() const { return bottomBar_; }
  ui::ImageView* likeIcon() const { return likeIcon_; }
  ui::Label* likeCountLabel() const { return likeCount_; }
  HVTopNavigationView* topBar() const { return topBar_; }
  const std::optional<std::string>& boardId() const { return boardId_; }
  const std::string& topicId() const { return topicId_; }
  const std::string& target() const { return target_; }

 private:
  struct Load;
  void startLoad(const Load& load);
  void finishLoad(const Load& load, const std::shared_ptr<HVTopicContentModel>& reply);
  void applyGoodReply(const std::string& mode, HVTopicContentModel& reply);
  // In place of the rows a failed load could not bring: its word, and a tap loads again.
  void showFailedLoad(const std::string& word);
  void topicDetailNotificationWith(const std::string& object, const boost::json::object& userInfo);
  void reloadRowOf(const void* model);
  void markTemporaryReply(const std::shared_ptr<HVReplyBottomModel>& footer, const char* stateKey);
  // A text reply has a text, maybe empty, and may carry a held draft's clip; a voice reply has only its clip.
  void sendQuickReply(const std::optional<std::string>& text, const std::vector<ui::PhotoAsset>& photos,
                      const std::optional<std::string>& fileUrl, const std::shared_ptr<const TSLLocationModel>& location);
  // What the send takes from the panel: its text, photos, clip and place.
  HVPublishInput quickReplyInput(const std::optional<std::string>& text, const std::vector<ui::PhotoAsset>& photos,
                                 const std::optional<std::string>& fileUrl, const TSLLocationModel* location) const;
  void restoreFailedReply(const std::string& text, const HVPublishDraft::Photos& photos,
                          const HVPublishDraftModel& kept);
  void takeUpFailedReply(const boost::json::object& info);
  // Whether any open page of this topic, this one too, sends or holds that draft.
  bool topicSendsOrHolds(std::int64_t draftId) const;
  // Whether that draft is one of this page's quick replies on their way or among the drafts its input holds.
  bool sendsOrHolds(std::int64_t draftId) const;
  void addToStrip(const std::vector<ui::PhotoAsset>& photos);
  // The addresses of the held drafts' photos the input does not show, which stay with its draft.
  std::vector<std::string> keptUnshown() const;
  // What the input holds unsent waits for the next visit.
  void keepReplyInput();
  void keepReplyInputAsTheRunEnds();
  void countSentReply();

  std::optional<std::string> boardId_;
  std::string topicId_;
  std::string boardName_;
  std::string target_;
  std::optional<std::string> authorFilter_;
  std::string jumpTo_;
  std::string order_ = "0";
  bool favourite_ = false;
  std::vector<HVTopicRow> rows_;
  std::shared_ptr<HVTopicContentModel> currentReply_;
  std::shared_ptr<HVTopicContentModel> lastGood_;
  std::shared_ptr<HVTopicDetailService> service_;
  std::shared_ptr<HVTopicDetailFunctionHelper> liking_;
  std::unique_ptr<Load> inFlight_;
  std::unique_ptr<Load> queued_;

  HVTopNavigationView* topBar_ = nullptr;
  HVPullTableView* tableView_ = nullptr;
  ui::View* adBanner_ = nullptr;
  QPointer<HV_FastPublishView> fastPublish_;
  // The topic's reply drafts whose text and photos the input holds: they go with its next send or its emptying.
  std::vector<HVPublishDraftModel> heldDrafts_;
  // The addresses of their photos the library could not find when the input took them up: not shown, but kept with
  // the draft until it is sent.
  std::vector<std::string> unseenPhotos_;
  // The addresses of their photos that found no room in the strip: kept with the draft, also past a send, for the
  // next visit.
  std::vector<std::string> waitingPhotos_;
  // The drafts of this page's quick replies on their way.
  std::vector<std::shared_ptr<const HVPublishDraftModel>> replying_;
  // The run's end kept the input: a slide ending after it keeps nothing more.
  bool keptAtRunEnd_ = false;
  HVBottomJumpPageCell* jumpPage_ = nullptr;
  HVSelectChoiceListView* menu_ = nullptr;
  QPointer<ui::View> bottomBar_;
  ui::ImageView* likeIcon_ = nullptr;
  ui::Label* likeCount_ = nullptr;
  ui::Label* commentCount_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
