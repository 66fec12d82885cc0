/*
 * Adds tour stops that open a topic page through the board's list, bring it to a certain state and
 * wait until it has settled. Most stops go through openFromBoard, which pushes the list, pages
 * through it until a predicate takes a topic, and taps that row. Waiting is shared by idle, which
 * drains the operation queue and then gives web ads their time. Login and the recorder's source
 * file are state shared by the whole process: a login stays for later stops, while the voice stops
 * must clear the source before they end.
 */
#include "topic/HVTopicTour.h"

#include <QPointer>
#include <filesystem>
#include <memory>
#include <string>

#include "api/HVLoginService.h"
#include "api/HVMainTopicVoteInfo.h"
#include "composer/photos/HVPhotoAlbumViewController.h"
#include "composer/photos/HVPhotoPickerTour.h"
#include "composer/quickreply/QuickReplyTour.h"
#include "core/HVOperationQueue.h"
#include "core/HVLocationHelper.h"
#include "core/HVUserData.h"
#include "framework/HVPublicViewController.h"
#include "platform/AudioRecorder.h"
#include "platform/NavigationController.h"
#include "platform/WebView.h"
#include "platform/testing/Testing.h"
#include "platform/testing/TestWav.h"
#include "platform/testing/TourStops.h"
#include "topic/HVBottomJumpPageCell.h"
#include "topic/HVTopicContentViewController.h"
#include "topics/HVTopicDetailFunctionHelper.h"
#include "topics/HVTopicListComponentView.h"
#include "widgets/HVPullTableView.h"
#include "widgets/HVSelectChoiceListView.h"

namespace hv {

namespace {

using ui::testing::TourContext;

// A web ad on screen gets its page once the engine has started, a turn or more after the screen opened.
void waitForWebAds(TourContext& t) {
  auto* top = t.navigation().topViewController();
  if (!top || !top->isViewLoaded()) return;
  for (auto* found : ui::testing::findViews<ui::WebView>(top->view())) {
    // Pumping runs other code that may delete the view. The QPointer then turns null, and both
    // waits below take that as done instead of touching a dead view.
    const QPointer<ui::WebView> web(found);
    if (!web->isVisible()) continue;
    t.pumpUntil([web] { return !web || (web->hasPage() && !web->isLoading()); }, 20);
    // A page that has finished loading may not have been painted yet, so a second wait follows the
    // first. The limits of 20 and 10 keep an ad that doesn't come from holding up the stop for
    // good.
    t.pumpUntil([web] { return !web || !ui::testing::drawsBlank(web); }, 10);
  }
}

// The queue is drained twice because finished work can start more, such as pictures for rows that
// have just arrived. The half second between the drains gives that work time to be queued. The
// last second is for what still moves on screen.
void idle(TourContext& t) {
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  t.advance(0.5);
  t.pumpUntil([] { return HVOperationQueue::GlobalQueue().operationCount() == 0; });
  waitForWebAds(t);
  t.advance(1);
}

// Polls and sign-ups answer members only.
void logInMember() {
  // A stored token means someone is logged in already, so each stop can call this without regard
  // to which ran before it.
  if (HVUserData::sharedInstance().currentUserValue("token")) return;
  HVLoginService().loginAppWithUserName("阿强", "123456", "1", std::nullopt, std::nullopt);
}

// Opens the board's list as a member would and taps the first topic that `pick` takes.
HVTopicContentViewController* openFromBoard(TourContext& t, const std::function<bool(const HVTopicModel&)>& pick,
                                            const std::string& boardId = "2") {
  // The list is described by a component model built here by hand, with the board's id in its
  // extra parameters.
  auto element = std::make_shared<HVComponentViewBaseModel>();
  element->model = std::make_shared<HVComponentModel>();
  element->model->type = "topiclistSimple";
  element->model->style = "flat";
  element->model->title = "茶馆";
  element->model->extParams = std::make_shared<HVExtParamsModel>();
  element->model->extParams->forumId = boardId;
  element->model->extParams->orderby = "all";
  element->model->extParams->listTitleLength = 40;  // the site's lists show titles, so the page shows its title band
  auto board = std::make_shared<HVPublicViewController>(element);
  t.navigation().pushViewController(board, false);
  // The component view is looked up right after the push. If it is of another class there are no
  // rows to search, and the caller gets null.
  auto* list = dynamic_cast<HVTopicListComponentView*>(board->componentView());
  if (!list) return nullptr;
  // Paging on until the topic shows: the long demo board keeps older topics further down.
  for (int page = 0; page < 12; ++page) {
    // This wait matters in the first round, when the list is still empty. In later rounds the old
    // rows satisfy it at once, and idle is what waits for the page just asked for.
    t.pumpUntil([list] { return !list->rows().empty(); });
    idle(t);
    // Each round starts again at row 0. Rows refused before are refused again, so the topic taken
    // is still the first match in list order.
    for (std::size_t i = 0; i < list->rows().size(); ++i) {
      // Rows that aren't topics are skipped but still counted, so `i` remains the row number that
      // the table expects in the tap below.
      const auto* topic = std::get_if<std::shared_ptr<HVTopicModel>>(&list->rows()[i]);
      if (!topic || !*topic || !pick(**topic)) continue;
      list->pullTableViewDidSelectRowAtIndexPath(*list->tableView(), {0, static_cast<int>(i)});
      // The page is taken from the top of the navigation stack. If the tap opened some other
      // screen, the cast gives null and the search ends there.
      auto* shown = dynamic_cast<HVTopicContentViewController*>(t.navigation().topViewController());
      if (shown) {
        t.pumpUntil([shown] { return !shown->rows().empty(); });
        idle(t);
      }
      return shown;
    }
    list->loadDateWithString(HVListLoadMode::LoadMore);
  }
  return nullptr;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test that
// doesn't scan the rest of the title. A topic without a title doesn't match.
bool titled(const HVTopicModel& topic, const std::string& prefix) {
  return topic.title && topic.title->rfind(prefix, 0) == 0;
}

// Puts the row's top edge at the top of the table, without animation. A null page or a row past
// the end is ignored, so callers can pass on what openFromBoard and firstRow gave them.
void scrollToRow(TourContext& t, HVTopicContentViewController* page, std::size_t row) {
  if (!page || row >= page->rows().size()) return;
  page->tableView()->setContentOffset({0, page->tableView()->rectForRowAtIndexPath({0, static_cast<int>(row)}).y()},
                                      false);
  t.advance(1);
}

// Finds the first row of one model type. `at` is written only on a find, so a caller's starting
// value survives a miss. The search ends at the first row of the type even if its pointer is null,
// so the result still needs a check.
template <class Model>
std::shared_ptr<Model> firstRow(HVTopicContentViewController* page, std::size_t* at = nullptr) {
  if (!page) return nullptr;
  for (std::size_t i = 0; i < page->rows().size(); ++i) {
    if (const auto* row = std::get_if<std::shared_ptr<Model>>(&page->rows()[i])) {
      if (at) *at = i;
      return *row;
    }
  }
  return nullptr;
}

void pollStops() {
  auto& stops = ui::testing::TourStops::shared();
  const auto openPoll = [](TourContext& t, std::size_t* at) {
    logInMember();
    // The demo's first polls are on board 4.
    auto* page = openFromBoard(
        t, [](const HVTopicModel& topic) { return topic.vote != 0; }, "4");
    scrollToRow(t, page, 0);
    auto poll = firstRow<HVMainTopicVoteInfo>(page, at);
    // The pair is returned after a skip as well, with a null poll, which the voted stop tests
    // before it goes on.
    if (!poll) t.skip();
    return std::pair{page, poll};
  };
  stops.add(520, "topic-poll", [openPoll](TourContext& t) { openPoll(t, nullptr); });
  stops.add(521, "topic-poll-voted", [openPoll](TourContext& t) {
    std::size_t at = 0;
    auto [page, poll] = openPoll(t, &at);
    if (!poll || poll->pollItemList.empty()) return;
    const auto option = poll->pollItemList.front().pollItemId.value_or(boost::json::value(0));
    // The result is kept in a local until the stop ends, so it is still there while idle waits for
    // the vote's work.
    auto vote = HVTopicDetailFunctionHelper::doVoteInfoWithBoardId(page->boardId(), page->topicId(), {option}, poll,
                                                                   page->tableView());
    idle(t);
    // Scrolls to two rows above the poll so that what leads up to it shows too: a poll at row 5
    // gives row 3. At row 1 the test gives 0, where the unsigned 1 - 2 would wrap to a huge number
    // and scrollToRow would ignore it.
    scrollToRow(t, page, at > 2 ? at - 2 : 0);
  });
}

// The quick-reply panel of a topic page opened from the board, the member logged in.
HV_FastPublishView* openQuickReply(TourContext& t) {
  logInMember();
  useTourPhotoLibrary();
  auto* page = openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "图文帖"); });
  idle(t);
  // Null when no topic was found, on which the quick-reply stops skip themselves.
  return page ? page->fastPublishView() : nullptr;
}

// Holds the topic page panel's hold-to-talk button; a tone plays as the microphone a demo machine may lack.
void holdTourVoice(HV_FastPublishView& panel) {
  const auto tone = std::filesystem::temp_directory_path() / "hv-tour-voice.wav";
  ui::testing::writeTestWav(tone, 10, 0.5);
  // The source is set before the press, so the tone is in place when the recorder is asked to
  // start.
  ui::AudioRecorder::setSourceFileForTesting(tone.string());
  panel.HV_FastPublishViewButtonAction(kFastPublishVoice);
  panel.FR_FastPublishVoiceViewTouchBegin();
}

// Lets go above the cancel line, so the tour sends nothing, and gives the input back.
void cancelTourVoice(TourContext& t, HV_FastPublishView& panel) {
  // The cancelling move has to come before the release, since the release itself carries no word
  // of where the finger was. The source is static, so it is cleared for later stops, but only
  // after the panel has had 0.6 to finish.
  panel.FR_FastPublishVoiceViewTouchMoveWillCancle(true);
  panel.FR_FastPublishVoiceViewTouchEnd();
  t.advance(0.6);
  ui::AudioRecorder::setSourceFileForTesting({});
}

void quickReplyStops() {
  auto& stops = ui::testing::TourStops::shared();
  stops.add(653, "quick-reply-voice", [](TourContext& t) {
    auto* panel = openQuickReply(t);
    if (!panel) return t.skip();
    holdTourVoice(*panel);
    t.advance(5.1);
    // Taken while the button is still held, because the cancel below would change what the panel
    // shows.
    t.snapshot("quick-reply-voice");
    cancelTourVoice(t, *panel);
  });
  stops.add(654, "quick-reply-voice-short", [](TourContext& t) {
    auto* panel = openQuickReply(t);
    if (!panel) return t.skip();
    holdTourVoice(*panel);
    // The button is let go after 0.9 without the cancelling move. The picture follows 0.1 later,
    // and the source is cleared only after another 0.5.
    t.advance(0.9);
    panel->FR_FastPublishVoiceViewTouchEnd();
    t.advance(0.1);
    t.snapshot("quick-reply-voice-short");
    t.advance(0.5);
    ui::AudioRecorder::setSourceFileForTesting({});
  });
  stops.add(650, "quick-reply-grid", [](TourContext& t) {
    auto* panel = openQuickReply(t);
    if (!panel) return t.skip();
    panel->HV_FastPublishViewButtonAction(kFastPublishMore);
    // The member's settings may have made the location line with the panel.
    if (!panel->locationView()) panel->HV_FastPublishViewButtonAction(kFastPublishLocation);
    // The place is handed straight to the location helper, so the stop shows the same address on
    // each machine and needs no positioning service.
    auto place = std::make_shared<TSLLocationModel>();
    place->lng = 120.155;
    place->lat = 30.274;
    place->formattedAddress = "浙江省杭州市西湖区北山街道";
    HVLocationHelper::sharedInstance().observeLocationInfo(place);
    t.advance(0.5);
  });
  stops.add(655, "quick-reply-emoticons", [](TourContext& t) {
    auto* panel = openQuickReply(t);
    if (!panel) return t.skip();
    // The bar covers the panel at rest: its comment half opens the input first, or the tap lands on 赞.
    panel->fastPublishBecomeFirstResponder();
    t.advance(0.3);
    tapTourEmoticons(*panel, "拍得真好", 2);
    t.advance(0.5);
  });
  stops.add(652, "quick-reply-strip", [](TourContext& t) {
    auto* panel = openQuickReply(t);
    if (!panel) return t.skip();
    panel->HV_FastPublishViewButtonAction(kFastPublishAlbum);
    t.advance(0.6);
    // If the album didn't open, the picking is left out and the stop goes on with the text alone.
    if (auto* grid = dynamic_cast<HVPhotoAlbumViewController*>(t.navigation().topViewController())) {
      t.pumpUntil([grid] { return !grid->waterFallView()->visibleViews().empty(); });
      const auto& cells = grid->waterFallView()->visibleViews();
      // Picks from the end of the album: with 10 photos the indexes are 9, 8 and 7. The count test
      // leaves out cells that aren't on screen, and with two photos also the third index, -1.
      const int last = static_cast<int>(grid->assets().size()) - 1;
      for (int i = 0; i < 3; ++i)
        if (cells.count(last - i)) grid->didSelectCell(*grid->waterFallView(), *cells.at(last - i), last - i);
      grid->onclick(HVPhotoAlbumViewController::DoneButton);
    }
    t.advance(0.6);
    panel->toolView()->resetText("西湖的三张照片");
    panel->HV_FastPublishViewButtonAction(kFastPublishMore);
    t.advance(0.5);
    // The condition can't become true, so the events are pumped for the full 0.8.
    t.pumpUntil([] { return false; }, 0.8);
  });
}

}  // namespace

void addTopicTourStops() {
  quickReplyStops();
  auto& stops = ui::testing::TourStops::shared();
  stops.add(500, "topic-picture", [](TourContext& t) {
    auto* page = openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "图文帖"); });
    // The pictures come in after the first frame and reload their rows to their size; a busy machine is slow.
    t.pumpUntil(
        [page] {
          if (!page) return true;
          for (const auto& row : page->rows()) {
            const auto* picture = std::get_if<std::shared_ptr<HVContentImageInfo>>(&row);
            // A picture without a height holds the wait open, while null pictures and rows of
            // other kinds don't. A missing page ends it at once, or a topic that wasn't found
            // would use up the whole 15.
            if (picture && *picture && (*picture)->sizeHight <= 0) return false;
          }
          return true;
        },
        15);
    idle(t);
  });
  stops.add(501, "topic-replies", [](TourContext& t) {
    auto* page = openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "图文帖"); });
    std::size_t at = 0;
    // On a topic without replies no scroll takes place, and the page stays at its top.
    if (firstRow<HVReplyTopModel>(page, &at)) scrollToRow(t, page, at);
  });
  stops.add(510, "topic-menu", [](TourContext& t) {
    auto* page = openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "图文帖"); });
    if (page) page->topNavBarButtonClick("more");
    t.advance(1);
  });
  stops.add(511, "topic-go-to-page", [](TourContext& t) {
    auto* page = openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "图文帖"); });
    if (!page) return t.skip();
    // The bar's method is called directly, and the second after it lets the input open before the
    // stop ends.
    page->jumpPageBar()->WantGoPageBecomeActive();
    t.advance(1);
  });
  pollStops();
  stops.add(530, "topic-activity", [](TourContext& t) {
    logInMember();
    openFromBoard(t, [](const HVTopicModel& topic) { return titled(topic, "活动"); });
    t.advance(1);
  });
}

}  // namespace hv
