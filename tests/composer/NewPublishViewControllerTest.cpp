// The composer screen against the local site: its checks, the hand-over to the send, leaving with a draft and
// reopening it from the draft box, photos, visibility and the place.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <boost/json.hpp>
#include <functional>
#include <vector>

#include "api/HVBoardListModel.h"
#include "api/HVBoardListService.h"
#include "api/HVMainTopicTitleModel.h"
#include "api/HVMainTopicVoteInfo.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "composer/ComposerScreenTest.h"
#include "composer/ComposerRegistration.h"
#include "composer/HVDraftDBHelper.h"
#include "composer/HVPublishDraft.h"
#include "composer/classified/ClassifiedInfoView.h"
#include "composer/drafts/HVDraftBoxViewController.h"
#include "composer/publish/HVPublishBoardListViewControll.h"
#include "composer/publish/NewPublishViewController.h"
#include "composer/publish/PropertyViewController.h"
#include "core/HVCache.h"
#include "core/HVGlobal.h"
#include "core/HVLocationHelper.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSlipNavigationController.h"
#include "framework/HVTopNavigationView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/Label.h"
#include "platform/PanGestureRecognizer.h"
#include "platform/TextField.h"
#include "platform/Toast.h"
#include "platform/TouchDispatcher.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"
#include "screen-support/routed/PhotoPicking.h"
#include "support/PictureDifference.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/TopicRows.h"
#include "widgets/HVAlertLoadingView.h"

namespace hvtest {
namespace {

namespace kit = ui::testing;
using hv::NewPublishViewController;

// Fixture for the composer tests. They drive the screens by taps on nav_ and then compare what the
// screens show with what the local site recorded. The helpers hand out raw pointers: once a
// composer has closed, a test may still compare its address with composer(), but must not read
// through it.
class NewPublishViewControllerTest : public ComposerMemberTest {
 protected:

  // The cast gives null whenever another screen is on top, so the same call answers both whether a
  // composer opened and whether it has left. Callers assert on the result before using it.
  NewPublishViewController* composer() { return dynamic_cast<NewPublishViewController*>(nav_->topViewController()); }
  // A new topic on board 2 as its menu opens one.
  NewPublishViewController* openNewTopic() {
    // The second argument is the kind and is left out here, which makes this a plain topic: its
    // screen closes as soon as sending starts. openPoll passes a kind, and that screen stays until
    // the answer comes.
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
    settle();
    return composer();
  }
  // Fills in the post as a member would, tapping the title and content buttons before typing. An
  // empty title skips the title row altogether, which replies and quick posts need because they
  // show none.
  static void type(NewPublishViewController& screen, const std::string& title, const std::string& content) {
    auto* body = screen.contentView();
    if (!title.empty()) {
      kit::tap(body->titleButton());
      kit::typeText(body->titleField(), title);
    }
    kit::tap(body->contentButton());
    kit::typeText(body->contentText(), content);
  }
  // The draft box, and in it the draft shown under that title, reopened in the composer.
  NewPublishViewController* reopenDraft(const std::string& title) {
    // The draft is found by the text its row shows. A draft without a title shows its content
    // instead, so for such a draft the content is what has to be passed. The result is null if the
    // tap did not open a composer.
    hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
    settle();
    kit::tap(kit::findViewWithText(nav_->topViewController()->view(), title));
    settle();
    return composer();
  }
  // Reads the last topic request. Its json field is escaped as a whole, and the title and content
  // inside it are escaped a second time, so callers unescape those two again. With nothing sent
  // the object is empty: at() then throws, but a contains() check would simply say no, so wait for
  // the send before asking.
  boost::json::object sentPost() {
    const auto sent = site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC");
    if (sent.empty()) return {};
    return boost::json::parse(unescape(sentField(sent.back(), "json"))).at("body").at("json").as_object();
  }
  // A poll on board 2 as its menu opens one, under kind 2 (a kind without fields).
  NewPublishViewController* openPoll() {
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::string("2"), 376);
    settle();
    return composer();
  }
  // Expects a fresh editor. The first two options go into the two fixed fields; from the third on,
  // the add button is tapped first and the text goes into the row that appeared last. Four options
  // therefore tap it twice and end up as two fixed fields plus rows()[0] and rows()[1].
  static void typePoll(hv::FRUIs_VotingView& editor, const std::vector<std::string>& options) {
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (i >= 2) kit::tap(editor.AddButton());
      auto* field = i == 0 ? editor.textOne() : i == 1 ? editor.textTwo() : editor.rows().back()->textField();
      kit::typeText(field, options[i]);
      field->resignFirstResponder();
    }
  }
  // Returns the option names in the order they were sent, so comparing the result with a vector
  // checks order as well as content.
  static std::vector<std::string> pollItems(const forumsite::RecordedRequest& sent) {
    std::vector<std::string> names;
    const auto parsed = boost::json::parse(unescape(sentField(sent, "pollItem")));
    for (const auto& item : parsed.as_array()) names.emplace_back(item.at("itemName").as_string());
    return names;
  }
  // The order of the two waits matters. The queue is also empty before a send has begun, so the
  // request has to be seen first. True means the send is over, not that it succeeded: a refused
  // post settles too. Polls go to another path, so poll tests wait for URL_SUFFIX_PUBLISHPOLL
  // themselves.
  bool sendSettled() {
    return pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").empty(); },
                     std::chrono::seconds(30)) &&
           pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; }, std::chrono::seconds(30));
  }
};

// Follows one topic from typing to the stored request. The screen leaves right after the tap on
// send, while the photos and the post still have to go up, so what follows the tap is read from
// the site and the draft list and no longer from the screen.
TEST_F(NewPublishViewControllerTest, ANewTopicWithPhotosAndVisibilityGoesUpAndTheScreenClosesAtOnce) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->boardTitleLabel()->text(), hv::HVLocalizedString("sendTopic_send"));
  // The quotation marks are here because the title travels as a string inside JSON that is itself
  // a form field. If one layer of escaping were dropped, the title read back below would be cut or
  // the parse would throw.
  type(*screen, "新帖 \"quoted\" 'x'", "正文[微笑]");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0, 1}));
  ASSERT_EQ(composer(), screen);
  EXPECT_EQ(screen->bottomView()->photosView()->imagesArr().size(), 2u);

  ASSERT_FALSE(screen->bottomView()->limitsView()->isHidden()) << "board 2 lets topics be hidden";
  kit::tap(kit::findViewWithText(screen->bottomView()->limitsView(), "可见设置")->superview());
  settle();
  auto* page = dynamic_cast<hv::PropertyViewController*>(nav_->presentedViewController());
  ASSERT_NE(page, nullptr);
  // A topic on this board offers three boxes, in the order hide, anonymous, author only. Index 1
  // is therefore the anonymous one; a reply would offer a single box.
  const auto boxes = page->boxChoiceView()->checkButtons();
  ASSERT_EQ(boxes.size(), 3u);
  kit::tap(boxes[1]);  // anonymous
  // The choice is looked up on the composer only after the page has gone back and things have
  // settled, since it has to be handed over from one screen to the other.
  page->GoBack();
  settle();
  EXPECT_EQ(screen->visibility().anonymous, "1");
  // The summary puts a space in front of each chosen option, also the first, hence the leading
  // space.
  EXPECT_EQ(screen->bottomView()->propertyInforLabel()->text(), " " + hv::HVLocalizedString("sendTopic_anonymity_topic"));

  kit::tap(screen->sendButton());
  settle();
  EXPECT_NE(composer(), screen) << "a topic without a form closes at once";
  ASSERT_TRUE(sendSettled());
  const auto uploads = site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX");
  // Both photos travel in a single upload request holding two files, not in one request each.
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads.front().files.size(), 2u);
  const auto post = sentPost();
  EXPECT_EQ(unescape(std::string(post.at("title").as_string())), "新帖 \"quoted\" 'x'");
  EXPECT_EQ(post.at("isAnonymous").as_string(), "1");
  // An option that was not chosen is left out of the post entirely; it is not sent as "0".
  EXPECT_FALSE(post.contains("isHidden"));
  // The content field is a JSON array kept in a string, so it is unescaped and parsed again. Three
  // items are expected: the text first, then one for each of the two photos.
  const auto items = boost::json::parse(unescape(std::string(post.at("content").as_string()))).as_array();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].at("infor").as_string(), "正文[微笑]");
  // The draft kept at hand-over goes once the send's answer reaches the main thread.
  EXPECT_TRUE(pumpUntil([] { return hv::HVPublishDraft::getDraftList().empty(); }));
}

// A quick post is opened with a list of boards instead of one board. The test changes its mind
// once, from board 3 to board 2, to show that the later pick replaces the earlier one together
// with its kind and its topic types.
TEST_F(NewPublishViewControllerTest, AQuickPostPicksItsBoardAndABoardOfSeveralKindsAsksForOne) {
  hv::route::Publish args;
  args.publishType = 370;
  args.topTitle = hv::HVLocalizedString("sendTopic_send");
  // With several boards the title bar asks the member to choose. With exactly one, as in the quick
  // post draft test further down, the bar shows that board at once and no picker is needed.
  args.boardList = std::vector<hv::HVExtParamsFastpostForumModel>{{"1", "公告区"}, {"2", "闲聊区"}, {"3", "摄影"}};
  // The test keeps its own shared pointer, so the screen outlives its place on the stack and the
  // comparison at the end is made with an object that still exists.
  auto screen = std::make_shared<NewPublishViewController>(args);
  nav_->pushViewController(screen, false);
  settle();
  EXPECT_EQ(screen->boardTitleLabel()->text(), hv::HVLocalizedString("sendTopic_selected_board"));

  screen->callSelectedBoardList();
  settle();
  auto* picker = dynamic_cast<hv::HVPublishBoardListViewControll*>(nav_->presentedViewController());
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->tableView()->numberOfRowsInSection(0), 3);
  picker->didSelectorWithBoardId("3", "摄影");  // one kind besides polls: taken without asking
  settle();
  EXPECT_EQ(nav_->presentedViewController(), nullptr);
  EXPECT_EQ(screen->contentView()->boardID(), "3");
  EXPECT_EQ(screen->boardTitleLabel()->text(), "摄影");

  screen->callSelectedBoardList();
  settle();
  picker = dynamic_cast<hv::HVPublishBoardListViewControll*>(nav_->presentedViewController());
  ASSERT_NE(picker, nullptr);
  // No settling before the next check: the picker must still be up, with the popup of kinds open
  // over it. It goes once a row of the popup is tapped.
  picker->didSelectorWithBoardId("2", "闲聊区");
  ASSERT_NE(picker->kindPopup(), nullptr);
  ASSERT_EQ(picker->kindPopup()->rows().size(), 2u) << "the poll is left out";
  EXPECT_EQ(picker->kindPopup()->panel()->frame().size, ui::Size(200, 120));
  kit::tap(picker->kindPopup()->rows()[0]);
  settle();
  EXPECT_EQ(screen->contentView()->boardID(), "2");
  // The first row of the popup is the kind with id "0". Having a kind at all is what makes the
  // composer wait for the send's answer instead of closing at once.
  EXPECT_EQ(screen->contentView()->classificationTopId(), "0");
  EXPECT_NE(screen->bottomView()->typeSelectView(), nullptr) << "board 2 has topic types";

  kit::tap(screen->contentView()->contentButton());
  kit::typeText(screen->contentView()->contentText(), "快速发帖");
  // The second chip stands for topic type "4" on this board, which is the typeId expected in the
  // post below.
  kit::tap(screen->bottomView()->typeSelectView()->chips()[1]);
  kit::tap(screen->sendButton());
  ASSERT_TRUE(sendSettled());
  settle();
  const auto post = sentPost();
  EXPECT_EQ(post.at("fid").as_string(), "2");
  EXPECT_EQ(unescape(std::string(post.at("title").as_string())), "快速发帖") << "no title row: the text is the title";
  EXPECT_EQ(post.at("typeId").as_string(), "4");
  EXPECT_NE(composer(), screen.get()) << "a kind keeps the screen until the send succeeded";
}

// The three send types used here each open something with the composer: 371 the album, 372 the
// camera, 377 the voice overlay. That must be tied to the first appearance, because coming back
// from the album or camera makes the composer appear again and would otherwise open it in an
// endless round.
TEST_F(NewPublishViewControllerTest, AQuickPostOpensItsAlbumCameraOrVoiceAtItsFirstAppearanceOnly) {
  installCamera();
  const auto open = [&](int type) {
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, type);
    settle();
  };
  open(371);
  ASSERT_NE(photoGrid(*nav_), nullptr) << "the album opens over the composer";
  nav_->popViewControllerAnimated(false);
  settle();
  ASSERT_NE(composer(), nullptr);
  EXPECT_EQ(photoGrid(*nav_), nullptr) << "back on the composer, the album stays closed";
  nav_->popViewControllerAnimated(false);
  settle();

  open(372);
  auto* screen = composer();
  ASSERT_NE(screen, nullptr);
  // Either the composer itself or the navigation stack may be the one presenting the camera, so
  // both are asked. The same two are checked again after the cancel.
  auto* camera = dynamic_cast<ui::CameraPicker*>(screen->presentedViewController() ? screen->presentedViewController()
                                                                                  : nav_->presentedViewController());
  ASSERT_NE(camera, nullptr) << "the camera opens over the composer";
  camera->cancel();
  settle();
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(nav_->presentedViewController(), nullptr) << "closed, the camera does not come back";
  EXPECT_TRUE(screen->bottomView()->photosView()->imagesArr().empty());
  nav_->popViewControllerAnimated(false);
  settle();

  open(377);
  screen = composer();
  ASSERT_NE(screen, nullptr);
  // Voice differs from the other two: its overlay belongs to the composer's bottom pane and is no
  // screen of its own, so nothing may be presented and no album may be open.
  auto* overlay = screen->bottomView()->voiceView();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(kit::isVisible(overlay)) << "the hold-to-talk overlay is up";
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(photoGrid(*nav_), nullptr);
}

// Takes the location line through its states: locating with the button disabled, an address shown,
// then cleared by a long press. A clearing has to outlast fixes that arrive late, or the post
// would carry a place the member had just removed.
TEST_F(NewPublishViewControllerTest, TheLocationLineLocatesALongPressClearsItAndAClearedPlaceStaysCleared) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  auto* line = screen->bottomView()->locationView();
  // The member's settings may have started locating with the screen.
  if (!line->button()->isSelected()) kit::tap(line->button());
  EXPECT_EQ(line->inforLabel()->text(), hv::HVLocalizedString("sendTopic_on_location"));
  EXPECT_FALSE(line->button()->isEnabled()) << "locating";
  // Hands a fix directly to the shared location helper, as if the device had found it, and pumps
  // events so that the screen hears of it. Only the address and longitude vary; the latitude stays
  // the same.
  const auto place = [](const std::string& address, double lng) {
    auto fix = std::make_shared<hv::TSLLocationModel>();
    fix->lng = lng;
    fix->lat = 31.23;
    fix->simpleAddress = address;
    hv::HVLocationHelper::sharedInstance().observeLocationInfo(fix);
    kit::pumpEvents();
  };
  place("上海市黄浦区", 121.47);
  EXPECT_EQ(line->inforLabel()->text(), "上海市黄浦区");
  EXPECT_EQ(screen->location(), "上海市黄浦区");
  EXPECT_DOUBLE_EQ(line->w(), line->inforLabel()->right() + 10) << "the line fits its address";

  kit::longPress(line, 1.1);
  EXPECT_EQ(line->inforLabel()->text(), hv::HVLocalizedString("sendTopic_show_location"));
  EXPECT_EQ(screen->location(), std::nullopt);
  EXPECT_TRUE(line->button()->isEnabled());
  // This fix comes in after the long press without a new tap on the line. It must change neither
  // the stored place nor the text shown.
  place("上海市静安区", 121.45);
  EXPECT_EQ(screen->location(), std::nullopt) << "a later fix does not bring a cleared place back";
  EXPECT_EQ(line->inforLabel()->text(), hv::HVLocalizedString("sendTopic_show_location"));

  type(*screen, "没有位置", "不带位置的帖子");
  kit::tap(screen->sendButton());
  ASSERT_TRUE(sendSettled());
  const auto post = sentPost();
  // A cleared place leaves no trace in the post: the coordinate and address keys are missing, not
  // empty, and the flag says "0".
  EXPECT_FALSE(post.contains("longitude"));
  EXPECT_FALSE(post.contains("location"));
  EXPECT_EQ(post.at("isShowPostion").as_string(), "0");
}

// The counterpart of the test above. A clearing holds only until the member taps the line again;
// from then on the next fix counts. Here the long press comes while locating is still under way,
// before any address was shown.
TEST_F(NewPublishViewControllerTest, ATapOnAClearedLocationLineLocatesAgain) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  auto* line = screen->bottomView()->locationView();
  if (!line->button()->isSelected()) kit::tap(line->button());
  kit::longPress(line, 1.1);
  ASSERT_EQ(screen->location(), std::nullopt);
  kit::tap(line->button());
  EXPECT_EQ(line->inforLabel()->text(), hv::HVLocalizedString("sendTopic_on_location"));
  auto fix = std::make_shared<hv::TSLLocationModel>();
  fix->lng = 116.4;
  fix->lat = 39.9;
  fix->simpleAddress = "北京市东城区";
  hv::HVLocationHelper::sharedInstance().observeLocationInfo(fix);
  kit::pumpEvents();
  EXPECT_EQ(screen->location(), "北京市东城区");
}

// Opens the picker three times: with a failing fetch, with a good one, and with the list already
// stored. The failure must not be stored as an empty list, or the second opening would find it and
// never ask the site.
TEST_F(NewPublishViewControllerTest, TheWholeSiteBoardPickerShowsTheStoredListOrFetchesItOnce) {
  hv::HVCache::clearCache();
  const auto open = [&] {
    // No board list is passed in, unlike the quick post's picker, so this one has to get the
    // boards of the whole site by itself.
    auto picker = std::make_shared<hv::HVPublishBoardListViewControll>(nullptr, std::nullopt);
    // Cleared before the picker is presented, so that fetches() counts just the requests of this
    // opening. Clearing any later could wipe the very fetch that is to be counted.
    site().clearRequests();
    nav_->presentViewController(picker, false);
    settle();
    return picker;
  };
  const auto fetches = [&] { return site().requestsTo("URL_SUFFIX_BOARDLIST").size(); };

  // A failed fetch shows nothing, and the picker can be left.
  site().inject("URL_SUFFIX_BOARDLIST", {.dropConnection = true, .times = 1});
  // The injected failure applies to one request, so this opening fails and the next one reaches
  // the site normally.
  auto picker = open();
  EXPECT_EQ(fetches(), 1u);
  ASSERT_NE(picker->tableView(), nullptr);
  EXPECT_EQ(picker->tableView()->numberOfSections(), 0);
  nav_->dismissViewControllerAnimated(false);
  settle();

  picker = open();
  EXPECT_EQ(fetches(), 1u) << "nothing stored: one fetch";
  ASSERT_NE(picker->tableView(), nullptr);
  // Remembered from the fetched list, to show that the stored list used for the third opening has
  // as many sections.
  const int sections = picker->tableView()->numberOfSections();
  EXPECT_GT(sections, 0);
  EXPECT_GT(picker->tableView()->numberOfRowsInSection(0), 0);
  nav_->dismissViewControllerAnimated(false);
  settle();

  picker = open();
  EXPECT_EQ(fetches(), 0u) << "the stored list, without asking";
  EXPECT_EQ(picker->tableView()->numberOfSections(), sections);
  nav_->dismissViewControllerAnimated(false);
  settle();
}

// Runs the checks on the content view alone, without a screen around it. Each refused case must
// show exactly one toast and leave the typed text as it was.
TEST_F(NewPublishViewControllerTest, ChecksStopTheSendWithTheirToastAndKeepEverything) {
  struct Case {
    const char* name;
    int type;
    bool showTitle;
    const char* title;
    const char* content;
    const char* toast;  // nullptr: passes
  };
  // The order of the checks shows in the classified case: with title and content both empty, the
  // title is asked for. The reply case also has an empty title and a shown title row, yet only its
  // content is asked for, so it is the send type 374 and not the row that frees a reply from
  // needing a title.
  const Case cases[] = {
      {"topic without title", 373, true, "", "text", "sendTopic_please_input_title"},
      {"topic without content", 373, true, "title", "", "sendTopic_please_input_content"},
      {"reply without content", 374, true, "", "", "sendTopic_please_input_content"},
      {"quick post without board", 370, false, "", "text", "sendTopic_please_option_board"},
      {"classified topic without text", 375, true, "", "", "sendTopic_please_input_title"},
      {"spaces count as text", 373, true, " ", " ", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each case, so toasts()[0] belongs to this case and none is left over from the
    // one before.
    alerts_ = std::make_unique<ui::testing::AlertSink>();
    hv::PublishContentView body({0, 0, 320, 100}, c.type, false, nullptr, c.showTitle, std::nullopt);
    // The quick post stays without a board because the missing board is what its case is about. A
    // reply is not asked for one. The others get a board so that the check stops at the title or
    // the content.
    if (c.type != 370 && c.type != 374) body.didSelectorBoardId("2", "闲聊区", std::nullopt);
    body.titleField()->setText(c.title);
    body.contentText()->setText(c.content);
    EXPECT_EQ(body.sendToNetWork(), c.toast == nullptr);
    if (c.toast) {
      ASSERT_EQ(alerts_->toasts().size(), 1u);
      EXPECT_EQ(alerts_->toasts()[0].first, hv::HVLocalizedString(c.toast));
      EXPECT_EQ(alerts_->toasts()[0].second, hv::PublishContentView::kCheckToastSeconds);
      EXPECT_GE(alerts_->toasts()[0].second, 1.5) << "long enough to read";
    }
    EXPECT_EQ(body.contentText()->text(), c.content);
  }
}

// Without a title row the title is made from the content: line breaks are folded into spaces, the
// result is cut at 20 units, and if nothing is left it is built from the board's name.
// contentTitle() is read after sendToNetWork(), which has to run first.
TEST_F(NewPublishViewControllerTest, AHiddenTitleRowDerivesTheTitleCutOnWholeCharacters) {
  struct Case {
    std::string content;
    std::string title;
  };
  const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
  // The case of ten characters, a break and ten more shows why the order counts. Folding first
  // gives 10 + 1 + 10 = 21 units, and the cut at 20 keeps ten, the space and nine. In the emoji
  // case 19 letters and a two-unit emoji also make 21, but cutting at 20 would halve the emoji, so
  // the title ends at 19.
  const Case cases[] = {
      {"Hello", "Hello"},
      {twenty + "多出的字", twenty},
      {"", hv::HVLocalizedString("sendTopic_from") + " Pets"},
      // An emoji is two units: the one that would be split at 20 is left out whole.
      {std::string(19, 'a') + "😀b", std::string(19, 'a')},
      // A title is one line: a break and the spaces at it become one space, and the cut comes after.
      {"第一行\n第二行", "第一行 第二行"},
      {"\n  开头空行 \r\n\r\n  结尾\n", "开头空行 结尾"},
      {"一二三四五六七八九十\n一二三四五六七八九十", "一二三四五六七八九十 一二三四五六七八九"},
      {"\n\r\n", hv::HVLocalizedString("sendTopic_from") + " Pets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    hv::PublishContentView body({0, 0, 320, 100}, 370, false, nullptr, false, std::nullopt);
    // The board's name is given here because the fallback title is built from it; the two cases
    // without any visible text expect "Pets" at the end.
    body.didSelectorBoardId("2", "Pets", std::nullopt);
    body.contentText()->setText(c.content);
    EXPECT_TRUE(body.sendToNetWork());
    EXPECT_EQ(body.contentTitle(), c.title);
  }
}

// The permission is withdrawn after the photo was picked, so the composer cannot have refused it
// earlier and the check at the send has to catch it. The refusal keeps the screen and the photo,
// and nothing is uploaded.
TEST_F(NewPublishViewControllerTest, PhotosOnABoardThatRefusesThemAlertAndNothingGoes) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "有图", "正文");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  site().db().exec(
      "UPDATE board_post_rules SET rules = json_set(rules, '$.topic.allowPostImage', 0) WHERE fid = '2'");
  // The composer goes by the settings the app has loaded, not by the site's table. They are loaded
  // again, and the wait makes sure the new rule has arrived before send is tapped; otherwise the
  // send could still run under the old one.
  hv::HVUserData::sharedInstance().loadData();
  ASSERT_TRUE(pumpUntil([] {
    return !hv::HVUserData::sharedInstance().userSettings().getAllowPostImageWithType("topic", "2", "topic");
  }));
  kit::tap(screen->sendButton());
  settle();
  ASSERT_EQ(alerts_->alerts().size(), 1u);
  EXPECT_EQ(alerts_->alerts()[0].message, hv::HVLocalizedString("sendTopic_no_permission_upload_pic"));
  EXPECT_EQ(composer(), screen);
  EXPECT_EQ(screen->bottomView()->photosView()->imagesArr().size(), 1u);
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").empty());
}

TEST_F(NewPublishViewControllerTest, AReplyQuotingAPostGoesWithItAndTheSiteKeepsTheQuote) {
  // Picks an existing answer on board 2, not a topic's opening post, so that there is both a topic
  // to reply in and a post to quote.
  const auto row = site()
                       .db()
                       .query("SELECT p.topic_id AS t, p.id AS id, p.content AS c FROM posts p JOIN topics x ON "
                              "x.id = p.topic_id WHERE x.board_id = 2 AND p.is_main = 0 LIMIT 1")
                       .front();
  const auto topicId = std::to_string(row.at("t").as_int64());
  const auto replyId = std::to_string(row.at("id").as_int64());
  // This form of the call takes the topic, the post replied to and the flag for quoting. They come
  // back in the request as tid, replyId and isQuote.
  hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), topicId, replyId, true);
  settle();
  auto* screen = composer();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(kit::isVisible(screen->contentView()->titleRow())) << "a reply has no title";
  type(*screen, "", "引用一下这条");
  kit::tap(screen->sendButton());
  ASSERT_TRUE(sendSettled());
  const auto post = sentPost();
  EXPECT_EQ(post.at("tid").as_string(), topicId);
  EXPECT_EQ(post.at("replyId").as_string(), replyId);
  EXPECT_EQ(post.at("isQuote").as_string(), "1");
  // The title key is missing for a reply, where a quick post without a title row would send a
  // title made from its text.
  EXPECT_FALSE(post.contains("title"));
  const auto stored = site().db().query("SELECT quote_content AS q FROM posts WHERE content LIKE '%引用一下这条%'");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored.front().at("q").as_string().empty()) << "the site keeps what it quotes";
  // The draft kept at hand-over goes once the send's answer reaches the main thread.
  EXPECT_TRUE(pumpUntil([] { return hv::HVDraftDBHelper::getDraftBoxListWithActTypeReply().empty(); }));
}

// Saves a draft with as much in it as possible, reopens it from the draft box, compares piece by
// piece, and then leaves with the answer that drops it. The last step shows that declining to save
// a reopened draft removes the stored one too.
TEST_F(NewPublishViewControllerTest, LeavingKeepsADraftThatReopensWholeAndCancellingItThenDeletesIt) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "草稿标题", "草稿正文");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  // The photos are picked out of their library order on purpose. A draft that kept which photos
  // were chosen but not their sequence would come back as 0, 1, 2 and fail the comparison below.
  ASSERT_TRUE(pickNewestPhotos(*nav_, {2, 0, 1}));
  const auto picked = screen->bottomView()->doSendWithBoardId();
  // The arguments are hidden, anonymous and author only, in that order, as the three checks after
  // reopening show. Leaving the middle one unset tests that it comes back unset and is not turned
  // into "0".
  screen->propertyViewSelectedTopicHidden("1", std::nullopt, "1", "");
  screen->bottomView()->resetLocationWithLatitude("39.900000", "116.400000", "北京");

  kit::tap(screen->cancelButton());
  ASSERT_NE(alerts_->openPanel(), nullptr);
  EXPECT_EQ(alerts_->alerts().back().title, hv::HVLocalizedString("sendTopic_not_send"));
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
  settle();
  ASSERT_FALSE(alerts_->toasts().empty());
  EXPECT_EQ(alerts_->toasts().back(),
            std::pair(hv::HVLocalizedString("sendTopic_save_in_draft_box_please_view_in_usercent"), 4.0));
  EXPECT_NE(composer(), screen);

  // The reopened draft names its board as the cached board list does.
  const auto boards = hv::HVBoardListService(std::string("0")).getBoardList();
  ASSERT_TRUE(boards && boards->rs);
  // The list mixes sections and rows of different types, so both levels are checked with get_if
  // before use. The name found under board id "2" is then the expected title of the reopened
  // screen.
  std::string boardName;
  for (const auto& section : boards->boardList)
    if (const auto* category = std::get_if<hv::HVBoardListCategoryModel>(&section))
      for (const auto& row : category->boardListArr)
        if (const auto* board = std::get_if<hv::HVBoardListTableItem>(&row); board && board->boardId == "2")
          boardName = board->boardTitle;
  ASSERT_FALSE(boardName.empty());

  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  auto* box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->draftList().size(), 1u);
  EXPECT_TRUE(box->infoLabel()->isHidden());
  EXPECT_NE(kit::findViewWithText(box->view(), "草稿标题"), nullptr);
  kit::tap(kit::findViewWithText(box->view(), "草稿标题"));
  settle();

  auto* reopened = composer();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->contentView()->titleField()->text(), "草稿标题");
  EXPECT_EQ(reopened->contentView()->contentText()->text(), "草稿正文");
  EXPECT_EQ(reopened->bottomView()->doSendWithBoardId(), picked) << "photos in strip order";
  EXPECT_EQ(reopened->visibility().hidden, "1");
  EXPECT_EQ(reopened->visibility().anonymous, std::nullopt);
  EXPECT_EQ(reopened->visibility().onlyAuthor, "1");
  EXPECT_EQ(reopened->location(), "北京");
  EXPECT_EQ(reopened->boardTitleLabel()->text(), boardName);

  kit::tap(reopened->cancelButton());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_cancel")));
  settle();
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty());
}

// A board page opens the composer under the title "发表帖子"; the draft names the board as the boards tab listed
// it, though the member never opened the composer's own board picker, and keeps the topic type chosen.
TEST_F(NewPublishViewControllerTest, ADraftFromABoardPageKeepsTheBoardsNameAndTheTypeChosen) {
  // There are two board lists, one asked for without an id and one under "0". The first is fetched
  // as the boards tab would do it, and the next line makes sure the second is not stored. The name
  // in the draft can then only have come from the first.
  ASSERT_TRUE(hv::HVBoardListService(std::nullopt).getBoardList()->rs);
  ASSERT_FALSE(hv::HVBoardListService(std::string("0")).getCacheBoardList()->rs);
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "草稿标题", "草稿正文");
  const auto chips = screen->bottomView()->typeSelectView()->chips();
  ASSERT_GE(chips.size(), 2u) << "board 2 has topic types";
  // The chips lie below the text, so the pane is scrolled into view before one of them is tapped.
  screen->scrollView()->setContentOffset({0, screen->bottomView()->y()});
  kit::tap(chips[1]);
  const auto typeId = screen->bottomView()->getSelectedType();
  ASSERT_TRUE(typeId.has_value());
  kit::tap(screen->cancelButton());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
  settle();
  const auto drafts = hv::HVPublishDraft::getDraftList();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts.front().boardName, "茶馆");

  ASSERT_NE(reopenDraft("草稿标题"), nullptr);
  EXPECT_EQ(composer()->boardTitleLabel()->text(), "茶馆");
  // The value and the chip are checked separately: the type must be restored for sending and also
  // be shown as chosen.
  EXPECT_EQ(composer()->bottomView()->getSelectedType(), typeId);
  EXPECT_TRUE(composer()->bottomView()->typeSelectView()->chips()[1]->isSelected());
}

// A refused post has to survive in the draft box with its photos and visibility. It is announced
// once, can be reopened, and leaves the box when it is finally sent. The refusal is injected for a
// single request, so the second attempt gets the site's normal answer.
TEST_F(NewPublishViewControllerTest, AFailedSendIsKeptWholeOfferedOnceAndGoesWithTheNextGoodSend) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "没发出去", "正文还在");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {1, 0}));
  const auto picked = screen->bottomView()->doSendWithBoardId();
  screen->propertyViewSelectedTopicHidden(std::nullopt, "1", std::nullopt, "");
  site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .times = 1});
  kit::tap(screen->sendButton());
  ASSERT_TRUE(sendSettled());
  // An empty queue does not yet mean that the outcome was shown; this gives the main thread time
  // to handle the answer and put up the toast.
  settle();
  ASSERT_FALSE(alerts_->toasts().empty());
  // The toast joins the app's own sentence with the reason the site gave in errInfo. The second
  // value of the pair is how many seconds it stays.
  EXPECT_EQ(alerts_->toasts().back(),
            std::pair(hv::HVLocalizedString("sendTopic_send_error_put_in_draft_box") + " \n服务器忙", 4.0));

  // The next new topic asks once whether to look at it; the member goes to the box instead.
  const auto alertsBefore = alerts_->alerts().size();
  hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
  settle();
  ASSERT_EQ(alerts_->alerts().size(), alertsBefore + 1);
  EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString("sendTopic_view_draft_alert"));
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_view")));
  settle();
  auto* box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->draftList().size(), 1u);
  nav_->popViewControllerAnimated(false);
  // The same draft is still in the box, but it has been offered and seen, so this time the
  // composer opens without a question.
  hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::nullopt, 373);
  settle();
  EXPECT_EQ(alerts_->alerts().size(), alertsBefore + 1) << "announced once";
  ASSERT_NE(composer(), nullptr);
  nav_->popViewControllerAnimated(false);

  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  kit::tap(kit::findViewWithText(box->view(), "没发出去"));
  settle();
  auto* reopened = composer();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->contentView()->titleField()->text(), "没发出去");
  EXPECT_EQ(reopened->contentView()->contentText()->text(), "正文还在");
  EXPECT_EQ(reopened->bottomView()->doSendWithBoardId(), picked);
  EXPECT_EQ(reopened->visibility().anonymous, "1");

  // The failed attempt is still on record. Without clearing it, the wait in sendSettled() would be
  // met by the old request and not by the new one.
  site().clearRequests();
  kit::tap(reopened->sendButton());
  ASSERT_TRUE(sendSettled());
  settle();
  EXPECT_EQ(unescape(std::string(sentPost().at("title").as_string())), "没发出去");
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty()) << "the good send takes its draft";
}

// Goes through the box empty, then with one topic draft and one reply draft stored, then after
// deleting. The drafts are written directly to the store, so no composer is involved.
TEST_F(NewPublishViewControllerTest, TheDraftBoxListsOnlyTopicDraftsOffersEditOnlyWithSomeAndDeletes) {
  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  auto* empty = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->infoLabel()->isHidden());
  EXPECT_EQ(kit::findViewWithText(empty->navView(), hv::HVLocalizedString("usercenter_my_edit")), nullptr);
  nav_->popViewControllerAnimated(false);

  hv::HVPublishDraftModel topic;
  topic.act = "new";
  topic.content = "只有正文";
  topic.sendType = 373;
  ASSERT_TRUE(hv::HVDraftDBHelper::saveDraftBoxWith(topic));
  hv::HVPublishDraft::saveReplyDraft("7", "回复草稿");
  // Two drafts were saved, but the list of unseen ones holds just the topic. It empties when the
  // box is opened, which is also what keeps the next new topic from asking about the draft.
  EXPECT_EQ(hv::HVPublishDraft::getNewDraftList().size(), 1u);

  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  auto* box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->draftList().size(), 1u) << "reply drafts stay out";
  EXPECT_NE(kit::findViewWithText(box->view(), "只有正文"), nullptr) << "no title: the text shows";
  EXPECT_TRUE(hv::HVPublishDraft::getNewDraftList().empty()) << "the box counts as seen";
  auto* edit = kit::findViewWithText(box->navView(), hv::HVLocalizedString("usercenter_my_edit"));
  ASSERT_NE(edit, nullptr);
  kit::tap(edit);
  settle();
  EXPECT_NE(kit::findViewWithText(box->navView(), hv::HVLocalizedString("usercenter_my_done")), nullptr);
  // Calls the table's delete action directly for section 0, row 0. It must remove the draft from
  // the list on screen and from the store alike.
  box->commitEditingStyle(*box->tableView(), ui::TableViewCellEditingStyle::Delete, {0, 0});
  EXPECT_TRUE(box->draftList().empty());
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty());
  EXPECT_TRUE(box->infoLabel()->isHidden()) << "the notice waits for the next appearance";
}

// Whether a topic id is given decides what the page offers: without one it is a new topic with
// three options, with one it is a reply, which can only be made anonymous.
TEST_F(NewPublishViewControllerTest, TheVisibilityPageOffersTheBoardsOptionsAndOpensWithTheCurrentOnesChecked) {
  struct Case {
    const char* name;
    std::optional<std::string> topicId;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"topic", std::nullopt,
       {hv::HVLocalizedString("sendTopic_hide_topic"), hv::HVLocalizedString("sendTopic_anonymity_topic"),
        hv::HVLocalizedString("sendTopic_only_author_view")}},
      {"reply", std::string("9"), {hv::HVLocalizedString("sendTopic_anonymity_topic")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hv::PropertyViewController page(std::string("2"), c.topicId);
    std::vector<std::string> names;
    for (const auto& item : page.getPropety()) names.push_back(item.name);
    EXPECT_EQ(names, c.offered);
  }
  hv::PropertyViewController page(std::string("2"), std::nullopt);
  // The flags are set before view() is called, and that call is there for its effect: the page
  // builds its boxes, which are then read. The flags follow the order of the offered options, so
  // the first and third box are ticked.
  page.setCheckedFlags({std::string("1"), std::nullopt, std::string("1")});
  page.view();
  std::vector<bool> checked;
  for (auto* box : page.boxChoiceView()->checkButtons()) checked.push_back(box->isSelected());
  EXPECT_EQ(checked, (std::vector<bool>{true, false, true}));
  // Each chosen option appears with a space before it, and the unset middle one adds nothing, not
  // even a second space.
  EXPECT_EQ(hv::PropertyViewController::summaryOf({std::string("1"), std::nullopt, std::string("1")}),
            " " + hv::HVLocalizedString("sendTopic_hide_topic") + " " +
                hv::HVLocalizedString("sendTopic_only_author_view"));
}

// The add button takes the place after the last photo and wraps like a photo. Places are 58 apart
// starting at x = 10, and each further row adds 58 to the height. Five photos put the button at 10
// + 5 * 58 = 300, which fits on a 375 wide screen but not on one of 320, where it moves to (10,
// 66) and the height grows from 66 to 124.
TEST_F(NewPublishViewControllerTest, ThePhotoStripWrapsByTheScreensWidth) {
  struct Case {
    double screenWidth;
    int photos;
    double height;
    ui::Point addButton;
  };
  const Case cases[] = {{320, 0, 66, {10, 8}},   {320, 4, 66, {242, 8}},  {320, 5, 124, {10, 66}},
                        {375, 5, 66, {300, 8}},  {375, 6, 124, {10, 66}}, {320, 10, 182, {10, 124}}};
  const auto all = ui::PhotoLibrary::shared().assets();
  // The cases take up to ten photos from the front of the library, so it must hold at least that
  // many before the iterators are advanced.
  ASSERT_GE(all.size(), 10u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.photos);
    ui::Screen::main().setBoundsForTesting({0, 0, c.screenWidth, 568});
    auto host = pushHost();
    hv::PublishImageView strip({0, 0, c.screenWidth, 66}, {}, host.get(), {});
    auto chosen = std::make_shared<std::vector<ui::PhotoAsset>>(all.begin(), all.begin() + c.photos);
    strip.selectPhotoComplete(chosen);
    kit::advanceTime(0.5);
    EXPECT_EQ(strip.h(), c.height);
    EXPECT_EQ(strip.addButton()->frame().origin, c.addButton);
  }
  // The screen's bounds are shared by the whole process, so they are put back for the tests that
  // follow. The checks inside the loop are EXPECTs for this reason: a failing ASSERT would return
  // before this line.
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
}

}  // namespace
}  // namespace hvtest

namespace hvtest {
namespace {

// Follows a poll from the editor through the request to what another member gets from the site. An
// option is deleted on the way, since that is where numbering, layout and the sent list could fall
// out of step.
TEST_F(NewPublishViewControllerTest, APollWithADeletedRowReachesTheSiteAndShowsInItsBoardAndOnItsPage) {
  auto* screen = openPoll();
  ASSERT_NE(screen, nullptr);
  auto* editor = screen->contentView()->votingView();
  ASSERT_NE(editor, nullptr);
  type(*screen, "周末去哪", "投一票吧");
  typePoll(*editor, {"爬山", "看海", "逛街", "宅家"});
  // The first two options are in the fixed fields, so rows()[0] is the third option. The deletion
  // asks first, and the answer with index 1 confirms it.
  kit::tap(editor->rows()[0]->deleteButton());  // 逛街
  ASSERT_TRUE(alerts_->answer(1));
  settle();
  ASSERT_EQ(editor->rows().size(), 1u);
  // The row that was number 4 has moved up: two fixed fields come before it, so it must now read
  // 3.
  EXPECT_EQ(editor->rows()[0]->numberLabel()->text(), "3");
  EXPECT_EQ(screen->bottomView()->y(), screen->contentView()->bottom() + 8) << "the pane follows the editor";
  // These two values come back in the request under other names: the number of choices as type,
  // the number of days as expiration.
  kit::typeText(editor->pollItemNumTextField(), "2");
  kit::typeText(editor->daysLimitTextField(), "3");
  editor->daysLimitTextField()->resignFirstResponder();
  const auto chips = screen->bottomView()->typeSelectView()->chips();
  ASSERT_FALSE(chips.empty()) << "board 2 has topic types";
  screen->scrollView()->setContentOffset({0, screen->bottomView()->y()});
  kit::tap(chips.front());
  const auto typeId = screen->bottomView()->getSelectedType();
  ASSERT_TRUE(typeId.has_value());
  screen->propertyViewSelectedTopicHidden(std::nullopt, "1", std::nullopt, "");

  kit::tap(screen->sendButton());
  // sendSettled() watches the topic path and would never see a poll, so the test waits for the
  // screen to leave, which under a kind happens only after a good answer.
  ASSERT_TRUE(pumpUntil([this, screen] { return composer() != screen; }, std::chrono::seconds(30)))
      << "a poll with a kind waits for its outcome, then closes";
  const auto sent = site().requestsTo("URL_SUFFIX_PUBLISHPOLL");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(pollItems(sent[0]), (std::vector<std::string>{"爬山", "看海", "宅家"}));
  EXPECT_EQ(sentField(sent[0], "type"), "2");
  EXPECT_EQ(sentField(sent[0], "expiration"), "3");
  EXPECT_EQ(sentField(sent[0], "classificationTopId"), "2");
  EXPECT_EQ(sentField(sent[0], "classificationTypeId"), *typeId);
  EXPECT_EQ(sentField(sent[0], "isAnonymous"), "1");
  EXPECT_EQ(alerts_->toasts().back().first, hv::HVLocalizedString("sendTopic_succeed"));
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty());

  logInDemoMember(site(), 3);  // others see an anonymous poll
  const auto list = hv::HVTopicListService(std::string("2"), 20).getTopicListModelWithCache(false);
  ASSERT_TRUE(list && list->rs) << (list ? list->errorInfo.value_or("") : "");
  // The list holds rows of other types as well, so the loop skips them and keeps the first that is
  // a topic. The poll was just sent and is expected at the top.
  std::shared_ptr<hv::HVTopicModel> first;
  for (const auto& row : list->topicList)
    if (const auto* topic = std::get_if<std::shared_ptr<hv::HVTopicModel>>(&row); topic && !first) first = *topic;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title, "周末去哪");
  EXPECT_EQ(first->userNickName, "匿名");
  EXPECT_EQ(first->vote, 1u);

  hv::HVTopicDetailService page(std::string("2"), first->sourceId.value_or(""), std::nullopt, "0");
  const auto detail = page.refreshGetTopicDetail();
  ASSERT_TRUE(detail && detail->rs);
  std::shared_ptr<hv::HVMainTopicVoteInfo> poll;
  // The rows of the topic page are of mixed types, so the poll is searched for instead of being
  // expected at a fixed place. The loop stops at the first one found.
  for (std::size_t i = 0; i < detail->cellListArr.size() && !poll; ++i)
    poll = rowAs<hv::HVMainTopicVoteInfo>(detail->cellListArr, i);
  ASSERT_NE(poll, nullptr);
  ASSERT_EQ(poll->pollItemList.size(), 3u);
  EXPECT_EQ(poll->pollItemList[2].name, "宅家");
  EXPECT_FALSE(poll->dateLine.value_or("").empty()) << "a poll of 3 days shows when it closes";
}

// Sends a poll with no network, so that nothing reaches the site and the whole poll has to live in
// its draft. Then the network returns and the poll is sent from the draft box.
TEST_F(NewPublishViewControllerTest, APollThatCannotGoIsKeptWithItsOptionsAndGoesFromTheDraftBox) {
  auto* screen = openPoll();
  ASSERT_NE(screen, nullptr);
  type(*screen, "离线投票", "稍后再发");
  typePoll(*screen->contentView()->votingView(), {"甲", "乙", "丙"});
  hv::setConnectionProbeForTesting("127.0.0.1", 1);  // no network
  kit::tap(screen->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !alerts_->alerts().empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString("sendTopic_net_error_content"));
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u);
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty());
  // The probe is pointed back at the local site before the poll is reopened; with the old setting
  // the second attempt would end in the same alert.
  hv::setConnectionProbeForTesting("127.0.0.1", site().port());
  alerts_->answer(0);
  settle();

  auto* reopened = reopenDraft("离线投票");
  ASSERT_NE(reopened, nullptr);
  // The draft has to keep the send type as well, since that is what brings the poll editor back.
  // Two of the options return to the fixed fields and the third to an added row.
  EXPECT_EQ(reopened->sendType(), 376);
  auto* editor = reopened->contentView()->votingView();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->textOne()->text(), "甲");
  ASSERT_EQ(editor->rows().size(), 1u);
  EXPECT_EQ(editor->rows()[0]->textField()->text(), "丙");

  kit::tap(reopened->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty(); },
                        std::chrono::seconds(30)));
  // A wait of its own, because the draft is removed only after the answer was handled, which is
  // later than the moment the site records the request.
  ASSERT_TRUE(pumpUntil([] { return hv::HVPublishDraft::getDraftList().empty(); }, std::chrono::seconds(30)))
      << "a poll that went leaves the box";
  EXPECT_EQ(pollItems(site().requestsTo("URL_SUFFIX_PUBLISHPOLL")[0]), (std::vector<std::string>{"甲", "乙", "丙"}));
}

// Covers the doubtful outcome: the site has the post, but the app cannot know. The draft is stored
// before the request goes, stays one draft throughout, and counts as new only once the send has
// ended without a clear answer.
TEST_F(NewPublishViewControllerTest, APostIsOneDraftFromTheMomentItGoesAndALostAnswerSaysItMayHaveGone) {
  auto* screen = openPoll();  // under a kind, so the screen waits for the answer
  ASSERT_NE(screen, nullptr);
  type(*screen, "周末去哪里", "大家投个票吧");
  typePoll(*screen->contentView()->votingView(), {"西湖", "灵隐寺"});
  // The site stores the poll and the answer is cut off on its way back.
  site().inject("URL_SUFFIX_PUBLISHPOLL", {.held = true, .truncate = true, .times = 1});
  // The request is held at the site, so the checks that follow see the state in the middle of a
  // send. releaseHeld() lets the cut-off answer go.
  kit::tap(screen->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty(); },
                        std::chrono::seconds(30)));
  // A process ended now keeps the post; it is not announced while on its way.
  ASSERT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u);
  EXPECT_EQ(hv::HVPublishDraft::getDraftList()[0].title, "周末去哪里");
  EXPECT_TRUE(hv::HVPublishDraft::getNewDraftList().empty());

  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  // The site did store the poll, and exactly once. This is why the alert says the answer was lost
  // and does not claim that the post failed.
  EXPECT_EQ(site().db().query("SELECT COUNT(*) AS n FROM topics WHERE title = '周末去哪里'").front().at("n").as_int64(), 1);
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString("sendTopic_answer_lost_topic"));
  alerts_->answer(0);
  settle();
  ASSERT_EQ(composer(), screen) << "the post stays on screen";
  ASSERT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u);
  EXPECT_EQ(hv::HVPublishDraft::getNewDraftList().size(), 1u);

  // Leaving and keeping it replaces that draft.
  kit::tap(screen->cancelButton());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
  settle();
  const auto drafts = hv::HVPublishDraft::getDraftList();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].content, "大家投个票吧");
}

// A post under a kind waits for its answer under the sending box, then leaves. Every frame of its slide on the
// window is what a whole drawing shows, and where the box was only the screens show (and the toast over them):
// the box does not linger over the screen coming back, whether the answer came at once or after a while.
TEST_F(NewPublishViewControllerTest, TheSendingBoxLeavesWithTheComposerAndLeavesNoShadowOnItsSlide) {
  // Two waiting times, one so short that the answer comes just after the box appeared and one
  // where the box has long been up. In both the box must be gone by the time the screens slide.
  for (const double waited : {0.03, 1.0}) {
    SCOPED_TRACE(waited);
    auto* screen = openPoll();
    ASSERT_NE(screen, nullptr);
    type(*screen, "看它离开", "不留影子");
    typePoll(*screen->contentView()->votingView(), {"好", "不好"});
    site().inject("URL_SUFFIX_PUBLISHPOLL", {.held = true, .times = 1});
    kit::tap(screen->sendButton());
    ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty(); },
                          std::chrono::seconds(30)));
    kit::advanceTime(waited);
    const auto* overlay = hv::HVAlertLoadingView::sharedInstance().overlay();
    ASSERT_TRUE(overlay && hv::HVAlertLoadingView::sharedInstance().isOnScreen());
    // The place of the box is taken in window coordinates while it is still up, because after the
    // release there is no box left to measure.
    const ui::Rect box = overlay->box()->convertRect(overlay->box()->bounds(), nullptr);
    site().releaseHeld();
    ASSERT_TRUE(pumpUntil([&] { return composer() != screen; }, std::chrono::seconds(30)));

    // Rounded outwards to whole pixels, so that a faint rest along the edges of the box is inside
    // the compared area too.
    const QRect boxPixels = QRectF(box.x(), box.y(), box.width(), box.height()).toAlignedRect();
    for (double slid = 0; slid < ui::NavigationController::kTransitionDuration; slid += 0.05) {
      kit::advanceTime(0.05);
      const QImage shown = window_->screen()->grabWindow(window_->winId()).toImage();
      // Compares the window as it stands with a complete fresh drawing of the same moment. A
      // greater difference means that some area was not repainted. One step of difference is
      // allowed.
      EXPECT_LE(largestDifference(shown, window_->renderImage(1)), 1) << "at " << slid;
      // The area where the box was, less any toast over it. The drawing it is compared with holds
      // only the navigation stack, so a toast would count as a difference although it belongs
      // there.
      QRegion uncovered(boxPixels);
      for (auto* toast : kit::findViews<ui::Toast>(window_.get())) {
        const ui::Rect over = toast->convertRect(toast->bounds(), nullptr);
        uncovered -= QRectF(over.x(), over.y(), over.width(), over.height()).toAlignedRect();
      }
      EXPECT_LE(largestDifference(shown, nav_->view()->renderImage(1), uncovered), 1) << "a shadow at " << slid;
    }
    settle(3);
  }
}

// The board name given here differs from the one on the site. If it shows again after reopening,
// it can only have come from the draft. The draft must also remember that there was no title row,
// and so it is found in the box by its text.
TEST_F(NewPublishViewControllerTest, AQuickPostDraftComesBackWithItsBoardWithoutATitleRowAndNoPlaceholder) {
  hv::route::Publish args;
  args.publishType = 370;
  args.isShowTopicTitle = false;
  args.topTitle = "快发茶馆";
  args.boardList = std::vector<hv::HVExtParamsFastpostForumModel>{{"2", "快发茶馆"}};  // a name no board list has
  auto screen = std::make_shared<NewPublishViewController>(args);
  nav_->pushViewController(screen, false);
  settle();
  ASSERT_EQ(screen->boardTitleLabel()->text(), "快发茶馆");
  kit::tap(screen->contentView()->contentButton());
  kit::typeText(screen->contentView()->contentText(), "周末去公园拍了两张照片");
  kit::tap(screen->cancelButton());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
  settle();
  ASSERT_NE(composer(), screen.get());

  auto* reopened = reopenDraft("周末去公园拍了两张照片");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->boardTitleLabel()->text(), "快发茶馆");
  EXPECT_EQ(reopened->contentView()->boardID(), "2");
  EXPECT_TRUE(reopened->contentView()->titleRow()->isHidden()) << "a quick post has no title row";
  EXPECT_EQ(reopened->contentView()->contentText()->text(), "周末去公园拍了两张照片");
  EXPECT_TRUE(reopened->contentView()->placeholderField()->isHidden()) << "nothing drawn under the text";

  kit::tap(reopened->sendButton());
  ASSERT_TRUE(sendSettled());
  settle();
  EXPECT_EQ(sentPost().at("fid").as_string(), "2");
  EXPECT_EQ(unescape(std::string(sentPost().at("title").as_string())), "周末去公园拍了两张照片");
  EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty());
}

// During a slow send the draft box offers nothing to send twice; the post comes back there once its send fails.
TEST_F(NewPublishViewControllerTest, APostOnItsWayIsNotInTheDraftBoxUntilItsSendFails) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "慢慢上传", "图片很大");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  // Held first and then dropped: while the upload hangs the box can be looked at, and releasing it
  // makes the upload fail instead of finish.
  site().inject("URL_SUFFIX_SEND_ATTACHMENTEX", {.held = true, .dropConnection = true, .times = 1});
  kit::tap(screen->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_SEND_ATTACHMENTEX").empty(); },
                        std::chrono::seconds(30)));
  ASSERT_NE(composer(), screen);

  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  auto* box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  // The store keeps a post that is on its way, but the box leaves it out. Because nothing else is
  // there, the box shows its notice for an empty list.
  EXPECT_TRUE(box->draftList().empty());
  EXPECT_EQ(kit::findViewWithText(box->view(), "慢慢上传"), nullptr) << "nothing to open and send again";
  EXPECT_FALSE(box->infoLabel()->isHidden());
  nav_->popViewControllerAnimated(false);

  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString("sendTopic_pic_upload_err"));
  alerts_->answer(0);
  settle();
  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->draftList().size(), 1u);
  EXPECT_NE(kit::findViewWithText(box->view(), "慢慢上传"), nullptr) << "its send failed: a draft again";
  // The photo goes up before the post. When it fails the post request is never made, so the site
  // holds no topic without its picture.
  EXPECT_TRUE(site().requestsTo("URL_SUFFIX_PUBLISH_TOPIC").empty());
}

// A post sent from the draft box leaves it while on its way; the box, on screen again as the failure is told,
// lists it once its send fails, whether its photo or the post itself did not go.
TEST_F(NewPublishViewControllerTest, TheDraftBoxOnScreenListsAPostAgainOnceItsSendFails) {
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "断站发帖", "带一张图");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  // Saved as a draft first, so that both sends below start from the box and the composer closes
  // back onto it.
  kit::tap(screen->cancelButton());
  ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
  settle();
  hv::HVNavigationHelper::HVNavigationHelperPushToDraftBox();
  settle();
  auto* box = dynamic_cast<hv::HVDraftBoxViewController*>(nav_->topViewController());
  ASSERT_NE(box, nullptr);

  // One way for a send to fail. The alert is null where the failure is not told by an alert, and
  // then there is none to check or to answer.
  struct Failure {
    const char* path;
    forumsite::Injection injection;
    const char* alert;
  };
  const std::vector<Failure> failures = {
      {"URL_SUFFIX_SEND_ATTACHMENTEX", {.held = true, .dropConnection = true, .times = 1}, "sendTopic_pic_upload_err"},
      {"URL_SUFFIX_PUBLISH_TOPIC",
       {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .held = true, .times = 1},
       nullptr},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.path);
    ASSERT_EQ(nav_->topViewController(), box);
    kit::tap(kit::findViewWithText(box->view(), "断站发帖"));
    settle();
    ASSERT_NE(composer(), nullptr);
    // The second round waits for a path that must not be met by a request from an earlier round,
    // so the record is cleared before the failure is injected.
    site().clearRequests();
    site().inject(failure.path, failure.injection);
    kit::tap(composer()->sendButton());
    ASSERT_TRUE(pumpUntil([&] { return !site().requestsTo(failure.path).empty(); }, std::chrono::seconds(30)));
    settle();
    // The same box object is on top again while the request is still held. It was not opened anew,
    // so it has to refresh its list when it reappears and once more when the send fails.
    ASSERT_EQ(nav_->topViewController(), box);
    EXPECT_TRUE(box->draftList().empty()) << "on its way: nothing to send twice";

    site().releaseHeld();
    ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                          std::chrono::seconds(30)));
    settle();
    if (failure.alert) {
      ASSERT_FALSE(alerts_->alerts().empty());
      EXPECT_EQ(alerts_->alerts().back().message, hv::HVLocalizedString(failure.alert));
    }
    ASSERT_EQ(box->draftList().size(), 1u);
    EXPECT_NE(kit::findViewWithText(box->view(), "断站发帖"), nullptr);
    EXPECT_TRUE(box->infoLabel()->isHidden()) << "no empty notice over the post";
    // Because the box was on screen when the post came back, the draft counts as seen, and the
    // next new topic will not ask about it.
    EXPECT_TRUE(hv::HVPublishDraft::getNewDraftList().empty()) << "seen in the box";
    if (failure.alert) alerts_->answer(0);
    settle();
  }
}

// A composer left while its post is on its way asks nothing: the send keeps the post, once, and the draft box
// offers it only after the send failed.
TEST_F(NewPublishViewControllerTest, LeavingWhileThePostIsOnItsWayKeepsNoCopy) {
  auto* screen = openPoll();  // under a kind, so the screen waits for the answer
  ASSERT_NE(screen, nullptr);
  type(*screen, "路上的投票", "别存两份");
  typePoll(*screen->contentView()->votingView(), {"是", "否"});
  site().inject("URL_SUFFIX_PUBLISHPOLL", {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .held = true, .times = 1});
  kit::tap(screen->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty(); },
                        std::chrono::seconds(30)));
  // The number of alerts before leaving. Leaving normally asks whether to keep the post, and here
  // that question must not come.
  const auto asked = alerts_->alerts().size();
  kit::tap(screen->cancelButton());
  settle();
  EXPECT_EQ(alerts_->alerts().size(), asked) << "nothing to keep: the send keeps it";
  EXPECT_NE(composer(), screen);
  // This one draft was stored by the send itself when it began. A second copy saved by the closing
  // screen would show up here as two.
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u);

  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  const auto drafts = hv::HVPublishDraft::getDraftList();
  ASSERT_EQ(drafts.size(), 1u) << "one failure, one draft";
  EXPECT_EQ(drafts[0].title, "路上的投票");
}

// The run ends (the window closed, the session ended it) with a composer open: what leaving would offer to keep goes
// to the draft box without a question, and a reopened draft is replaced, not doubled; an empty composer and a post on
// its way keep nothing more.
TEST_F(NewPublishViewControllerTest, TheRunEndingKeepsWhatLeavingWouldOfferToKeepWithoutAsking) {
  // Counts alerts and toasts together, so that any kind of message at the end of the run would be
  // noticed.
  const auto said = [this] { return alerts_->alerts().size() + alerts_->toasts().size(); };
  auto* screen = openNewTopic();
  ASSERT_NE(screen, nullptr);
  type(*screen, "关窗前的标题", "关窗前的正文");
  screen->bottomView()->SelectedImageButtonClickWithIndex(hv::PublishImageView::Album);
  ASSERT_TRUE(pickNewestPhotos(*nav_, {0}));
  const auto picked = screen->bottomView()->doSendWithBoardId();
  const auto before = said();
  // Tells the app that it is ending without ending the process. The composer stays where it is,
  // and the test can go on to read the drafts and work with the same screens.
  ui::Application::shared().willTerminate();
  EXPECT_EQ(said(), before) << "nobody is there to answer";
  EXPECT_EQ(composer(), screen);
  auto drafts = hv::HVPublishDraft::getDraftList();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].title, "关窗前的标题");
  EXPECT_EQ(drafts[0].content, "关窗前的正文");
  EXPECT_EQ(hv::HVPublishDraft::photosOf(drafts[0]).found, picked);

  nav_->popViewControllerAnimated(false);
  settle();
  auto* reopened = reopenDraft("关窗前的标题");
  ASSERT_NE(reopened, nullptr);
  // The text is added after what the draft brought back. The second ending must then write over
  // the reopened draft, leaving one draft with both parts.
  kit::typeText(reopened->contentView()->contentText(), "，又写了一句");
  ui::Application::shared().willTerminate();
  drafts = hv::HVPublishDraft::getDraftList();
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].content, "关窗前的正文，又写了一句");

  // Two screens have to go: the reopened composer and the draft box it was opened from.
  for (std::size_t i = 0; i < 2; ++i) nav_->popViewControllerAnimated(false);
  settle();
  ASSERT_NE(openNewTopic(), nullptr);
  ui::Application::shared().willTerminate();
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u) << "an empty composer keeps nothing";
  nav_->popViewControllerAnimated(false);
  settle();

  auto* poll = openPoll();  // under a kind, so the screen waits for the answer
  ASSERT_NE(poll, nullptr);
  type(*poll, "路上的投票", "关窗时还在路上");
  typePoll(*poll->contentView()->votingView(), {"是", "否"});
  site().inject("URL_SUFFIX_PUBLISHPOLL", {.held = true, .times = 1});
  kit::tap(poll->sendButton());
  ASSERT_TRUE(pumpUntil([this] { return !site().requestsTo("URL_SUFFIX_PUBLISHPOLL").empty(); },
                        std::chrono::seconds(30)));
  // Two drafts at this point: the one kept earlier and the one the poll's send stored for itself.
  // Ending the run must leave it at two, and after the good answer just the earlier one remains.
  const auto onItsWay = hv::HVPublishDraft::getDraftList().size();
  ui::Application::shared().willTerminate();
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), onItsWay) << "the send keeps its own";
  site().releaseHeld();
  ASSERT_TRUE(pumpUntil([] { return hv::HVSendTopicHelper::sendQueue().operationCount() == 0; },
                        std::chrono::seconds(30)));
  settle();
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u) << "the poll went";
}

// A second-hand post (kind 1 on board 2) keeps its form's values in its draft, saved with ‹ → 保存 or at the end of the
// run: reopened, the form shows them, a choice by its name and checked in its popup, and the post sends them. A draft
// the earlier client saved without values reopens with the form as new and keeps what is typed into it then.
class ClassifiedDraftTest : public NewPublishViewControllerTest {
 protected:
  // Looks up one entry of the form by its name and gives null if there is none. The tests use the
  // result without a check, so the name must be one the kind's form really has, such as goods,
  // price or state.
  static hv::FRUIs_ClassifiedTopicPublisherView* field(NewPublishViewController& screen, const std::string& name) {
    for (auto* entry : screen.contentView()->classifiedInfoView()->entries())
      if (entry->cellItem().classifiedName == name) return entry;
    return nullptr;
  }
  // The form is loaded after the screen opens, so its entries must not be read before the state is
  // Loaded. A null screen is accepted and gives false, which lets the result of reopenDraft() be
  // passed straight in.
  bool formIn(NewPublishViewController* screen) {
    return screen && screen->contentView()->classifiedInfoView() &&
           pumpUntil([screen] {
             return screen->contentView()->classifiedInfoView()->state() == hv::ClassifiedInfoView::State::Loaded;
           });
  }
  static void fill(NewPublishViewController& screen, const std::string& goods, const std::string& price) {
    for (const auto& [name, text] : {std::pair(std::string("goods"), goods), std::pair(std::string("price"), price)}) {
      kit::tap(field(screen, name)->beginButton());
      kit::typeText(field(screen, name)->titleTextField(), text);
      field(screen, name)->titleTextField()->resignFirstResponder();
    }
  }
  // A failing ASSERT in here leaves only this helper; the test that called it goes on to its next
  // line.
  void saveWithBack(NewPublishViewController& screen) {
    kit::tap(screen.cancelButton());
    ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString("sendTopic_save")));
    settle();
  }
};

TEST_F(ClassifiedDraftTest, AClassifiedDraftKeepsWhatItsFormHolds) {
  // The two ways a form gets into a draft: the member leaves and saves, or the run ends with the
  // composer open. What is checked after reopening is the same for both.
  const struct {
    const char* title;
    bool atRunEnd;
  } roads[] = {{"‹ 保存的二手", false}, {"关窗时的二手", true}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.title);
    hv::HVNavigationHelper::HVNavigationHelperPushToPublishWithBoardId(std::string("2"), std::string("1"), 375);
    settle();
    auto* screen = composer();
    ASSERT_TRUE(formIn(screen));
    type(*screen, road.title, "八成新，自提");
    fill(*screen, "旧自行车", "120");
    auto* state = field(*screen, "state");
    kit::tap(state->choicesButton());
    kit::advanceTime(0.5);
    // The second choice of the popup has the value "2" and is shown as 九成新. The draft has to bring
    // back both, the value for sending and the name for the member to read.
    kit::tap(screen->contentView()->classifiedInfoView()->popupOf(*state)->choiceViews()[1]->tapButton());
    kit::advanceTime(0.5);
    // The end of the run saves the draft but does not close the composer, so here it is taken off
    // the stack by hand. Saving with the back button closes it as part of leaving.
    if (road.atRunEnd) {
      ui::Application::shared().willTerminate();
      nav_->popViewControllerAnimated(false);
      settle();
    } else {
      saveWithBack(*screen);
    }
    ASSERT_NE(composer(), screen);

    auto* reopened = reopenDraft(road.title);
    ASSERT_TRUE(formIn(reopened));
    EXPECT_EQ(field(*reopened, "goods")->value(), "旧自行车");
    EXPECT_EQ(field(*reopened, "goods")->titleTextFieldLabel()->text(), "旧自行车");
    EXPECT_EQ(field(*reopened, "price")->value(), "120");
    state = field(*reopened, "state");
    EXPECT_EQ(state->value(), "2");
    EXPECT_EQ(state->titleTextFieldLabel()->text(), "九成新");
    kit::tap(state->choicesButton());
    kit::advanceTime(0.5);
    const auto choices = reopened->contentView()->classifiedInfoView()->popupOf(*state)->choiceViews();
    EXPECT_EQ(std::count_if(choices.begin(), choices.end(), [](auto* c) { return c->isSelected(); }), 1);
    EXPECT_TRUE(choices[1]->isSelected());
    // Tapping the choice that is already set must leave it set and not switch it off; the state
    // sent below still has to be "2".
    kit::tap(choices[1]->tapButton());  // the one chosen, chosen again
    kit::advanceTime(0.5);

    kit::tap(reopened->sendButton());
    ASSERT_TRUE(sendSettled());
    // The form's values travel as one more JSON object inside a string field of the post, so they
    // are unescaped and parsed separately.
    const auto values = boost::json::parse(unescape(std::string(sentPost().at("typeOption").as_string()))).as_object();
    EXPECT_EQ(values.at("goods").as_string(), "旧自行车");
    EXPECT_EQ(values.at("price").as_string(), "120");
    EXPECT_EQ(values.at("state").as_string(), "2");
    // A classified post has a kind, so its screen closes only after the answer was handled; the
    // settled queue alone does not guarantee that.
    ASSERT_TRUE(pumpUntil([this, reopened] { return composer() != reopened; }));
    settle();
    EXPECT_TRUE(hv::HVPublishDraft::getDraftList().empty()) << "sent, the draft went";
    while (nav_->viewControllers().size() > 1) nav_->popViewControllerAnimated(false);
    settle();
  }

  hv::HVPublishDraftModel earlier;  // as the earlier client kept it: the kind, no values
  earlier.act = "new";
  earlier.topId = "1";
  earlier.boardId = "2";
  earlier.title = "早先存的二手";
  earlier.content = "没存表单";
  earlier.sendType = 375;
  earlier.isShowTopicTitle = true;
  ASSERT_TRUE(hv::HVDraftDBHelper::saveDraftBoxWith(earlier));
  auto* reopened = reopenDraft("早先存的二手");
  ASSERT_TRUE(formIn(reopened));
  EXPECT_EQ(field(*reopened, "goods")->value(), "");
  EXPECT_EQ(field(*reopened, "state")->titleTextFieldLabel()->text(), "");
  fill(*reopened, "台灯", "35");
  saveWithBack(*reopened);
  ASSERT_TRUE(formIn(reopenDraft("早先存的二手")));
  EXPECT_EQ(field(*composer(), "goods")->value(), "台灯");
  EXPECT_EQ(field(*composer(), "price")->value(), "35");
  // Saving the reopened draft a second time replaced it, and there is still only one.
  EXPECT_EQ(hv::HVPublishDraft::getDraftList().size(), 1u);
}

// The app's own stack, which a drag from the left edge takes back a screen, under the composer.
class ComposerDragBackTest : public NewPublishViewControllerTest {
 protected:
  void SetUp() override {
    // The base sets up the window, the tab bar and a navigation stack first; the lines below then
    // replace that stack. The window and the app's globals both get the new one, so that touches,
    // pushes and composer() all refer to the same stack.
    NewPublishViewControllerTest::SetUp();
    // The topic screen is recorded by name instead of being built, since this test needs only some
    // screen above the root.
    recordRoute<hv::route::TopicContent>("HVTopicContentViewController");
    nav_ = std::make_shared<hv::HVSlipNavigationController>(tabBar_);
    nav_->setNavigationBarHidden(true, false);
    window_->setRootViewController(nav_);
    hv::HVAppGlobals::shared().setRoot(tabBar_, nav_);
    settle();
  }
  // Plays a drag with the touch dispatcher: down at x = 5, then just far enough for the recognizer
  // to start, then 200 further, and up. The small steps in time between the events make it a
  // movement and not a single jump.
  void dragFromTheEdge() {
    auto& touches = ui::TouchDispatcher::shared();
    const double start = ui::PanGestureRecognizer::kStartDistance;
    touches.begin(*window_, {5, 300});
    kit::advanceTime(1.0 / 60);
    touches.move({5 + start, 300});
    kit::advanceTime(1.0 / 60);
    touches.move({205 + start, 300});
    touches.end({205 + start, 300});
    settle();
  }
  // A quick post on board 2 under its first kind: the composer stays with the sending box until the answer.
  NewPublishViewController* openQuickPostUnderAKind() {
    // Returns null at any step that fails, because a function with a return value cannot use
    // ASSERT; the caller checks the result. Two boards are given so that the picker is needed and
    // the kind is chosen there.
    hv::route::Publish args;
    args.publishType = 370;
    args.topTitle = hv::HVLocalizedString("sendTopic_send");
    args.boardList = std::vector<hv::HVExtParamsFastpostForumModel>{{"1", "公告区"}, {"2", "闲聊区"}};
    hv::HVNavigationHelper::push(std::make_shared<NewPublishViewController>(args), true);
    settle();
    auto* screen = composer();
    if (!screen) return nullptr;
    screen->callSelectedBoardList();
    settle();
    auto* picker = dynamic_cast<hv::HVPublishBoardListViewControll*>(nav_->presentedViewController());
    if (!picker) return nullptr;
    picker->didSelectorWithBoardId("2", "闲聊区");
    if (!picker->kindPopup()) return nullptr;
    kit::tap(picker->kindPopup()->rows()[0]);
    settle();
    type(*screen, "", "快速发帖");
    kit::tap(screen->bottomView()->typeSelectView()->chips()[1]);
    return screen;
  }
};

// While a composer is up, dragging back is off, and every way of leaving has to turn it on again
// for the next screen. Each road therefore tries the drag twice: on the composer, which must stay,
// and on the topic screen opened after it, which must go.
TEST_F(ComposerDragBackTest, AfterTheComposerLeavesByAnyRoadAnEdgeDragTakesTheNextScreenBack) {
  // One way through the composer: open brings it up, filled in as needed, and leave takes it off
  // the stack. It must be gone after leave, with only the root left.
  struct Road {
    const char* name;
    std::function<NewPublishViewController*()> open;
    std::function<void(NewPublishViewController&)> leave;
  };
  const auto send = [this](NewPublishViewController& screen) {
    kit::tap(screen.sendButton());
    ASSERT_TRUE(sendSettled());
    settle();
  };
  const auto answerLeaving = [this](NewPublishViewController& screen, const char* key) {
    kit::tap(screen.cancelButton());
    ASSERT_TRUE(alerts_->answer(hv::HVLocalizedString(key)));
    settle();
  };
  const auto typed = [this] {
    auto* screen = openNewTopic();
    if (screen) type(*screen, "标题", "正文");
    return screen;
  };
  // The failing road uses a quick post under a kind because only such a screen is still there
  // after a failed send. A plain topic would have closed on the tap, with nothing left to cancel.
  const std::vector<Road> roads = {
      {"a board's new topic, sent", typed, send},
      {"a quick post under a kind, sent", [this] { return openQuickPostUnderAKind(); }, send},
      {"nothing entered, 取消", [this] { return openNewTopic(); },
       [this](NewPublishViewController& screen) {
         kit::tap(screen.cancelButton());
         settle();
       }},
      {"the draft dropped", typed,
       [&](NewPublishViewController& screen) { answerLeaving(screen, "sendTopic_cancel"); }},
      {"a failed send, then 取消", [this] { return openQuickPostUnderAKind(); },
       [&](NewPublishViewController& screen) {
         site().inject("URL_SUFFIX_PUBLISH_TOPIC", {.body = R"({"rs":0,"head":{"errInfo":"服务器忙"}})", .times = 1});
         send(screen);
         ASSERT_EQ(composer(), &screen) << "a kind keeps the screen after a failure";
         answerLeaving(screen, "sendTopic_cancel");
       }},
      // Last: a kept draft has the next new topic ask first whether to look at it.
      {"saved to the draft box", typed,
       [&](NewPublishViewController& screen) { answerLeaving(screen, "sendTopic_save"); }},
  };
  // The cast is to a reference, so a stack of another type would end the test with an exception
  // here and not with a null pointer further on.
  auto& slip = dynamic_cast<hv::HVSlipNavigationController&>(*nav_);
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    slip.setCanDragBack(*slip.topViewController(), true);  // each road from where a fresh run starts
    auto* screen = road.open();
    ASSERT_NE(screen, nullptr);
    dragFromTheEdge();
    ASSERT_EQ(composer(), screen) << "the composer is not dragged away while it is up";
    road.leave(*screen);
    ASSERT_EQ(composer(), nullptr);
    ASSERT_EQ(nav_->viewControllers().size(), 1u);
    hv::HVNavigationHelper::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(
        std::string("2"), std::string("1"), std::string("闲聊区"), false, nullptr, nullptr);
    settle();
    ASSERT_EQ(topRouteName(), "HVTopicContentViewController");
    dragFromTheEdge();
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << "the topic screen is dragged back";
    // If the drag did not take the topic screen back, the check above fails but the loop
    // continues, so the stack is brought to its root for the next road in any case.
    nav_->popToRootViewControllerAnimated(false);
  }
}

}  // namespace
}  // namespace hvtest
