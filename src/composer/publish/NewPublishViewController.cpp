/*
 * Builds the writing screen and carries what is entered to a send or to the draft box. The body
 * and the lower pane hold the live input; this screen gathers it into its own members, and
 * currentInput makes one record of them for both ways out. CallSend checks and sendTopic posts,
 * while GoBack and the end of the run keep the post through draftToKeep. draftModel_ ties these
 * together: it is the draft that was opened or the one a send returned, and its sending flag tells
 * whether leaving still has something to keep.
 */
#include "composer/publish/NewPublishViewController.h"

#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "composer/HVSendTopicHelper.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVUserData.h"
#include "framework/HVSlipNavigationController.h"
#include "platform/AlertView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TouchDispatcher.h"
#include "widgets/HVAlertLoadingView.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

// The bar's buttons and title are 44 high and start here, so they end at 64, the bar's own height.
constexpr double kBarTop = 20;

ui::Button* barButton(const std::string& title, const ui::Rect& frame) {
  auto* button = new ui::Button(frame);
  button->setTitle(title);
  button->titleLabel()->setFont(ui::Font::systemFont(16));
  button->setTitleColor(ui::Color::skin("fr_forum_topbar_button_color"));
  return button;
}

// An empty string counts as absent, so restoreDraft need not tell an unset field from a blank one.
std::optional<std::string> present(const std::optional<std::string>& text) {
  return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

// SendType_ starts as the route's value even for a draft; viewDidLoad replaces it with the draft's
// own before the body is built from it.
NewPublishViewController::NewPublishViewController(const route::Publish& args)
    : topicID_(args.topicId),
      boardID_(args.boardId),
      toReplyID_(args.toReplyId),
      classifeidTopId_(args.classifeidTopId),
      useQuote_(args.useQuote),
      // A quick post comes back as it was written: without a title row.
      isShowTopicTitle_(args.draftModel ? args.draftModel->isShowTopicTitle : args.isShowTopicTitle),
      boardList_(args.boardList),
      draftModel_(args.draftModel),
      SendType_(args.publishType),
      navString_(args.topTitle.value_or("")) {}

NewPublishViewController::~NewPublishViewController() { HVNotificationCenter::removeObserver(this); }

void NewPublishViewController::viewDidLoad() {
  auto* page = view();
  const double width = ui::Screen::main().bounds().width();
  page->setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
  auto* bar = new ui::ImageView(ui::Rect{0, 0, width, kBarHeight});
  bar->setImage(ui::Image::named("fr_forum_top_bar_bg.png"));
  bar->setUserInteractionEnabled(true);
  // The buttons hold the screen weakly: a strong pointer in a button of the screen's own view
  // would keep the screen alive through itself.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  cancelButton_ = barButton(HVLocalizedString("HV_AlertCancelButtonTitle"), {0, kBarTop, 60, 44});
  cancelButton_->setBackButton(true);
  cancelButton_->addAction(
      [this, weak](ui::Control&) {
        if (weak.lock()) GoBack();
      },
      ui::TouchUpInside);
  sendButton_ = barButton(HVLocalizedString("sendTopic_send_button"), {width - 60, kBarTop, 60, 44});
  sendButton_->addAction(
      [this, weak](ui::Control&) {
        if (weak.lock()) CallSend();
      },
      ui::TouchUpInside);
  bar->addSubview(cancelButton_);
  bar->addSubview(sendButton_);
  // Runs while SendType_ is still the route's, which does no harm to a draft: loadTopView gives a
  // draft the board picker whatever its type.
  loadTopView(bar);
  scrollView_ = new ui::ScrollView(ui::Rect{0, kBarHeight, width, page->h() - kBarHeight});
  scrollView_->setDelegate(this);
  page->addSubview(scrollView_);
  page->addSubview(bar);

  if (draftModel_) {
    SendType_ = draftModel_->sendType;
    // A resumed draft must not open the album, the camera or the recorder by itself as a new post
    // of those types does in viewDidAppear.
    firstLoad_ = false;
  }
  const bool hasTypes =
      boardID_ && !HVUserData::sharedInstance().userSettings().getClassificationTypeListInfoWithBoardID(*boardID_).empty();
  contentView_ = new PublishContentView(ui::Rect{0, 0.5, width, 100}, SendType_, hasTypes, this, isShowTopicTitle_,
                                        boardList_);
  if (draftModel_)
    contentView_->resetTitle(draftModel_->title, draftModel_->content, draftModel_->boardId, draftModel_->typeId,
                             draftModel_->boardName);
  // A board the body already has, from the draft or from its board list, wins over the route's.
  if (boardID_ && !contentView_->boardID())
    contentView_->didSelectorBoardId(*boardID_, PublishContentView::knownBoardName(boardID_, navString_), std::nullopt);
  // An id of "0" is handed to the body without loading a form for it. It still counts as present,
  // so CallSend runs the form check and sendTopic waits for the result.
  if (classifeidTopId_ && *classifeidTopId_ != "0") {
    contentView_->loadClassifiedInfoViewWithClassifiedTopId(*classifeidTopId_);
  } else if (classifeidTopId_) {
    contentView_->setClassificationTopId(classifeidTopId_);
  }
  // publishContentViewDidChange overwrites this screen's board and kind with the body's, so the
  // delegate is set only after both have been passed to the body.
  contentView_->setDelegate(this);
  scrollView_->addSubview(contentView_);

  bottomView_ = new PublishBottomView(ui::Rect{0, 244, width, 420}, this,
                                      draftModel_ ? getDraftImages() : std::vector<ui::PhotoAsset>{}, topicID_, this);
  // The 244 in the frame is a placeholder: the pane sits 8 points under the body, and
  // publishContentViewDidChange restores that gap when the body changes.
  bottomView_->setY(contentView_->bottom() + 8);
  if (boardID_) bottomView_->resetWithBoardID(boardID_, topicID_);
  scrollView_->addSubview(bottomView_);
  refreshScrollViewContentSize();
  // Comes after both panes are built, because it fills the two of them and takes the bar's title
  // from the body.
  if (draftModel_) restoreDraft();
  HVNotificationCenter::addObserver(this, ui::Application::kWillTerminateNotification,
                                    [this](const HVNotification&) { keepPostAsTheRunEnds(); });
}

// Nobody is there to answer the save question when the run ends: what leaving would offer to keep is kept. A
// composer already left kept or sent it then.
void NewPublishViewController::keepPostAsTheRunEnds() {
  // Without a navigation controller the screen has already been left.
  if (!navigationController()) return;
  closeKeyboards();
  // Asked only after the keyboards are closed, since text still being edited reaches the body when
  // its editing ends.
  if (!hasUnsentPost()) return;
  // The topic pages under a reply keep their inputs at this same moment, not after it as when it is left: the
  // reply's draft goes in place of its own alone.
  const auto draft = draftToKeep();
  HVDraftDBHelper::storeDraftReplacing(draft, {draft.draftId});
}

void NewPublishViewController::loadTopView(ui::View* bar) {
  const double width = ui::Screen::main().bounds().width();
  // Types 373 to 376 show a plain title with no picker, so arrowsView_ stays null for them. A
  // draft gets the picker even with one of these types.
  const bool fixed = SendType_ >= 373 && SendType_ <= 376 && !draftModel_;
  boardTitleLabel_ = new ui::Label(ui::Rect{80, kBarTop, width - 160, 44});
  boardTitleLabel_->setFont(ui::Font::boldSystemFont(19));
  boardTitleLabel_->setTextColor(ui::Color::skin("fr_forum_topbar_title_color"));
  boardTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
  bar->addSubview(boardTitleLabel_);
  if (fixed) {
    boardTitleLabel_->setText(SendType_ == 374 ? HVLocalizedString("sendTopic_reply") : navString_);
    return;
  }
  auto* picker = new ui::Button(ui::Rect{80, kBarTop, width - 160, 44});
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  picker->addAction(
      [this, weak](ui::Control&) {
        if (weak.lock()) callSelectedBoardList();
      },
      ui::TouchUpInside);
  bar->addSubview(picker);
  boardTitleLabel_->setUserInteractionEnabled(false);
  arrowsView_ = new ui::ImageView(ui::Rect{0, kBarTop + 22 - 5, 13, 13});
  arrowsView_->setImage(ui::Image::named("fr_forum_top_bar_arrow.png"));
  bar->addSubview(arrowsView_);
  const bool oneBoard = boardList_ && boardList_->size() == 1;
  resetBoardListWithText(oneBoard ? navString_ : HVLocalizedString("sendTopic_selected_board"));
}

// The title may take the width less 80 on each side, which keeps it and the arrow clear of the
// 60-wide buttons. On a screen 320 wide a long name is cut to 160 and ends at 240; the arrow runs
// from 243 to 256, and the send button begins at 260.
void NewPublishViewController::resetBoardListWithText(const std::string& text) {
  const double width = ui::Screen::main().bounds().width();
  boardTitleLabel_->setText(text);
  boardTitleLabel_->sizeToFit();
  if (boardTitleLabel_->w() > width - 160) boardTitleLabel_->setW(width - 160);
  boardTitleLabel_->setCenter({width / 2, 42});
  if (arrowsView_) arrowsView_->setX(boardTitleLabel_->right() + 3);
}

void NewPublishViewController::callSelectedBoardList() {
  presentViewController(std::make_shared<HVPublishBoardListViewControll>(this, boardList_), true);
}

// The bar, the body and the lower pane each show something of the board, so all three are told.
// boardID_ is not set here: sendTopic and draftToKeep read it back from the body.
void NewPublishViewController::didSelectorBoardId(const std::string& boardId, const std::string& titleName,
                                                  const std::optional<std::string>& kindId) {
  resetBoardListWithText(titleName);
  contentView_->didSelectorBoardId(boardId, titleName, kindId);
  bottomView_->resetWithBoardID(boardId, topicID_);
}

void NewPublishViewController::refreshScrollViewContentSize() {
  if (!bottomView_) return;
  double height = bottomView_->bottom() + 30;
  // Content shorter than the scroll view gets the full screen height, so the page can still be
  // dragged, which is what closes the keyboards. With a scroll view 504 high on a 568 screen, a
  // pane ending at 500 gives 530, below 534, and so 568; one ending at 600 gives 630.
  if (height < scrollView_->h() + 30) height = ui::Screen::main().bounds().height();
  scrollView_->setContentSize({0, height});
}

void NewPublishViewController::publishContentViewDidChange() {
  // The body may report a change while the lower pane is not built yet;
  // refreshScrollViewContentSize makes the same check.
  if (bottomView_) bottomView_->setY(contentView_->bottom() + 8);
  refreshScrollViewContentSize();
  boardID_ = contentView_->boardID();
  classifeidTopId_ = contentView_->classificationTopId();
}

void NewPublishViewController::PublishContentViewContentInfoTextViewShouldBeginEditingAndFrameHight(double y) {
  // A reply stays where it is; for other types the page scrolls until the content field is near
  // the top.
  if (SendType_ == 374) return;
  scrollView_->setContentOffset({0, y + 7}, true);
}

void NewPublishViewController::scrollViewDidScroll(ui::ScrollView&) {
  // Only a drag closes the keyboards: the offset the screen moves itself to keeps the input open.
  if (scrollView_->isDragging()) contentView_->closeKeyboards();
}

void NewPublishViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Not dragged away mid-post; the navigation turns dragging on again once this screen is no longer on top.
  if (auto* nav = dynamic_cast<HVSlipNavigationController*>(navigationController())) nav->setCanDragBack(*this, false);
}

void NewPublishViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (!firstLoad_) return;
  // Cleared before anything opens, so that coming back from the album or the camera does not open
  // it again.
  firstLoad_ = false;
  if (SendType_ == 371) bottomView_->SelectedImageButtonClickWithIndex(PublishImageView::Album);
  if (SendType_ == 372) bottomView_->SelectedImageButtonClickWithIndex(PublishImageView::Camera);
  if (SendType_ == 377) {
    bottomView_->SpeakButtonClick();
    // From here on the post is an ordinary 370: currentInput sends or keeps it under that type,
    // and a draft of it comes back as such.
    SendType_ = 370;
  }
}

void NewPublishViewController::PublishBottomViewWillBeginSelectedProperty() {
  auto page = std::make_shared<PropertyViewController>(boardID_, topicID_);
  page->setDelegate(this);
  // The page opens with the choices made so far, since its answer replaces all three flags at
  // once.
  page->setCheckedFlags(flags_);
  presentViewController(page, true);
}

void NewPublishViewController::propertyViewSelectedTopicHidden(const std::optional<std::string>& hidden,
                                                               const std::optional<std::string>& anonymous,
                                                               const std::optional<std::string>& onlyAuthor,
                                                               const std::string& infor) {
  flags_ = {hidden, anonymous, onlyAuthor};
  bottomView_->setPropertyInforLabelWithString(infor);
}

// The longitude comes before the latitude here, while resetLocationWithLatitude takes them the
// other way round. All three are strings, so the compiler would not notice a swap.
void NewPublishViewController::PulishBottomViewAddLocation(const std::optional<std::string>& location,
                                                           const std::optional<std::string>& lo,
                                                           const std::optional<std::string>& la) {
  location_ = location;
  longitude_ = lo;
  latitude_ = la;
}

// Reads draftModel_ unchecked, so it may be called only when there is a draft. Just the photos
// that could be found come back.
std::vector<ui::PhotoAsset> NewPublishViewController::getDraftImages() const {
  return HVPublishDraft::photosOf(*draftModel_).found;
}

void NewPublishViewController::restoreDraft() {
  // Only "1" switches a flag on; any other stored value becomes an empty flag, as if it had never
  // been chosen.
  const PropertyViewController::Flags flags{draftModel_->isHiddent == "1" ? draftModel_->isHiddent : std::nullopt,
                                            draftModel_->isAnonymous == "1" ? draftModel_->isAnonymous : std::nullopt,
                                            draftModel_->isOnlyAuthor == "1" ? draftModel_->isOnlyAuthor : std::nullopt};
  propertyViewSelectedTopicHidden(flags.hidden, flags.anonymous, flags.onlyAuthor,
                                  PropertyViewController::summaryOf(flags));
  // A place is restored only with its name and both coordinates; with one of them missing or blank
  // it is left out altogether.
  if (present(draftModel_->longitude) && present(draftModel_->latitude) && present(draftModel_->location))
    bottomView_->resetLocationWithLatitude(*draftModel_->latitude, *draftModel_->longitude, *draftModel_->location);
  if (present(draftModel_->mp3File)) bottomView_->resetMp3FileWith(*draftModel_->mp3File);
  bottomView_->selectType(draftModel_->typeId);
  if (auto* form = contentView_->classifiedInfoView()) form->restoreValues(draftModel_->classified);
  // Text that cannot be read as a poll gives nothing, and the voting view then stays as it was
  // built.
  const auto poll = draftModel_->poll ? HVPollInput::fromDraftText(*draftModel_->poll) : std::nullopt;
  if (poll && contentView_->votingView()) contentView_->votingView()->restore(*poll);
  // The body's text has one leading character that the bar's title does without. With no board in
  // the body, the bar asks for one.
  resetBoardListWithText(contentView_->boardNameText() ? contentView_->boardNameText()->substr(1)
                                                       : HVLocalizedString("sendTopic_selected_board"));
}

void NewPublishViewController::CallSend() {
  // Ends the editing first, so that the checks below see the text as last typed.
  view()->endEditing(true);
  // The topic type is picked in the lower pane but read from the body by sendTopic, so it has to
  // be handed over before the checks.
  contentView_->setClassificationTypeId(bottomView_->getSelectedType());
  if (!contentView_->sendToNetWork()) return;
  if (classifeidTopId_) {
    if (!contentView_->cheackClassifiedInfo()) return;
    classifiedString_ = contentView_->getClassifiedInfoString();
  }
  if (bottomView_->hasImages()) {
    // The permission is looked up per board, and a reply is asked about as "post", everything else
    // as "topic". A refusal stops the send and leaves the photos in place.
    const bool allowed = HVUserData::sharedInstance().userSettings().getAllowPostImageWithType(
        "topic", boardID_.value_or(""), SendType_ == 374 ? "post" : "topic");
    if (!allowed) {
      HVAlertViewShowWithTitle("", HVLocalizedString("sendTopic_no_permission_upload_pic"));
      return;
    }
    imageArr_ = bottomView_->doSendWithBoardId();
  } else {
    // Photos gathered by an earlier attempt and since removed must not go out with this one.
    imageArr_.clear();
  }
  sendTopic();
}

// Photos, title, board, topic type and form text come from members, not from the panes, so the
// caller has to refresh them first, as sendTopic and draftToKeep do. The content, the board's name
// and the poll are read live.
HVPublishInput NewPublishViewController::currentInput() const {
  HVPublishInput input;
  input.images = imageArr_;
  input.mp3File = speakMp3File_;
  input.topId = classifeidTopId_;
  input.typeId = classifiedTypeID_;
  input.classified = classifiedString_;
  input.boardId = boardID_;
  input.boardName = contentView_->boardName();
  if (SendType_ != 374) input.title = titleString_;
  input.content = contentView_->contentInfo();
  input.longitude = longitude_;
  input.latitude = latitude_;
  input.location = location_;
  if (location_) input.r = 1;
  input.hidden = flags_.hidden == "1";
  input.anonymous = flags_.anonymous == "1";
  input.onlyAuthor = flags_.onlyAuthor == "1";
  input.act = SendType_ == 374 ? "reply" : "new";
  input.tid = topicID_;
  input.replyId = toReplyID_;
  input.isQuote = useQuote_;
  if (SendType_ == 376) input.poll = contentView_->getVotingViewContent();
  input.sendType = SendType_;
  input.isShowTopicTitle = isShowTopicTitle_;
  // Passes the existing draft along, so that the send or the save can tell which record this post
  // belongs to.
  if (draftModel_) input.draft = *draftModel_;
  return input;
}

void NewPublishViewController::sendTopic() {
  titleString_ = contentView_->contentTitle();
  boardID_ = contentView_->boardID();
  classifiedTypeID_ = contentView_->classificationTypeId();
  HVPublishInput input = currentInput();
  // A send without photos carries no list at all, whereas a kept draft may carry an empty one.
  if (imageArr_.empty()) input.images.reset();
  // Any kind id, "0" included, keeps the screen up under the sending box until finished is called.
  // Other posts leave right away and go on sending without it.
  const bool stay = classifeidTopId_.has_value();
  // Until this send has ended 发送 starts nothing: a double tap's second tap still finds it on the screen sliding
  // away, or beside the sending box, and would post the topic twice.
  sendButton_->setEnabled(false);
  // Nor does a slow double tap's second tap reach what lies under 发送 once the screen has slid away (the home's 搜索).
  ui::TouchDispatcher::shared().dropNextTap(*view());
  // The post's one draft from now on: leaving after a failed send replaces it rather than adding another.
  draftModel_ = HVSendTopicHelper::HVSendTopicHelperSendTopicWithImages(
      std::move(input), owner_.guard([this](std::shared_ptr<HVBaseModel> result) { finished(result); }));
  if (stay) {
    HVAlertLoadingView::sharedInstance().showLoadingView(HVLocalizedString("sendTopic_sending"));
    return;
  }
  DoBack();
}

void NewPublishViewController::finished(const std::shared_ptr<HVBaseModel>& result) {
  // A missing result counts as a failure, just like one whose rs is not set.
  if (result && result->rs && classifeidTopId_) {
    // The sending box leaves with the screen it covered.
    HVAlertLoadingView::sharedInstance().dismissAtOnce();
    DoBack();
    return;
  }
  HVAlertLoadingView::sharedInstance().dismiss();
  // Only a post under a kind is still on screen after a failure, with everything entered, to be sent again.
  if (classifeidTopId_) sendButton_->setEnabled(true);
}

// A board, a place, visibility flags or values in the classified form do not count by themselves:
// leaving with only those asks nothing and keeps nothing.
bool NewPublishViewController::hasAnythingEntered() const {
  const auto* poll = contentView_->votingView();
  const bool pollTyped = poll && poll->hasEntries();
  return !contentView_->contentInfo().empty() || !contentView_->contentTitle().empty() || bottomView_->hasImages() ||
         speakMp3File_.has_value() || pollTyped;
}

// A post on its way is kept by its send, and back in the draft box if it fails: a copy kept here could be sent a
// second time, and dropping it here would leave a failure nothing.
bool NewPublishViewController::hasUnsentPost() const {
  return hasAnythingEntered() && !(draftModel_ && draftModel_->sending);
}

// The body takes up what its fields hold as their editing ends.
void NewPublishViewController::closeKeyboards() {
  view()->endEditing(true);
  contentView_->closeKeyboards();
}

void NewPublishViewController::GoBack() {
  closeKeyboards();
  if (!hasUnsentPost()) {
    DoBack();
    return;
  }
  auto* alert = new ui::AlertView(HVLocalizedString("sendTopic_not_send"),
                                  HVLocalizedString("sendTopic_whether_save_draft_box"), nullptr,
                                  HVLocalizedString("sendTopic_cancel"), {HVLocalizedString("sendTopic_save")});
  // Index 1 is "save". Any other answer discards the post, and with it the stored draft it was
  // opened from or that a failed send left behind.
  alert->showWithCompletion(owner_.guard([this](ui::AlertPanel&, int index) {
    if (index == 1) {
      saveDraftAndLeave();
      return;
    }
    if (draftModel_) HVPublishDraft::removeDraftWith(*draftModel_);
    DoBack();
  }));
}

HVPublishDraftModel NewPublishViewController::draftToKeep() {
  imageArr_ = bottomView_->doSendWithBoardId();
  titleString_ = contentView_->contentTitle();
  // The body's board: one given with a single-board list never reached the screen before.
  boardID_ = contentView_->boardID();
  // Taken straight from the lower pane, because only CallSend copies the type into the body and a
  // draft may be kept without it ever having run.
  classifiedTypeID_ = bottomView_->getSelectedType();
  // What the form holds now, unchecked: a draft need not pass the checks a send does.
  if (const auto* form = contentView_->classifiedInfoView()) classifiedString_ = form->valuesToKeep();
  return HVSendTopicHelper::draftOf(currentInput());
}

void NewPublishViewController::saveDraftAndLeave() {
  const auto draft = draftToKeep();
  // Saving comes before leaving, so a failed save still has the screen and its input to return to.
  if (!HVDraftDBHelper::saveDraftBoxWith(draft)) {
    // Nothing entered is lost: the composer stays.
    HVAlertViewShowWithTitle("", HVLocalizedString("sendTopic_save_draft_fail"));
    return;
  }
  // Only a new topic is announced as being in the draft box; a kept reply leaves without a word.
  if (draft.act == "new")
    HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString("sendTopic_save_in_draft_box_please_view_in_usercent"), 4);
  DoBack();
}

// Callers do nothing with the screen after this, since the pop may release it. Outside a
// navigation controller only the scroll position is reset.
void NewPublishViewController::DoBack() {
  scrollView_->setContentOffset({0, 0});
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace hv
