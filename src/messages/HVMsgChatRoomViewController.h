#pragma once
// The private conversation with one member: the stored messages, older pages on a pull-down, newer ones as the
// message centre stores them, and text, photos and voice clips sent through the quick-reply panel, each showing
// whether it is sending or failed. While it lives the heartbeat polls at the chat period; while it shows, the
// banner keeps quiet about this partner.
#include <QPointer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVMsgListModel.h"
#include "api/HVPmModel.h"
#include "composer/quickreply/HV_FastPublishView.h"
#include "core/HVOwner.h"
#include "framework/HVBaseViewController.h"
#include "messages/HVMessageManager.h"
#include "messages/HVMsgChatRoomTableViewCell.h"
#include "platform/ActionSheet.h"
#include "platform/Label.h"
#include "widgets/HVPullTableView.h"

namespace hv {

struct HVAudioStateModel;

class HVMsgChatRoomViewController : public HVBaseViewController,
                                    public HVPullRefreshViewDelegate,
                                    public PullTableViewDelegate,
                                    public ui::TableViewDataSource,
                                    public HV_FastPublishViewDelegate,
                                    public HVMsgChatRoomTableViewCellDelegate,
                                    public ui::ActionSheetDelegate {
 public:
  static constexpr double kInputBarHeight = 40;
  static constexpr double kPanelShiftSeconds = 0.3;
  // The reader this close to the end follows newly appended rows.
  static constexpr int kFollowRows = 20;

  explicit HVMsgChatRoomViewController(HVPmModel pmModel);
  ~HVMsgChatRoomViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void doGoBack();
  void sendMsgWithData(std::vector<std::shared_ptr<HVMsgModel>> data);
  // With a cell: that cell's voice icon; without: every visible cell, the playing one showing the duration.
  void drawCurrentPlayingCell(HVMsgChatRoomTableViewCell* cell, std::int64_t duration);

  // The quick-reply panel.
  bool respondsTo(Method method) const override;
  using HV_FastPublishViewDelegate::HV_FastPublishViewDoSendWithText;
  void HV_FastPublishViewDoSendWithText(const std::string& text) override;
  using HV_FastPublishViewDelegate::HV_FastPublishViewDoImagePick;
  void HV_FastPublishViewDoImagePick(const ui::Image& image, const std::string& photoPath) override;
  void HV_FastPublishViewDoImagesPick(const HVAssetArray& assets) override;
  using HV_FastPublishViewDelegate::HV_FastPublishViewRecordingEndWithFileUrl;
  void HV_FastPublishViewRecordingEndWithFileUrl(const std::string& mp3, const std::string& seconds) override;
  void HV_FastPublishViewChangeHightWith(double visibleHeight) override;

  // The cells.
  void clickItem(const std::shared_ptr<HVMsgModel>& model) override;
  void longClickItem(const std::shared_ptr<HVMsgModel>& model) override;
  void clickHead(const std::string& uid) override;
  void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  // The list.
  void pullRefreshViewDidTriggerRefresh(ui::View&) override;
  void pullRefreshViewDidTriggerLoadMore(ui::View&) override;
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(msgList_.size()); }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  std::optional<double> pullTableViewHeightForRowAtIndexPath(HVPullTableView&, const ui::IndexPath& path) override;

  const HVPmModel& pmModel() const { return pmModel_; }
  const std::vector<std::shared_ptr<HVMsgModel>>& msgList() const { return msgList_; }
  HVPullTableView* tableView() const { return tableView_; }
  HV_FastPublishView* fastPublishView() const { return fastPublishView_; }
  ui::View* contentView() const { return contentView_; }
  ui::Label* titleLabel() const { return titleLabel_; }

 private:
  enum class Load { Refresh, LoadMore };
  void getRefreshData(Load load);
  void finishRefresh(const std::shared_ptr<HVMsgListModel>& page);
  void finishLoadMore(const std::shared_ptr<HVMsgListModel>& page);
  void showLastRow(bool animated);
  void observerMessage(const HVMessageManager::Payload& payload);
  void loadNewer();
  void updateMessage(const HVMsgModel& finished);
  static void applyFinished(HVMsgModel& row, const HVMsgModel& finished);
  bool dropLoadedCopies(const HVMsgModel& finished, const std::vector<const HVMsgModel*>& updated);
  static bool onSite(const HVMsgModel& model);
  static bool sameMessage(const HVMsgModel& shown, const HVMsgModel& loaded);
  void keepUnstored(const std::vector<std::shared_ptr<HVMsgModel>>& messages, bool isReSend);
  void resendMessage(const std::shared_ptr<HVMsgModel>& model);
  void observeAudioWithState(const HVAudioStateModel& state);
  void queue(std::vector<std::shared_ptr<HVMsgModel>> messages, bool isReSend);
  std::optional<std::size_t> rowOf(const HVMsgModel* model) const;
  HVMsgChatRoomTableViewCell::Time timeBefore(std::size_t row) const;
  void addTopBar(ui::View& page);

  HVPmModel pmModel_;
  std::vector<std::shared_ptr<HVMsgModel>> msgList_;
  std::optional<std::string> startTime_;
  bool isHistory_ = true;
  bool isAnimatedSelectRow_ = false;
  ui::View* contentView_ = nullptr;
  // The view may go before the controller (a window closed under it).
  QPointer<HVPullTableView> tableView_;
  ui::Label* titleLabel_ = nullptr;
  QPointer<HV_FastPublishView> fastPublishView_;
  std::shared_ptr<HVMsgModel> sheetMessage_;
  // Outcomes of this screen's sends by temporary id, for loads that read the table before them.
  std::map<std::string, HVMsgModel> finishedSends_;
  HVOwner owner_;
};

}  // namespace hv
