#pragma once
// The composer's upper half: the title row and the content input, and the choices a send carries (board, topic
// kind, topic type). Its title and content are snapshots, taken when the keyboards close and by the checks.
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "api/HVExtParamsFastpostForumModel.h"
#include "composer/classified/ClassifiedInfoView.h"
#include "composer/publish/FRUIs_VotingView.h"
#include "composer/publish/PublishToolView.h"
#include "platform/TextView.h"
#include "platform/View.h"

namespace ui {
class Button;
class TextField;
class ViewController;
}  // namespace ui

namespace hv {

class PublishContentViewDelegate {
 public:
  virtual ~PublishContentViewDelegate() = default;
  // Content editing starts; the content area's top in the body.
  virtual void PublishContentViewContentInfoTextViewShouldBeginEditingAndFrameHight(double /*y*/) {}
  // The body's height, board or topic kind changed.
  virtual void publishContentViewDidChange() {}
};

class PublishContentView : public ui::View,
                           public ui::TextViewDelegate,
                           public FRUIs_VotingViewDelegate,
                           public ClassifiedInfoViewDelegate,
                           public PublishToolViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kTitleRowHeight = 50;
  static constexpr double kContentHeight = 180;
  static constexpr std::size_t kDerivedTitleUnits = 20;
  static constexpr double kCheckToastSeconds = 1.5;

  using BoardList = std::optional<std::vector<HVExtParamsFastpostForumModel>>;

  PublishContentView(const ui::Rect& frame, int publishType, bool hasClassifiedTypes, ui::ViewController* taget,
                     bool isShowTopicTitle, BoardList boardList);
  ~PublishContentView() override;

  void setDelegate(PublishContentViewDelegate* delegate) { delegate_ = delegate; }
  void closeKeyboards();

  // Choices.
  void didSelectorBoardId(const std::string& boardId, const std::string& titleName,
                          const std::optional<std::string>& kindId);
  void didSelectorTitleWith(const std::optional<std::string>& typeId) { classificationTypeId_ = typeId; }
  // A draft back in the body; its board is named as the cached board list names it, else as the draft kept it.
  void resetTitle(const std::optional<std::string>& title, const std::optional<std::string>& content,
                  const std::optional<std::string>& boardId, const std::optional<std::string>& typeId,
                  const std::optional<std::string>& boardName);
  // The board's name as a cached board list knows it, else the kept name, else the "choose a board" text.
  static std::string knownBoardName(const std::optional<std::string>& boardId,
                                    const std::optional<std::string>& kept);
  // The chosen board's name; nothing before a board is chosen.
  std::optional<std::string> boardName() const;
  // True when the inputs may go; otherwise a toast has said why.
  bool sendToNetWork();
  // Shows the classified form of a topic kind under the title.
  void loadClassifiedInfoViewWithClassifiedTopId(const std::string& kindId);
  // The form's check and values; true and nothing without a form.
  bool cheackClassifiedInfo();
  std::optional<std::string> getClassifiedInfoString() const;
  // The poll as the send takes it; only for a poll.
  HVPollInput getVotingViewContent() const;

  const std::optional<std::string>& boardID() const { return boardID_; }
  const std::optional<std::string>& classificationTopId() const { return classificationTopId_; }
  void setClassificationTopId(const std::optional<std::string>& id) { classificationTopId_ = id; }
  const std::optional<std::string>& classificationTypeId() const { return classificationTypeId_; }
  void setClassificationTypeId(const std::optional<std::string>& id) { classificationTypeId_ = id; }
  const std::string& contentTitle() const { return contentTitle_; }
  const std::string& contentInfo() const { return contentInfo_; }
  bool isOnlyTopicType() const { return isOnlyTopicType_; }
  const std::optional<std::string>& boardNameText() const { return boardNameText_; }

  ui::TextField* titleField() const { return titleField_; }
  ui::Button* titleButton() const { return titleButton_; }
  ui::TextView* contentText() const { return contentText_; }
  ui::Button* contentButton() const { return contentButton_; }
  ui::TextField* placeholderField() const { return placeholderField_; }
  ui::View* titleRow() const { return titleRow_; }
  ui::View* contentArea() const { return contentArea_; }
  FRUIs_VotingView* votingView() const { return votingView_; }
  // In the host's view; none without a host.
  PublishToolView* toolView() const { return toolView_; }
  ClassifiedInfoView* classifiedInfoView() const { return classifiedInfoView_; }

  void textViewDidChange(ui::TextView& view) override;
  void changeHeight() override { restack(); }
  void classifiedInfoViewHeightChanged(double, double) override { restack(); }
  void PublishToolViewEmojiViewShow() override;
  void PublishToolViewEmojiViewHidden() override;
  void PublishToolViewAtFriend() override;

 private:
  void buildTitleRow(double width);
  void buildContentArea(double width);
  void stack();
  void setBodyHeight(double height);
  void doSelectTitle();
  void doSelectContent();
  void endContentEditing();
  void atUser(const std::string& name);
  void fail(const char* key) const;
  bool checkByType() const;
  bool pollOptionsFilled() const;
  void stackPoll(double width);
  void restack();
  void buildToolView(double width);
  void keyboardWillChangeFrame(bool showing, double height);
  void placeToolView(double y, bool shown);
  bool emojiSelected() const;
  void removeClassifiedInfoView();
  ui::View* hairline(double y, double thickness);

  int publishType_;
  bool hasClassifiedTypes_;
  ui::ViewController* taget_;
  bool isShowTopicTitle_;
  BoardList boardListArr_;
  PublishContentViewDelegate* delegate_ = nullptr;
  ui::View* titleRow_ = nullptr;
  ui::TextField* titleField_ = nullptr;
  ui::Button* titleButton_ = nullptr;
  ui::View* contentArea_ = nullptr;
  ui::TextField* placeholderField_ = nullptr;
  ui::TextView* contentText_ = nullptr;
  ui::Button* contentButton_ = nullptr;
  FRUIs_VotingView* votingView_ = nullptr;
  ClassifiedInfoView* classifiedInfoView_ = nullptr;
  QPointer<PublishToolView> toolView_;
  std::optional<std::string> boardID_, classificationTopId_, classificationTypeId_, boardNameText_;
  std::string contentTitle_, contentInfo_;
  bool isOnlyTopicType_ = false;
};

}  // namespace hv
