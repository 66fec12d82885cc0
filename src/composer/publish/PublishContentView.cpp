/*
 * Builds the composer's writing area for a publish type, passes the focus between its inputs and
 * checks the post before it is sent. stack picks the parts for the type; restack and setBodyHeight
 * then place them and tell the delegate when the height changes. Buttons lie over the title and
 * the text, so a first tap runs doSelectTitle or doSelectContent, which end the other input before
 * they give focus. The toolbar hangs in the host's view and follows the keyboard notifications.
 * sendToNetWork first copies the fields into contentTitle_ and contentInfo_, and the checks read
 * those copies.
 */
#include "composer/publish/PublishContentView.h"

#include <QString>

#include "api/HVBoardListModel.h"
#include "api/HVBoardListService.h"
#include "composer/publish/PublishInk.h"
#include "core/HVGlobal.h"
#include "core/HVNotificationCenter.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/Keyboard.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/ViewController.h"
#include "widgets/HVAlertView.h"

namespace hv {

namespace {

double thinLine() { return ui::Screen::main().bounds().width() > 375 ? 0.33 : 0.5; }

// The first n UTF-16 units, never half of a pair.
std::string utf16Prefix(const std::string& text, std::size_t n) {
  const QString all = QString::fromStdString(text);
  // With "a" and an emoji the units are a, high half, low half. A cut at 2 would fall after the
  // high half, so it moves back to 1 and leaves "a". An n beyond the end returns the whole text.
  auto cut = static_cast<qsizetype>(n);
  if (cut < all.size() && cut > 0 && all.at(cut - 1).isHighSurrogate()) --cut;
  return all.left(cut).toStdString();
}

// A title is one line: each break, with the spaces around it, becomes one space; none leads or trails.
std::string oneLine(const std::string& text) {
  std::string line;
  // Remembers that a break was passed, and the space is written only when more text follows. In "a
  // \r\n  b" the first part is trimmed to "a", the part between \r and \n is empty and adds
  // nothing, and the last gives " b", so the result is "a b".
  bool pendingBreak = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t end = text.find_first_of("\r\n", i);
    std::string part = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
    // For a part of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole part is erased.
    if (end != std::string::npos) part.erase(part.find_last_not_of(" \t") + 1);
    if (pendingBreak) part.erase(0, part.find_first_not_of(" \t"));
    if (pendingBreak && !line.empty() && !part.empty()) line += ' ';
    line += part;
    if (end == std::string::npos) break;
    pendingBreak = true;
    i = end + 1;
  }
  return line;
}

// These types cannot be sent without a board. 375 belongs here, although stack does not draw it as
// a quick type.
bool isQuickOrClassified(int type) { return type == 370 || type == 371 || type == 372 || type == 375 || type == 377; }

}  // namespace

PublishContentView::PublishContentView(const ui::Rect& frame, int publishType, bool hasClassifiedTypes,
                                       ui::ViewController* taget, bool isShowTopicTitle, BoardList boardList)
    : ui::View(frame),
      publishType_(publishType),
      hasClassifiedTypes_(hasClassifiedTypes),
      taget_(taget),
      isShowTopicTitle_(isShowTopicTitle),
      boardListArr_(std::move(boardList)) {
  setBackgroundColor(ui::Color::white());
  auto* bottomLine = hairline(frame.height(), thinLine());
  // A flexible top margin keeps the line's distance to the bottom edge, so it moves down as the
  // body grows.
  bottomLine->setAutoresizingMask(ui::FlexibleTopMargin);
  HVNotificationCenter::addObserverHVAtFriendNotificationWithTaget(this, [this](const HVNotification& note) {
    // A notification without a name, or with one that is not a string, is ignored.
    if (const auto* name = note.userInfo.if_contains("name"); name && name->is_string())
      atUser(std::string(name->as_string()));
  });
  const double width = ui::Screen::main().bounds().width();
  // The order matters: the toolbar is given contentText_, so the content area comes before it, and
  // stack needs the rows that the build methods make.
  buildTitleRow(width);
  buildContentArea(width);
  buildToolView(width);
  stack();
  // With a single board there is nothing to pick, so it is chosen at once, without a kind and so
  // without a classified form.
  if (boardListArr_ && boardListArr_->size() == 1) {
    const auto& only = boardListArr_->front();
    didSelectorBoardId(only.fid.value_or(""), only.title.value_or(""), std::nullopt);
  }
}

// The composer's board picker keeps the whole-site list under "0", the boards tab without an id: a member who
// never opened the picker still has the tab's list. The last board with that id and a title wins.
std::string PublishContentView::knownBoardName(const std::optional<std::string>& boardId,
                                               const std::optional<std::string>& kept) {
  // This name is the fallback: a title found in a cached list goes before the kept one, and the
  // prompt to select a board stands in when there is neither.
  std::string name = kept && !kept->empty() ? *kept : HVLocalizedString("sendTopic_selected_board");
  if (!boardId) return name;
  // The lists are tried in this order, and a match in the first means the second is not read.
  for (const auto& listId : {std::optional<std::string>("0"), std::optional<std::string>()}) {
    std::optional<std::string> found;
    const auto list = HVBoardListService(listId).getCacheBoardList();
    for (const auto& section : list->boardList) {
      // Sections and rows are variants; entries of another kind are passed over.
      const auto* category = std::get_if<HVBoardListCategoryModel>(&section);
      if (!category) continue;
      for (const auto& row : category->boardListArr) {
        const auto* board = std::get_if<HVBoardListTableItem>(&row);
        if (board && board->boardId == boardId && !board->boardTitle.empty()) found = board->boardTitle;
      }
    }
    if (found) return *found;
  }
  return name;
}

// The observers hold this pointer and must not outlive the view. The toolbar is deleted by hand
// because it sits in the host's view.
PublishContentView::~PublishContentView() {
  HVNotificationCenter::removeObserver(this);
  delete toolView_.data();
}

// The toolbar lives in the host's view, so it can ride on the keyboard whatever the scroll position.
void PublishContentView::buildToolView(double width) {
  // Without a host there is no toolbar and no keyboard observer either, which is why other methods
  // test toolView_ before using it.
  if (!taget_) return;
  toolView_ = new PublishToolView({0, 0, width, 258}, contentText_);
  toolView_->setDelegate(this);
  toolView_->setHidden(true);
  taget_->view()->addSubview(toolView_);
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillShowNotification, [this](const HVNotification& note) {
    keyboardWillChangeFrame(true, ui::Keyboard::endFrame(note).height());
  });
  HVNotificationCenter::addObserver(this, ui::Keyboard::WillHideNotification,
                                    [this](const HVNotification&) { keyboardWillChangeFrame(false, 0); });
}

bool PublishContentView::emojiSelected() const { return toolView_ && toolView_->imageButton()->isSelected(); }

void PublishContentView::placeToolView(double y, bool shown) {
  if (!toolView_) return;
  toolView_->setY(y);
  toolView_->setHidden(!shown);
  // Views added to the host later could cover the toolbar, so it is raised each time it is shown.
  if (shown) toolView_->superview()->bringSubviewToFront(toolView_);
}

// Positions are in the host's coordinates. pagesUp puts the whole toolbar, pages included, at the
// bottom: a host of 667 and a toolbar of 258 give 409. Setting y to the host's height puts it just
// below the edge.
void PublishContentView::keyboardWillChangeFrame(bool showing, double height) {
  if (!toolView_) return;
  const double hostHeight = toolView_->superview()->h();
  const double pagesUp = hostHeight - toolView_->h();
  if (!showing) {
    // The emoticon pages stay up when they took the keyboard's place.
    placeToolView(emojiSelected() ? pagesUp : hostHeight, emojiSelected());
    return;
  }
  // The title comes first in the tests because it takes no emoticons, so the toolbar leaves even
  // if the emoticon button is still selected.
  if (titleField_->isFirstResponder()) {
    placeToolView(hostHeight, false);
  } else if (emojiSelected()) {
    // The text was tapped with the pages up: the pages keep the place, the text gives the keyboard back.
    placeToolView(pagesUp, true);
    if (contentText_->isFirstResponder()) {
      contentText_->resignFirstResponder();
      // With the button back over the text, the next tap goes through doSelectContent, which
      // deselects the emoticon button and lets the keyboard return.
      contentButton_->setHidden(false);
    }
  } else if (contentText_->isFirstResponder()) {
    // Only the bar shows above the keyboard, the pages lie behind it. With a host of 667 and a
    // keyboard of 216 the keyboard starts at 451, and the toolbar starts kBarHeight above that.
    placeToolView(hostHeight - height - PublishToolView::kBarHeight, true);
  } else {
    placeToolView(toolView_->y(), false);
  }
}

void PublishContentView::PublishToolViewEmojiViewShow() {
  if (!contentText_->isFirstResponder()) return;
  // Giving up the focus sends the keyboard away, and keyboardWillChangeFrame then leaves the
  // toolbar up as long as its emoticon button is selected.
  contentText_->resignFirstResponder();
  contentButton_->setHidden(true);
  ui::Animation::animateWithDuration(0.3, [this] { toolView_->EmojiView()->setAlpha(1); });
}

void PublishContentView::PublishToolViewEmojiViewHidden() {
  ui::Animation::animateWithDuration(0.3, [this] { toolView_->EmojiView()->setAlpha(0); });
  // Deselected before the text takes the focus: the keyboard notification that follows would
  // otherwise find the emoticon button selected and take the focus away again.
  toolView_->imageButton()->setSelected(false);
  contentText_->becomeFirstResponder();
}

void PublishContentView::PublishToolViewAtFriend() {
  // The toolbar belongs to the host's view, so it is put away before the friend list opens.
  placeToolView(toolView_->superview()->h(), false);
  HVNavigationHelper::HVNAvigationHelperPushToFriendListViewWithUid(HVUserData::sharedInstance().currentUid(), nullptr,
                                                                    nullptr);
}

ui::View* PublishContentView::hairline(double y, double thickness) {
  auto* line = new ui::ImageView(ui::Rect{0, y, w(), thickness});
  line->setImage(ui::Image::named("fr_forum_wire.png"));
  addSubview(line);
  return line;
}

void PublishContentView::buildTitleRow(double width) {
  titleRow_ = new ui::View(ui::Rect{0, 0, width, kTitleRowHeight});
  titleField_ = new ui::TextField(ui::Rect{10, 15, width - 20, 20});
  titleField_->setFont(ui::Font::systemFont(16));
  titleField_->setTextColor(publishInkColor());
  titleField_->setPlaceholder(HVLocalizedString("sendTopic_need_title"));
  titleRow_->addSubview(titleField_);
  // Lies over the field and takes the first tap, so that doSelectTitle can end the editing of the
  // text before the title gets the focus.
  titleButton_ = new ui::Button(ui::Rect{0, 0, width, kTitleRowHeight});
  titleButton_->addAction([this](ui::Control&) { doSelectTitle(); }, ui::TouchUpInside);
  titleRow_->addSubview(titleButton_);
  if (!isShowTopicTitle_) {
    // A height of 0 lets the other methods go on using the row's bottom as the top of the content,
    // with no special case for a missing title.
    titleRow_->setH(0);
    titleRow_->setHidden(true);
    titleField_->setHidden(true);
  }
}

void PublishContentView::buildContentArea(double width) {
  contentArea_ = new ui::View(ui::Rect{0, 0, width, kContentHeight});
  placeholderField_ = new ui::TextField(ui::Rect{10, 12, width, 20});
  placeholderField_->setFont(ui::Font::systemFont(16));
  placeholderField_->setTextColor(publishInkColor());
  placeholderField_->setPlaceholder(HVLocalizedString("sendTopic_placeholder_content"));
  // The field only shows the prompt and takes no input. It lies under the text view, whose
  // background is clear so that the prompt can be seen through it.
  placeholderField_->setEnabled(false);
  contentArea_->addSubview(placeholderField_);
  contentText_ = new ui::TextView(ui::Rect{6, 9, width - 12, 150});
  contentText_->setFont(ui::Font::systemFont(16));
  contentText_->setBackgroundColor(ui::Color::clear());
  contentText_->setTextColor(publishInkColor());
  contentText_->setDelegate(this);
  contentArea_->addSubview(contentText_);
  contentButton_ = new ui::Button(ui::Rect{0, 0, width, 115});
  contentButton_->addAction([this](ui::Control&) { doSelectContent(); }, ui::TouchUpInside);
  contentArea_->addSubview(contentButton_);
}

void PublishContentView::stack() {
  const double thin = thinLine();
  // This type has content alone. The title row is never added to the view, and restack tells that
  // by its superview.
  if (publishType_ == 374) {
    addSubview(contentArea_);
    contentArea_->setY(0);
    setBodyHeight(kContentHeight);
    return;
  }
  // Other types outside 370 to 377 get no rows at all.
  if (publishType_ < 370 || publishType_ > 377) return;
  if (publishType_ == 376) {
    stackPoll(w());
    return;
  }
  // The quick types get a thin line at the top. 373 and 375 get a line of 1 there, and only when
  // there are classified types.
  const bool quick = publishType_ == 370 || publishType_ == 371 || publishType_ == 372 || publishType_ == 377;
  if (quick) hairline(0, thin);
  if (!quick && hasClassifiedTypes_) hairline(0, 1);
  addSubview(titleRow_);
  hairline(titleRow_->bottom(), publishType_ == 376 ? 1 : thin);
  addSubview(contentArea_);
  contentArea_->setY(titleRow_->bottom());
  setBodyHeight(titleRow_->h() + kContentHeight);
}

// A poll's title row leaves room at its right; the editor sits under the content.
void PublishContentView::stackPoll(double width) {
  titleRow_->setW(width - 120);
  // On a width of 375 the row is 255 wide and the field 235; as the field starts at 10, it keeps
  // 10 free on both sides.
  titleField_->setW(width - 140);
  titleButton_->setW(width - 120);
  addSubview(titleRow_);
  hairline(titleRow_->bottom(), 1);
  addSubview(contentArea_);
  contentArea_->setY(titleRow_->bottom());
  votingView_ = new FRUIs_VotingView({0, contentArea_->bottom(), 300, FRUIs_VotingView::kHeight});
  votingView_->setDelegate(this);
  addSubview(votingView_);
  restack();
}

// Title, classified form, content and poll editor one under the other. The body follows the editor's own height,
// so focus moving between its fields never grows it.
void PublishContentView::restack() {
  // The row counts only when stack has added it; otherwise the content starts at the top.
  double top = titleRow_->superview() == this ? titleRow_->bottom() : 0;
  if (classifiedInfoView_) {
    classifiedInfoView_->setY(top);
    top = classifiedInfoView_->bottom();
  }
  contentArea_->setY(top);
  if (!votingView_) {
    setBodyHeight(contentArea_->bottom());
    return;
  }
  votingView_->setY(contentArea_->bottom());
  // Leaves 20 points free under the poll editor.
  setBodyHeight(votingView_->bottom() + 20);
}

void PublishContentView::removeClassifiedInfoView() {
  if (!classifiedInfoView_) return;
  delete classifiedInfoView_;
  classifiedInfoView_ = nullptr;
  // The content has to move up into the place the form leaves.
  restack();
}

void PublishContentView::loadClassifiedInfoViewWithClassifiedTopId(const std::string& kindId) {
  classificationTopId_ = kindId;
  // An earlier form is dropped, since a kind brings its own fields.
  if (classifiedInfoView_) delete classifiedInfoView_;
  classifiedInfoView_ = new ClassifiedInfoView({0, titleRow_->bottom(), w(), 0}, taget_);
  // The delegate is set before the data is loaded, so what the form reports while loading can
  // reach this view. The form starts with a height of 0.
  classifiedInfoView_->setDelegate(this);
  addSubview(classifiedInfoView_);
  classifiedInfoView_->loadDataWithClassTopId(kindId, boardID_.value_or(""));
}

// Without a form there is nothing to fill in, and the check passes.
bool PublishContentView::cheackClassifiedInfo() { return !classifiedInfoView_ || classifiedInfoView_->checkIsOk(); }

std::optional<std::string> PublishContentView::getClassifiedInfoString() const {
  return classifiedInfoView_ ? classifiedInfoView_->getClassifiedDictonaryData() : std::nullopt;
}

HVPollInput PublishContentView::getVotingViewContent() const {
  return votingView_ ? votingView_->pollOutput() : HVPollInput{};
}

void PublishContentView::setBodyHeight(double height) {
  // An unchanged height ends here, so the delegate hears of real changes only and a repeated
  // layout does not set off another. The new height is set before the call, so the delegate can
  // read it.
  if (height == h()) return;
  setH(height);
  if (delegate_) delegate_->publishContentViewDidChange();
}

void PublishContentView::doSelectTitle() {
  // While the emoticon pages are up the text has no focus, so the focus alone would not tell that
  // the text is being edited.
  if (contentText_->isFirstResponder() || emojiSelected()) endContentEditing();
  titleButton_->setHidden(true);
  titleField_->setHidden(false);
  titleField_->becomeFirstResponder();
}

void PublishContentView::doSelectContent() {
  if (titleField_->isFirstResponder()) {
    titleField_->resignFirstResponder();
    titleButton_->setHidden(false);
  }
  contentButton_->setHidden(true);
  placeholderField_->setHidden(true);
  contentText_->setHidden(false);
  // The delegate gets the content's top before the focus moves, so it can act on it before the
  // keyboard comes.
  if (delegate_) delegate_->PublishContentViewContentInfoTextViewShouldBeginEditingAndFrameHight(contentArea_->y());
  // Must come before the focus: with the emoticon button still selected, keyboardWillChangeFrame
  // would send the keyboard away again.
  if (toolView_) toolView_->imageButton()->setSelected(false);
  contentText_->becomeFirstResponder();
}

void PublishContentView::endContentEditing() {
  // The prompt comes back only over an empty text.
  placeholderField_->setHidden(!contentText_->text().empty());
  contentText_->setHidden(false);
  contentText_->resignFirstResponder();
  // The button covers the text again, so the next tap starts through doSelectContent.
  contentButton_->setHidden(false);
  if (toolView_) placeToolView(toolView_->superview()->h(), false);
}

void PublishContentView::closeKeyboards() {
  if (votingView_) votingView_->endEditing(true);
  if (classifiedInfoView_) classifiedInfoView_->doCloseKeyBoardInTableView();
  if (titleField_->isFirstResponder()) {
    titleField_->resignFirstResponder();
    titleButton_->setHidden(false);
  }
  if (contentText_->isFirstResponder() || emojiSelected()) endContentEditing();
  // The copies are taken once editing has ended. checkByType reads these and not the fields, so
  // this method has to run before it.
  contentTitle_ = titleField_->text();
  contentInfo_ = contentText_->text();
}

void PublishContentView::textViewDidChange(ui::TextView& view) {
  // The caret stays in sight as the text grows past the input.
  view.scrollRangeToVisible(view.selectedRange());
}

void PublishContentView::atUser(const std::string& name) {
  // The name goes to the end of the text, not to the caret: "hi" with the name Ann becomes "hi
  // @Ann ". The last space parts it from what is typed next.
  contentText_->setText(contentText_->text() + " @" + name + " ");
  placeholderField_->setHidden(true);
  if (toolView_) toolView_->imageButton()->setSelected(false);
}

void PublishContentView::didSelectorBoardId(const std::string& boardId, const std::string& titleName,
                                            const std::optional<std::string>& kindId) {
  // A type belongs to the board it was chosen for, so a new board clears it. A caller that
  // restores a type has to set it after this call.
  classificationTypeId_.reset();
  // Set before the form is loaded, which reads the board from here.
  boardID_ = boardId;
  // Stored with a leading space; boardName takes it off, and the derived title uses it as the
  // separator.
  boardNameText_ = " " + titleName;
  classificationTopId_ = kindId;
  // Kind "0" is the board's plain topic: no form.
  if (kindId && *kindId != "0" && !kindId->empty()) {
    loadClassifiedInfoViewWithClassifiedTopId(*kindId);
  } else {
    removeClassifiedInfoView();
  }
  isOnlyTopicType_ = HVUserData::sharedInstance().userSettings().getIsOnlyTopicTypeListInfoWithBoardID(boardId);
  if (delegate_) delegate_->publishContentViewDidChange();
}

void PublishContentView::resetTitle(const std::optional<std::string>& title, const std::optional<std::string>& content,
                                    const std::optional<std::string>& boardId,
                                    const std::optional<std::string>& typeId,
                                    const std::optional<std::string>& boardName) {
  contentText_->setText(content.value_or(""));
  titleField_->setText(title.value_or(""));
  placeholderField_->setAlpha(0);
  // Hidden as well: an editor of the window's own draws itself whatever its view's alpha.
  placeholderField_->setHidden(!contentText_->text().empty());
  // Board first, type second, since choosing a board clears the type. The kind is none, so a form
  // still open is removed.
  didSelectorBoardId(boardId.value_or(""), knownBoardName(boardId, boardName), std::nullopt);
  didSelectorTitleWith(typeId);
}

std::optional<std::string> PublishContentView::boardName() const {
  // A size of 1 is the leading space alone, so there is no name. From " News" the result is
  // "News".
  if (!boardID_ || boardID_->empty() || !boardNameText_ || boardNameText_->size() <= 1) return std::nullopt;
  const auto name = boardNameText_->substr(1);
  // When no name is known, the prompt is stored in its place, and it must not pass for a board's
  // name.
  if (name == HVLocalizedString("sendTopic_selected_board")) return std::nullopt;
  return name;
}

// Long enough to be read: a check that stops the send with a blink of text looks like a button that does nothing.
void PublishContentView::fail(const char* key) const { HVAlertViewShowWithTitleAutoDismiss(HVLocalizedString(key), kCheckToastSeconds); }

bool PublishContentView::checkByType() const {
  const auto needs = [this](bool title) -> const char* {
    // The title is tested before the content, so with both empty the message asks for the title.
    if (title && contentTitle_.empty()) return "sendTopic_please_input_title";
    if (contentInfo_.empty()) return "sendTopic_please_input_content";
    return nullptr;
  };
  // One message is shown at a time, the first failure found. A type that no branch names passes.
  const char* failure = nullptr;
  if (publishType_ == 373) {
    failure = needs(true);
  } else if (publishType_ == 374) {
    failure = needs(false);
  } else if (publishType_ == 376) {
    // The poll options are tested before title and content.
    failure = pollOptionsFilled() ? needs(true) : "sendTopic_no_nul_vote";
  } else if (isQuickOrClassified(publishType_)) {
    if (!boardID_ || boardID_->empty()) {
      failure = "sendTopic_please_option_board";
    } else if (isShowTopicTitle_) {
      failure = needs(true);
    }
  }
  if (failure) fail(failure);
  return failure == nullptr;
}

// The two fixed options must hold more than plain spaces.
bool PublishContentView::pollOptionsFilled() const {
  const auto filled = [](const std::optional<std::string>& text) {
    // Only the space character counts as blank: "   " is not filled, while a tab is.
    return text && text->find_first_not_of(' ') != std::string::npos;
  };
  return votingView_ && filled(votingView_->textStringOne()) && filled(votingView_->textStringTwo());
}

bool PublishContentView::sendToNetWork() {
  // Has to come first, as everything below works on the copies it takes.
  closeKeyboards();
  if (!isShowTopicTitle_) {
    contentTitle_ = oneLine(contentInfo_);
    if (contentTitle_.empty())
      contentTitle_ = HVLocalizedString("sendTopic_from") + boardNameText_.value_or(" " + HVLocalizedString("sendTopic_send"));
    // Only a derived title is shortened; one typed by the member is left as it is. The length
    // counts UTF-16 units, as the cut does.
    if (utf16Length(contentTitle_) > kDerivedTitleUnits) contentTitle_ = utf16Prefix(contentTitle_, kDerivedTitleUnits);
  }
  // Some boards take only topics with a type. This is tested before the texts, so a missing type
  // is the first thing the member hears of.
  if (isOnlyTopicType_ && !classificationTypeId_) {
    fail("sendTopic_please_option_type");
    return false;
  }
  return checkByType();
}

}  // namespace hv
