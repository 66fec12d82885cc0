/*
 * Exercises the one-key share composer against the local share server: listing and binding sites,
 * choosing them, publishing, unbinding, uploading a screenshot, and what outlives a restart or a
 * down server. Tests open the composer from the share grid or directly with an item, tap its
 * views, move the test clock on, and then compare the alerts with the requests and database rows
 * on the server. Bindings belong to the member the server keeps for this device, so the fixture
 * asks for that member's id before it binds. Rows appear only after the list has loaded, which is
 * why nearly every step waits on a condition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>

#include "core/HVHttpTransport.h"
#include "core/HVOperationQueue.h"
#include "core/HVStringHelpers.h"
#include "core/HVGlobal.h"
#include "core/HVUserDefaults.h"
#include "platform/TableView.h"
#include "platform/TextView.h"
#include "platform/testing/Testing.h"
#include "share/FRSDevice.h"
#include "share/FRSGlobals.h"
#include "share/FRSShareAppController.h"
#include "share/FR_ShareSyncSeleController.h"
#include "share/HVSyncSettingController.h"
#include "share/ShareNewInputViewController.h"
#include "share/ShareTest.h"
#include "support/SentFields.h"

namespace hvtest {
namespace {

using hv::FRSShareAppController;
using hv::ShareNewInputViewController;

class OneKeyShareTest : public ShareTest {
 protected:
  // Used both for the fixture's own list request and for opening the composer directly, so that
  // the two ask for the same app.
  static constexpr const char* kAppKey = "Hq7bDemoSite2";

  hv::HVShareMode topic() {
    return {"帖子标题", "帖子内容", site().baseUrl() + "/forum-site/topic/1",
            site().baseUrl() + "/forum-site/photo/3_xgsize.png"};
  }
  // The share server's member of this device, as its list names it.
  std::int64_t memberId() {
    // Goes through the plain transport and not the kit's request class, so it shows no alerts and
    // calls no delegate.
    const auto reply = hv::HVHttpTransport::exchangeGet(
        site().baseUrl() + "/share/weibo/wbList.do?imei=" + hv::FRSDevice::getCFUUID() + "&appKey=" + kAppKey, 10, 10);
    // A missing body is read as "{}", and at("userId") then throws, so a dead server fails the
    // test here instead of binding for a wrong member.
    return boost::json::parse(reply.body.value_or("{}")).as_object().at("userId").as_int64();
  }
  // Binds a site as the member's browser would on its authorization page.
  void bindOnSite(int siteId) {
    // The exchange hands back its reply, so the server has dealt with the binding by the time this
    // returns.
    hv::HVHttpTransport::exchangeGet(site().baseUrl() + "/share/bind/allow.do?mark=" + std::to_string(siteId) +
                                         "&userId=" + std::to_string(memberId()),
                                     10, 10);
  }
  bool pumpWithClock(const std::function<bool()>& done) {
    // Each poll moves the test clock by 0.05 s before it checks, so delayed work comes due while
    // waiting: ten polls make half a second. A condition that never holds keeps this pumping until
    // pumpUntil gives up.
    return pumpUntil([&] {
      ui::testing::advanceTime(0.05);
      return done();
    });
  }
  // Lets the composer's delayed load, its replies and the lists they make land.
  void settle() {
    // Each round lets timers fire, drains the requests they made, delivers the replies and ends
    // the animations. A reply may start new work that only a later round can finish, hence four
    // rounds, 0.8 s of clock in all.
    for (int round = 0; round < 4; ++round) {
      ui::testing::advanceTime(0.2);
      hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
      ui::testing::pumpEvents();
      finishAnimations();
    }
  }
  FRSShareAppController* container() {
    // The cast gives null both when nothing is presented and when something else is, so a null
    // container means that the composer is closed.
    auto* shown = dynamic_cast<FRSShareAppController*>(window_->rootViewController()->presentedViewController());
    return shown;
  }
  ShareNewInputViewController* composer() { return container() ? container()->composer() : nullptr; }
  // Opens the one-key composer from a topic's share grid and waits for its site list's rows.
  ShareNewInputViewController* openComposer() {
    // Returns null when the one-key tile is not in the grid or the list has no rows yet, so
    // callers must check the result before using it. After a down server the rows can still come
    // from the kept reply.
    share().shareWebWithHVShareMode(topic(), record_);
    finishAnimations();
    if (!tapTile(hv::kShareOneKey)) return nullptr;
    settle();
    auto* list = composer() ? composer()->siteList() : nullptr;
    return list && !list->items().empty() ? composer() : nullptr;
  }
  // Finds a cell by the site name it displays. The pointer belongs to the table view, so look the
  // row up again after the list reloads instead of keeping an old one.
  hv::HVSyncSiteTableViewCell* row(ShareNewInputViewController& page, std::int64_t siteId) {
    auto* list = page.siteList();
    for (auto* cell : ui::testing::findViews<hv::HVSyncSiteTableViewCell>(list->tableView())) {
      if (ui::testing::findViewWithText(cell, siteName(*list, siteId))) return cell;
    }
    return nullptr;
  }
  static std::string siteName(const hv::FR_ShareSyncSeleController& list, std::int64_t siteId) {
    for (const auto& item : list.items()) {
      if (item.siteId1 == siteId) return item.siteName1;
    }
    // No site is expected to have this name, so for an unknown id row() finds no cell and returns
    // null.
    return "?";
  }
  std::vector<std::int64_t> listedIds(ShareNewInputViewController& page) {
    std::vector<std::int64_t> ids;
    for (const auto& item : page.siteList()->items()) ids.push_back(item.siteId1);
    return ids;
  }
};

TEST_F(OneKeyShareTest, BoundSitesComeFirstAndAShareReachesTheServerOnce) {
  // Bound in the order 5, 2 but expected as 2, 5, which shows that the list does not follow the
  // order of binding.
  bindOnSite(5);
  bindOnSite(2);
  auto* page = openComposer();
  ASSERT_TRUE(page);
  ASSERT_TRUE(pumpWithClock([&] { return page->siteList()->items().size() == 6; }));
  EXPECT_EQ(listedIds(*page), (std::vector<std::int64_t>{2, 5, 1, 3, 4, 6})) << "bound, then unbound";
  EXPECT_EQ(page->inputTextView()->text(), "帖子标题");
  for (const int id : {2, 5}) {
    auto* cell = row(*page, id);
    ASSERT_TRUE(cell) << id;
    // A tap on a bound site selects it for the share; on an unbound one it would open the
    // authorization page instead.
    ui::testing::tap(cell->siteButton());
    EXPECT_EQ(cell->siteSyncType(), hv::SyncSiteFeed::Selected);
  }
  // The delay keeps the first share in flight while the second tap lands, which is the moment when
  // a double publish could happen.
  site().inject("/share/weibo/shareTo.do", {.delay = std::chrono::milliseconds(500), .times = 1});
  ui::testing::tap(page->shareButton());
  ui::testing::tap(page->shareButton());
  ASSERT_TRUE(pumpWithClock([&] { return !alerts_->alerts().empty(); }));
  EXPECT_EQ(alerts_->alerts().back().message, hv::FRSLocalizedString("FRSSDK_ShareApp_Seccess"));
  const auto sent = site().requestsTo("/share/weibo/shareTo.do");
  ASSERT_EQ(sent.size(), 1u) << "the share button waits for the reply";
  // The ids have a comma on both ends as well as between them, so one selected site would read
  // ",1," and not "1".
  EXPECT_EQ(sentField(sent[0], "ids"), ",2,5,");
  EXPECT_EQ(sentField(sent[0], "content"), "帖子标题");
  EXPECT_EQ(sentField(sent[0], "picPath"), hv::HVxgsizeReplacingBySmall(topic().shareIcon))
      << "an address picture is never uploaded";
  // The topic's address and the download address are joined by a space first and escaped together
  // afterwards, so the space is escaped as well.
  const std::string link = topic().shareUrl + " " + site().baseUrl() + "/download";
  EXPECT_EQ(sentField(sent[0], "shareUrl"), hv::stringByURLEncodingStringParameter(link)) << "escaped once";
  EXPECT_TRUE(site().requestsTo("/uld/action/upload.do").empty());
  // Counts the stored posts as well as the requests, so the single share is confirmed on the
  // server's side.
  EXPECT_EQ(site().db().query("SELECT ids FROM share_posts").size(), 1u);
  ASSERT_TRUE(alerts_->answer(0));
  finishAnimations();
  EXPECT_FALSE(container()) << "OK closes the composer";
  EXPECT_TRUE(results_.empty()) << "the one-key share reports nothing";

  auto* again = openComposer();
  ASSERT_TRUE(again);
  ASSERT_TRUE(row(*again, 2));
  EXPECT_EQ(row(*again, 2)->siteSyncType(), hv::SyncSiteFeed::Selected) << "the choice is kept on the device";
}

TEST_F(OneKeyShareTest, ABindPageReportsOnlyTheShareServersResultPages) {
  using Page = hv::HVSyncSettingController::Page;
  const std::string base = site().baseUrl();
  // A query after the page name does not matter, but the whole path does: "cess.jsp" and
  // "notsuccess.jsp" would pass a loose comparison of endings. The last two rows have a right path
  // under an address other than the site's, so they are no results either.
  const std::vector<std::pair<std::string, Page>> rows{
      {base + "/share/bind/success.jsp", Page::Success},
      {base + "/share/bind/fail.jsp?x=1", Page::Fail},
      {base + "/share/bind/site.jsp", Page::Other},
      {base + "/cess.jsp", Page::Other},
      {base + "/share/bind/notsuccess.jsp", Page::Other},
      {"http://other.example/share/bind/success.jsp", Page::Other},
      {"https://127.0.0.1/share/bind/success.jsp", Page::Other},
  };
  for (const auto& [url, page] : rows) EXPECT_EQ(hv::HVSyncSettingController::pageOf(url), page) << url;
}

TEST_F(OneKeyShareTest, AnUnboundSiteOpensItsAuthorizationPageWhoseResultEndsIt) {
  auto* page = openComposer();
  ASSERT_TRUE(page);
  // Returns null when the tap pushed no page, because the cast then meets the composer still on
  // top.
  const auto openBindPage = [&](int siteId) -> hv::HVSyncSettingController* {
    auto* cell = row(*page, siteId);
    if (!cell) return nullptr;
    ui::testing::tap(cell->siteButton());
    finishAnimations();
    return dynamic_cast<hv::HVSyncSettingController*>(container()->topViewController());
  };
  auto* bind = openBindPage(3);
  ASSERT_TRUE(bind) << "a tap on an unbound site pushes its page";
  // The binding has to exist on the server before the result page is reported, since the list that
  // is loaded afterwards should already show it.
  bindOnSite(3);  // the member allows on the page
  // Calls the web view's navigation hook directly with the result address, so the test needs no
  // real page to load.
  bind->webViewShouldStartLoad(*bind->webView(), site().baseUrl() + "/share/bind/success.jsp",
                               ui::WebViewNavigationType::Other);
  finishAnimations();
  EXPECT_EQ(container()->topViewController(), page);
  ASSERT_FALSE(alerts_->alerts().empty());
  EXPECT_EQ(alerts_->alerts().back().message, hv::FRSLocalizedString("FRSSDK_Sync_SyncDo_Seccess_Title"));
  alerts_->answer(0);
  // Site 3 is the only bound one, so it moves ahead of site 1 once the list has reloaded.
  ASSERT_TRUE(pumpWithClock([&] { return listedIds(*page).front() == 3; })) << "bound now";
  // A site bound from the composer is selected at once, without another tap.
  EXPECT_EQ(page->ShareSyncGetSyncedSiteItems().front()->syncSiteType, hv::SyncSiteFeed::Selected);

  const auto alerts = alerts_->alerts().size();
  bind = openBindPage(4);
  ASSERT_TRUE(bind);
  bind->webViewShouldStartLoad(*bind->webView(), site().baseUrl() + "/share/bind/fail.jsp",
                               ui::WebViewNavigationType::Other);
  finishAnimations();
  EXPECT_EQ(container()->topViewController(), page) << "a refusal closes the page silently";
  EXPECT_EQ(alerts_->alerts().size(), alerts);
}

TEST_F(OneKeyShareTest, ALongPressAndOKUnbinds) {
  bindOnSite(4);
  auto* page = openComposer();
  ASSERT_TRUE(page);
  auto* cell = row(*page, 4);
  ASSERT_TRUE(cell);
  // Bound and not Selected: a binding made outside the composer does not choose the site for
  // sharing.
  EXPECT_EQ(cell->siteSyncType(), hv::SyncSiteFeed::Bound);
  ui::testing::longPress(cell, 1.0);
  ASSERT_FALSE(alerts_->alerts().empty());
  // Button 1 is the alert's OK; the unbinding waits for this answer.
  ASSERT_TRUE(alerts_->answer(1));
  ASSERT_TRUE(pumpWithClock([&] { return site().db().query("SELECT * FROM share_bindings").empty(); }));
  // With nothing bound the list is back in plain id order, so its first entry changes from 4 to 1.
  ASSERT_TRUE(pumpWithClock([&] { return listedIds(*page).front() == 1; })) << "the list reloads unbound";
}

TEST_F(OneKeyShareTest, AScreenshotUploadsFirstThenPublishesWithItsAddress) {
  bindOnSite(1);
  hv::FRShareItem item = hv::HVShareFerrunHelp::textItem("截图分享");
  // The photo data holds a marker and not picture bytes. It tells the controller to provide the
  // screenshot itself.
  item.photoData = std::string(FRSShareAppController::kScreenShot);
  ASSERT_TRUE(FRSShareAppController::openShareAppWithViewController(nullptr, kAppKey, item));
  auto* page = composer();
  ASSERT_TRUE(page);
  // The picture is there as soon as the composer opens, while its address has to wait for the
  // upload.
  EXPECT_FALSE(page->shareImage().isNull());
  ASSERT_TRUE(pumpWithClock([&] { return !page->shareImageUrl().empty(); })) << "uploaded in the background";
  const auto uploads = site().requestsTo("/uld/action/upload.do");
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_EQ(uploads[0].files.size(), 1u);
  // Decoding the uploaded bytes proves that a real picture was sent and not the marker text.
  EXPECT_FALSE(ui::Image::fromData(uploads[0].files[0].content).isNull());
  settle();
  auto* cell = row(*page, 1);
  ASSERT_TRUE(cell);
  ui::testing::tap(cell->siteButton());
  EXPECT_EQ(cell->siteSyncType(), hv::SyncSiteFeed::Selected);
  ui::testing::tap(page->shareButton());
  ASSERT_TRUE(pumpWithClock([&] { return !site().requestsTo("/share/weibo/shareTo.do").empty(); }));
  // Sharing after the upload sends the address the server gave. The upload count below stays at 1,
  // so the picture is not sent a second time.
  EXPECT_EQ(sentField(site().requestsTo("/share/weibo/shareTo.do")[0], "picPath"), page->shareImageUrl());
  EXPECT_EQ(site().requestsTo("/uld/action/upload.do").size(), 1u);
}

TEST_F(OneKeyShareTest, BadRepliesShowTheKitsMessageAndSendNothingTwice) {
  // Both base addresses now lead to a place where no test server answers, so the site list cannot
  // load.
  hv::FRSSetBaseUrls("http://127.0.0.1:9", "http://127.0.0.1:9");
  share().shareWebWithHVShareMode(topic(), record_);
  finishAnimations();
  ASSERT_TRUE(tapTile(hv::kShareOneKey));
  // openComposer() would return null here because the list has no rows, so the composer is opened
  // step by step and just its list object is awaited.
  ASSERT_TRUE(pumpWithClock([&] { return composer() && composer()->siteList(); }));
  hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
  // The condition never holds, so this pumps for the full waiting time and lets the failed load
  // run its course before the tap.
  pumpWithClock([] { return false; });
  ui::testing::tap(composer()->shareButton());
  ASSERT_FALSE(alerts_->alerts().empty());
  // With no site selected the share stops at this message.
  EXPECT_EQ(alerts_->alerts().back().message, hv::FRSLocalizedString("FRSSDK_ShareApp_SyncedNone"));
  alerts_->answer(0);
  ui::testing::tap(composer()->cancelButton());
  finishAnimations();
  // The working addresses have to be back before the composer opens again, or its list would fail
  // to load once more.
  hv::FRSSetBaseUrls(site().baseUrl(), site().baseUrl());

  bindOnSite(6);
  struct Row {
    const char* name;
    forumsite::Injection injection;
    std::string alert;
  };
  // Code 10005 has its own text here, although the request class treats it as finished without an
  // alert. Code 10007 shows the server's reason, and code 2 ends with no alert at all.
  const std::vector<Row> rows{
      {"dropped", {.dropConnection = true}, hv::FRSLocalizedString("FRSSDK_NetWork_Error")},
      {"expired", {.body = R"({"rs":10005})"}, hv::FRSLocalizedString("FRSSDK_ShareApp_Fail_10005")},
      {"refused", {.body = R"({"rs":10007,"reason":"分享内容超过140字"})"}, "分享内容超过140字"},
      {"rs 2", {.body = R"({"rs":2})"}, ""},
  };
  auto* page = openComposer();
  ASSERT_TRUE(page);
  ASSERT_TRUE(row(*page, 6));
  // Selected once for all rows: a failed share must leave the choice in place, or the next tap
  // would send nothing.
  ui::testing::tap(row(*page, 6)->siteButton());
  for (const auto& bad : rows) {
    SCOPED_TRACE(bad.name);
    site().inject("/share/weibo/shareTo.do", bad.injection);
    const auto before = alerts_->alerts().size();
    const auto sent = site().requestsTo("/share/weibo/shareTo.do").size();
    ui::testing::tap(page->shareButton());
    // Both halves are needed. The button alone might be seen enabled too early, and the request
    // alone is recorded before its reply has been handled.
    ASSERT_TRUE(pumpWithClock([&] {
      return page->shareButton()->isEnabled() && site().requestsTo("/share/weibo/shareTo.do").size() == sent + 1;
    }));
    // Waits for the row's alert; when none is expected the condition holds at the first poll and
    // the size check follows directly.
    pumpWithClock([&] { return alerts_->alerts().size() > before || bad.alert.empty(); });
    if (bad.alert.empty()) {
      EXPECT_EQ(alerts_->alerts().size(), before);
    } else {
      ASSERT_GT(alerts_->alerts().size(), before);
      EXPECT_EQ(alerts_->alerts().back().message, bad.alert);
      alerts_->answer(0);
    }
    EXPECT_TRUE(container()) << "the composer stays open";
    site().clearInjections();
  }
  const auto published = site().requestsTo("/share/weibo/shareTo.do").size();
  ui::testing::tap(page->shareButton());
  // One post in total also shows that none of the four bad replies above left a post behind.
  ASSERT_TRUE(pumpWithClock([&] { return site().db().query("SELECT * FROM share_posts").size() == 1; }));
  EXPECT_EQ(site().requestsTo("/share/weibo/shareTo.do").size(), published + 1) << "a later tap publishes once";
}

TEST_F(OneKeyShareTest, TheTextStopsAt140UnitsAndMarksSelectTheirInside) {
  auto* page = openComposer();
  ASSERT_TRUE(page);
  auto* text = page->inputTextView();
  // One unit is free and the emoji needs two, so it is left out whole. The "b" behind it would fit
  // but is not taken either.
  text->setText(std::string(139, 'a'));
  text->setSelectedRange({139, 0});
  // The literal is split because a hex escape runs on over every hex digit, and "b" would be read
  // as part of \x80.
  EXPECT_FALSE(page->textViewShouldChangeTextInRange(*text, {139, 0}, "\xF0\x9F\x98\x80" "b"));
  EXPECT_EQ(text->text(), std::string(139, 'a')) << "half a pair is not taken";
  text->setText(std::string(138, 'a'));
  // Returns false although the text changes: 138 + 3 is over the limit, so the composer puts in
  // the two units that fit and the text view must not insert anything itself.
  EXPECT_FALSE(page->textViewShouldChangeTextInRange(*text, {138, 0}, "xyz"));
  EXPECT_EQ(hv::FRSLength(text->text()), 140u);
  EXPECT_FALSE(page->textViewShouldChangeTextInRange(*text, {0, 0}, "z")) << "a full text takes nothing";
  // Removing text from a full composer is allowed, and true leaves the change to the text view.
  EXPECT_TRUE(page->textViewShouldChangeTextInRange(*text, {0, 5}, ""));

  text->setText("ab");
  text->setSelectedRange({1, 0});
  ui::testing::tap(page->markButton(true));
  const std::string mark = hv::FRSLocalizedString("FRSSDK_ShareApp_Add_Topic");
  EXPECT_EQ(text->text(), "a" + mark + "b");
  // The mark starts at unit 1, so its inside starts at 2, and both of its end characters stay
  // outside the selection. A mark of 6 units would give {2, 4}, and typing then replaces just the
  // inside.
  EXPECT_EQ(text->selectedRange(), (ui::TextRange{2, static_cast<int>(hv::FRSLength(mark)) - 2}));
}

TEST_F(OneKeyShareTest, AFlagOutlivesARestartAndTheKeptListOutlivesADownServer) {
  bindOnSite(2);
  auto* page = openComposer();
  ASSERT_TRUE(page);
  // Waits for the cell too, since the items can be there before the table has made a row for them.
  ASSERT_TRUE(pumpWithClock([&] { return page->siteList()->items().size() == 6 && row(*page, 2); }));
  ui::testing::tap(row(*page, 2)->siteButton());
  ASSERT_EQ(row(*page, 2)->siteSyncType(), hv::SyncSiteFeed::Selected);
  ui::testing::tap(page->cancelButton());
  finishAnimations();

  hv::HVUserDefaults::resetForTesting();  // a restart: what the device kept is read back from its file
  page = openComposer();
  ASSERT_TRUE(page);
  // Waits only until the row is no longer unbound, so the check below can tell a restored choice
  // from a site that is merely bound.
  ASSERT_TRUE(pumpWithClock([&] { return row(*page, 2) && row(*page, 2)->siteSyncType() != hv::SyncSiteFeed::Unbound; }));
  EXPECT_EQ(row(*page, 2)->siteSyncType(), hv::SyncSiteFeed::Selected);
  ui::testing::tap(page->cancelButton());
  finishAnimations();

  // From here on, rows can only come from what the device has kept.
  hv::FRSSetBaseUrls("http://127.0.0.1:9", "http://127.0.0.1:9");
  const auto before = alerts_->alerts().size();
  page = openComposer();
  ASSERT_TRUE(page) << "the list's kept reply fills its rows";
  // Having rows to show does not hide the failure: the network alert still appears.
  ASSERT_TRUE(pumpWithClock([&] { return alerts_->alerts().size() > before; }));
  EXPECT_EQ(alerts_->alerts().back().message, hv::FRSLocalizedString("FRSSDK_NetWork_Error"));
  alerts_->answer(0);
  auto ids = listedIds(*page);
  // Sorted because only the set of sites matters here, not which of them are listed first.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6})) << "the rows stay";
}

TEST_F(OneKeyShareTest, AnOverLongTextIsRefusedByTheServerWithItsReasonOnce) {
  bindOnSite(1);
  // Text handed over when the composer opens does not pass through the typing check, so it can be
  // far longer than 140 units.
  hv::FRShareItem item = hv::HVShareFerrunHelp::textItem(std::string(100'000, 'x'));
  ASSERT_TRUE(FRSShareAppController::openShareAppWithViewController(nullptr, kAppKey, item));
  // No grid is involved on this path, so the delayed load and its replies are given time here
  // instead of in openComposer().
  settle();
  auto* page = composer();
  ASSERT_TRUE(page);
  ASSERT_TRUE(pumpWithClock([&] { return row(*page, 1) != nullptr; }));
  ui::testing::tap(row(*page, 1)->siteButton());
  ui::testing::tap(page->shareButton());
  ASSERT_TRUE(pumpWithClock([&] { return !alerts_->alerts().empty(); }));
  const auto sent = site().requestsTo("/share/weibo/shareTo.do");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sentField(sent[0], "content").size(), 100'000u) << "sent whole: the server judges it";
  EXPECT_EQ(alerts_->alerts().back().message, "分享内容超过140字") << "the server's reason";
  // Refused means not stored: the request arrived, but the server made no post from it.
  EXPECT_TRUE(site().db().query("SELECT * FROM share_posts").empty());
  EXPECT_TRUE(container()) << "the composer stays open";
}

}  // namespace
}  // namespace hvtest
