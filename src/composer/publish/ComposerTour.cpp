/*
 * Registers scripted stops that show the composer and the draft box in set states: text typed,
 * photos attached, a poll or form filled in, a popup open, a topic being sent or refused.
 * openComposer and openKind log the demo member in, push the page and return it, or null if
 * another page is on top. The stops then set fields and call the handlers behind the controls
 * directly. Waits on the operation and send queues come between steps, because later steps need
 * the results of earlier work.
 */
#include "composer/publish/ComposerTour.h"

#include "api/HVLoginService.h"
#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "composer/HVSendTopicHelper.h"
#include "composer/drafts/HVDraftBoxViewController.h"
#include "composer/photos/HVPhotoPickerTour.h"
#include "composer/publish/NewPublishViewController.h"
#include "core/HVOperationQueue.h"
#include "core/HVUserData.h"
#include "framework/HVNavigationHelper.h"
#include "platform/NavigationController.h"
#include "platform/Button.h"
#include "platform/DatePicker.h"
#include "platform/PhotoLibrary.h"
#include "platform/TextField.h"
#include "platform/testing/TourStops.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// Waits for the global queue to run empty, then gives animations 0.6 to finish. Work queued during
// that last step is not waited for, so a caller expecting more has to call this again.
void idle(TourContext& t) {
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.6);
}

// The composer sits behind the login gate: the demo member writes, whoever an earlier stop left logged in.
void logInDemoMember() { HVLoginService().loginAppWithUserName("小明", "123456", "1", std::nullopt, std::nullopt); }

// Reply and new topic go through the same helper and differ in its arguments: the reply passes a
// second string and no type, the topic no second string and type 373.
NewPublishViewController* openComposer(TourContext& t, bool reply) {
  logInDemoMember();
  if (reply) {
    HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::string("3"), std::nullopt,
                                                                   false);
  } else {
    HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
  }
  idle(t);
  return dynamic_cast<NewPublishViewController*>(t.navigation().topViewController());
}

// A poll or classified topic of a kind on board 2, as the board's menu opens it.
NewPublishViewController* openKind(TourContext& t, const std::string& kind, int type) {
  logInDemoMember();
  HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), kind, type);
  idle(t);
  // The second round catches work that was queued while the first one settled.
  idle(t);
  return dynamic_cast<NewPublishViewController*>(t.navigation().topViewController());
}

// Finds a form entry by its field name and returns the first match. A screen without a form is
// treated as having no entries, so the result is null there too, and callers must test it.
FRUIs_ClassifiedTopicPublisherView* formEntry(NewPublishViewController& screen, const std::string& name) {
  auto* form = screen.contentView()->classifiedInfoView();
  for (auto* entry : form ? form->entries() : std::vector<FRUIs_ClassifiedTopicPublisherView*>{})
    if (entry->cellItem().classifiedName == name) return entry;
  return nullptr;
}

// As typed: the content's placeholder goes once editing ends with text.
void fill(NewPublishViewController& screen, const std::string& title, const std::string& content) {
  auto* body = screen.contentView();
  body->titleField()->setText(title);
  // The tap on the content button comes before the text, so that editing has begun when the text
  // is set; closing the keyboards last ends it.
  body->contentButton()->sendActionsForControlEvents(ui::TouchUpInside);
  body->contentText()->setText(content);
  body->closeKeyboards();
}

void withPhotos(TourContext& t, NewPublishViewController& screen, int count) {
  useTourPhotoLibrary();
  const auto all = ui::PhotoLibrary::shared().assets();
  auto picked = std::make_shared<std::vector<ui::PhotoAsset>>();
  // Takes photos from the end of the library: with 14 photos and a count of 7, indexes 13 down to
  // 7. The size test keeps the index from running below zero when there are fewer photos than
  // asked for.
  for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i) picked->push_back(all[all.size() - 1 - i]);
  // Hands the list straight to the photo view's completion handler, so the picker's pages are not
  // opened.
  screen.bottomView()->photosView()->selectPhotoComplete(picked);
  t.pumpUntil([] { return false; }, 0.8);
  t.advance(0.6);
}

void keepDrafts(int count) {
  for (int i = 0; i < count; ++i) {
    HVPublishDraftModel draft;
    draft.act = "new";
    draft.sendType = 373;
    draft.boardId = "2";
    // Even rounds get a title and odd ones none, so four drafts give titles ending in 1 and 3 and
    // two drafts without a title, showing both kinds of row.
    draft.title = i % 2 ? std::optional<std::string>() : std::optional<std::string>("周末爬山的路线草稿 " + std::to_string(i + 1));
    draft.content = "山顶的风景很好，记得带水和外套。这一段写得有点长，用来看看两行的显示。";
    HVDraftDBHelper::saveDraftBoxWith(draft);
  }
}

// Removes whatever drafts the list returns, not just those keepDrafts made.
void clearDrafts() {
  for (const auto& draft : HVPublishDraft::getDraftList()) HVPublishDraft::removeDraftWith(draft);
}

}  // namespace

void addComposerTourStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(600, "composer-topic", [](TourContext& t) {
    if (auto* screen = openComposer(t, false)) fill(*screen, "周末一起去爬山", "天气转凉，正是登高的好时候[微笑]");
  });
  stops.add(601, "composer-reply", [](TourContext& t) {
    // The reply leaves the title empty and fills in content alone.
    if (auto* screen = openComposer(t, true)) fill(*screen, "", "我也想去，算我一个！");
  });
  stops.add(602, "composer-photos", [](TourContext& t) {
    if (auto* screen = openComposer(t, false)) {
      fill(*screen, "山顶的照片", "拍了几张");
      withPhotos(t, *screen, 7);
    }
  });
  stops.add(603, "composer-visibility", [](TourContext& t) {
    if (auto* screen = openComposer(t, false)) {
      screen->PublishBottomViewWillBeginSelectedProperty();
      t.advance(0.6);
    }
  });
  stops.add(604, "composer-leave", [](TourContext& t) {
    if (auto* screen = openComposer(t, false)) {
      fill(*screen, "还没写完", "先存一下");
      // Text is already in the fields when the page is left, so this shows leaving with unsent
      // work.
      screen->GoBack();
      t.advance(0.6);
    }
  });
  stops.add(605, "composer-poll", [](TourContext& t) {
    auto* screen = openKind(t, "2", 376);
    if (!screen) return;
    fill(*screen, "周末去哪儿玩", "大家投一票吧");
    auto* editor = screen->contentView()->votingView();
    editor->textOne()->setText("爬山");
    editor->textTwo()->setText("看海");
    // Each AddFIle call adds a row and rows().back() is then the new one, so every text must be
    // set before the next call. With the two fixed fields this makes four options.
    editor->AddFIle();
    editor->rows().back()->textField()->setText("逛街");
    editor->AddFIle();
    editor->rows().back()->textField()->setText("在家休息");
    editor->pollItemNumTextField()->setText("2");
    editor->daysLimitTextField()->setText("7");
    // Ends editing for the whole page, so no field is still being edited when the stop finishes.
    screen->view()->endEditing(true);
    t.advance(0.6);
  });
  stops.add(606, "composer-form", [](TourContext& t) {
    auto* screen = openKind(t, "3", 375);
    if (!screen) return;
    fill(*screen, "招聘 C++ 工程师", "");
    if (auto* salary = formEntry(*screen, "salary")) {
      salary->titleTextField()->setText("15000");
      // Text set from code is not typing, so the end-of-editing handler is called by hand to let
      // the entry take the value.
      salary->textFieldDidEndEditing(*salary->titleTextField());
    }
    t.advance(0.6);
  });
  stops.add(607, "composer-form-popup", [](TourContext& t) {
    auto* screen = openKind(t, "3", 375);
    auto* welfare = screen ? formEntry(*screen, "welfare") : nullptr;
    if (!welfare) return;
    welfare->doSelectedOption();
    t.advance(0.6);
    // Selects the choices except the one with value "4", so the popup shows both selected and
    // unselected ones. It may be null if the popup did not open.
    if (auto* popup = screen->contentView()->classifiedInfoView()->popupOf(*welfare))
      for (auto* choice : popup->choiceViews())
        if (choice->value() != "4") choice->setSelected(true);
  });
  stops.add(608, "composer-form-date", [](TourContext& t) {
    auto* screen = openKind(t, "3", 375);
    auto* start = screen ? formEntry(*screen, "start") : nullptr;
    if (!start) return;
    start->doBeginEditTitle();
    // A fixed date keeps the picker from depending on the day the tour runs.
    if (auto* picker = screen->contentView()->classifiedInfoView()->datePicker()) picker->setDate({2027, 3, 1});
    t.advance(0.6);
  });
  stops.add(609, "composer-emoticons", [](TourContext& t) {
    auto* screen = openComposer(t, false);
    if (!screen) return;
    fill(*screen, "表情", "今天心情不错[微笑]");
    auto* body = screen->contentView();
    // fill closed the keyboards, so the content is tapped again to resume editing before the
    // emoticon button is used.
    body->contentButton()->sendActionsForControlEvents(ui::TouchUpInside);
    t.advance(0.4);
    if (body->toolView()) body->toolView()->EmojiBtnClick();
    t.advance(0.6);
  });
  stops.add(610, "composer-voice", [](TourContext& t) {
    auto* screen = openComposer(t, false);
    if (!screen) return;
    fill(*screen, "语音帖", "听听这段");
    screen->bottomView()->SpeakButtonClick();
    t.advance(0.6);
  });
  stops.add(611, "composer-mention", [](TourContext& t) {
    auto* screen = openComposer(t, false);
    // The mention button sits on the tool view, so without one the stop ends before typing
    // anything.
    if (!screen || !screen->contentView()->toolView()) return;
    fill(*screen, "约饭", "今晚谁有空");
    screen->contentView()->contentButton()->sendActionsForControlEvents(ui::TouchUpInside);
    t.advance(0.4);
    screen->contentView()->toolView()->AtButtonClick();
    // Tapping the mention button may queue work, so this waits for the queue and not just for an
    // animation.
    idle(t);
  });
  stops.add(612, "composer-sending", [](TourContext& t) {
    // A topic of a kind waits on its send; one without fields goes at once.
    auto* screen = openKind(t, "2", 375);
    if (!screen) return;
    fill(*screen, "二手自行车出售", "九成新，自提");
    screen->sendButton()->sendActionsForControlEvents(ui::TouchUpInside);
    // A short step keeps the send under way for the snapshot. The picture has to be taken here by
    // name, because the stop itself ends only after the send queue is empty.
    t.advance(0.3);
    t.snapshot("composer-sending");
    t.pumpUntil([] { return HVSendTopicHelper::sendQueue().operationCount() == 0; });
    idle(t);
  });
  stops.add(613, "composer-send-failed", [](TourContext& t) {
    // A board the site no longer has refuses the topic; the member is told it waits in the draft box.
    clearDrafts();
    logInDemoMember();
      HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("99999"), std::nullopt, 373);
    idle(t);
    auto* screen = dynamic_cast<NewPublishViewController*>(t.navigation().topViewController());
    if (!screen) return;
    fill(*screen, "发不出去的帖子", "这个版块已经没有了");
    screen->sendButton()->sendActionsForControlEvents(ui::TouchUpInside);
    // The refusal is known only once the send queue is empty; the fixed 0.3 after it gives the
    // message time to appear.
    t.pumpUntil([] { return HVSendTopicHelper::sendQueue().operationCount() == 0; });
    t.pumpUntil([] { return false; }, 0.3);
  });
  stops.add(640, "draft-box", [](TourContext& t) {
      clearDrafts();
    // The stored drafts were just cleared, so the box holds these four whatever ran before.
    keepDrafts(4);
    HVNavigationHelper::HVNavigationHelperPushToDraftBox();
    idle(t);
  });
  stops.add(641, "draft-box-empty", [](TourContext& t) {
      clearDrafts();
    // Opened straight after clearing, so the box shows its empty state.
    HVNavigationHelper::HVNavigationHelperPushToDraftBox();
    idle(t);
  });
}

}  // namespace hv
