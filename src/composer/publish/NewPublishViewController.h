#pragma once
// The one screen for writing a topic, a reply, a classified topic or a quick post, and for finishing a saved
// draft: a body (title, content) over a lower pane (photos, voice, visibility, place) in a scroll view, a send
// button that checks and hands the post to the send, and a cancel button that offers to keep it as a draft.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/HVPublishDraftModel.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/publish/HVPublishBoardListViewControll.h"
#include "composer/publish/PropertyViewController.h"
#include "composer/publish/PublishBottomView.h"
#include "composer/publish/PublishContentView.h"
#include "core/HVOwner.h"
#include "framework/HVRouteTargets.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace hv {

class NewPublishViewController : public ui::ViewController,
                                 public ui::ScrollViewDelegate,
                                 public PropertyViewControllerDelegate,
                                 public PublishContentViewDelegate,
                                 public PublishBottomViewDelegate,
                                 public HVPublishBoardListViewControllDelegate {
 public:
  static constexpr double kBarHeight = 64;

  explicit NewPublishViewController(const route::Publish& args);
  ~NewPublishViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  // The two buttons.
  void CallSend();
  void GoBack();
  void DoBack();

  int sendType() const { return SendType_; }
  PublishContentView* contentView() const { return contentView_; }
  PublishBottomView* bottomView() const { return bottomView_; }
  ui::ScrollView* scrollView() const { return scrollView_; }
  ui::Button* sendButton() const { return sendButton_; }
  ui::Button* cancelButton() const { return cancelButton_; }
  ui::Label* boardTitleLabel() const { return boardTitleLabel_; }
  const std::optional<std::string>& speakMp3File() const { return speakMp3File_; }
  const std::optional<std::string>& location() const { return location_; }
  const PropertyViewController::Flags& visibility() const { return flags_; }

  // Delegates.
  void scrollViewDidScroll(ui::ScrollView&) override;
  void propertyViewSelectedTopicHidden(const std::optional<std::string>& hidden,
                                       const std::optional<std::string>& anonymous,
                                       const std::optional<std::string>& onlyAuthor, const std::string& infor) override;
  void PublishContentViewContentInfoTextViewShouldBeginEditingAndFrameHight(double y) override;
  void publishContentViewDidChange() override;
  void PublishBottomViewWillBeginSelectedProperty() override;
  void PulishBottomViewAddLocation(const std::optional<std::string>& location, const std::optional<std::string>& lo,
                                   const std::optional<std::string>& la) override;
  void PublishBottomViewWillEndSpeakWithMp3Url(const std::optional<std::string>& path) override {
    speakMp3File_ = path;
  }
  void publishBottomViewDidResize() override { refreshScrollViewContentSize(); }
  void didSelectorBoardId(const std::string& boardId, const std::string& titleName,
                          const std::optional<std::string>& kindId) override;
  // The top bar's board button.
  void callSelectedBoardList();

 private:
  void loadTopView(ui::View* bar);
  void resetBoardListWithText(const std::string& text);
  void refreshScrollViewContentSize();
  void restoreDraft();
  std::vector<ui::PhotoAsset> getDraftImages() const;
  void sendTopic();
  HVPublishInput currentInput() const;
  bool hasAnythingEntered() const;
  void closeKeyboards();
  // Whether leaving now would offer to keep the post: something entered, and no send of it on its way.
  bool hasUnsentPost() const;
  // The draft record of what the screen holds, as the member's "save" answer keeps it.
  HVPublishDraftModel draftToKeep();
  void saveDraftAndLeave();
  void keepPostAsTheRunEnds();
  void finished(const std::shared_ptr<HVBaseModel>& result);

  std::optional<std::string> topicID_, boardID_, toReplyID_, classifeidTopId_, classifiedTypeID_;
  bool useQuote_;
  bool isShowTopicTitle_;
  PublishContentView::BoardList boardList_;
  std::shared_ptr<HVPublishDraftModel> draftModel_;
  int SendType_;
  bool firstLoad_ = true;
  std::string navString_;
  PropertyViewController::Flags flags_;
  std::optional<std::string> location_, latitude_, longitude_, speakMp3File_, classifiedString_;
  std::vector<ui::PhotoAsset> imageArr_;
  std::string titleString_;

  ui::ScrollView* scrollView_ = nullptr;
  ui::Button* sendButton_ = nullptr;
  ui::Button* cancelButton_ = nullptr;
  ui::Label* boardTitleLabel_ = nullptr;
  ui::ImageView* arrowsView_ = nullptr;
  PublishContentView* contentView_ = nullptr;
  PublishBottomView* bottomView_ = nullptr;
  HVOwner owner_;
};

}  // namespace hv
