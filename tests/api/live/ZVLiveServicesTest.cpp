/*
 * Checks the live services from both ends: the fields each call posts to the test site, and the
 * models made from its replies. A bind turns the forum session into a live token, secret and user
 * id in ZVLiveCredentials, and the later calls depend on that shared state, so most tests bind
 * first. Replies the site would not normally give are either injected for one address or handed as
 * JSON straight to the static parse methods.
 */
#include <gtest/gtest.h>

#include "SiteLive.h"
#include "api/live/ZVChatRoomService.h"
#include "api/live/ZVGetVideoInfoService.h"
#include "api/live/ZVHttpRequest.h"
#include "api/live/ZVLiveCredentials.h"
#include "api/live/ZVLiveVideoListService.h"
#include "api/live/ZVLoginBindService.h"
#include "core/HVJson.h"
#include "core/HVStringHelpers.h"
#include "support/SentFields.h"
#include "support/SiteMember.h"
#include "support/SiteTest.h"

namespace {

using hvtest::lastSentField;
using hvtest::sentKeys;

class ZVLiveServicesTest : public hvtest::SiteTest {
 protected:
  // Member 2 logged in to the forum and bound to a live user.
  void bindMember() {
    hvtest::logInDemoMember(site(), 2);
    hv::ZVLoginBindService::login();
    // The bind's outcome is read from the stored credentials, so a failed bind shows up here and
    // not as a puzzling error in a later call.
    ASSERT_TRUE(hv::ZVLiveCredentials::load().token);
  }
};

// Follows one bind from the posted fields to the stored credentials, then checks that the
// signature depends on both of its inputs.
TEST_F(ZVLiveServicesTest, BindSendsTheMembersSessionAndStoresTheLiveUser) {
  hvtest::logInDemoMember(site(), 2);
  hv::ZVLoginBindService::login();
  const auto sent = site().requestsTo("/zorvikApi/user/loginBindHv.json");
  ASSERT_EQ(sent.size(), 1u);
  const auto& body = sent[0];
  EXPECT_EQ(hvtest::sentField(body, "source"), "5");
  EXPECT_EQ(hvtest::sentField(body, "openId"), "2");
  EXPECT_EQ(hvtest::sentField(body, "openName"), "小明");
  EXPECT_EQ(hvtest::sentField(body, "openNickname"), "小明");
  EXPECT_EQ(hvtest::sentField(body, "forumKey"), "Hq7bDemoSite2");
  EXPECT_EQ(hvtest::sentField(body, "code").size(), 32u);
  // An empty field and a missing one are different things here: openDescription is posted with no
  // text, while openUserId is not posted at all. Key case matters too, so accessToken must be
  // there and accesstoken must not.
  EXPECT_EQ(hvtest::sentField(body, "openDescription"), "");
  EXPECT_EQ(sentKeys(body).count("openUserId"), 0u);
  EXPECT_EQ(sentKeys(body).count("accesstoken"), 0u);
  // sentField returns "<absent>" for a key that was not posted, so these two checks ask for
  // presence, whatever the value.
  EXPECT_NE(hvtest::sentField(body, "accessToken"), "<absent>");
  EXPECT_NE(hvtest::sentField(body, "accessSecret"), "<absent>");

  const auto stored = hv::ZVLiveCredentials::load();
  EXPECT_EQ(stored.userId, std::to_string(*forumsite::SiteLive::liveUserOf(site().db(), 2)));
  EXPECT_EQ(stored.token->size(), 32u);
  // Each pair changes one input, first the uid and then the forum key, so a signature that ignored
  // either would give two equal values.
  EXPECT_NE(hv::ZVLoginBindService::bindSignature("Hq7bDemoSite2", "2"),
            hv::ZVLoginBindService::bindSignature("Hq7bDemoSite2", "3"));
  EXPECT_NE(hv::ZVLoginBindService::bindSignature("Hq7bDemoSite2", "2"),
            hv::ZVLoginBindService::bindSignature("OtherKey", "2"));
}

TEST_F(ZVLiveServicesTest, TheSiteBindsOnlyTheUidTheForumSessionOpens) {
  hvtest::logInDemoMember(site(), 2);
  // Calls the service directly because login() takes the uid from the session and could not ask
  // for another member's. The session belongs to member 2, so "3" is refused with a text to show
  // and no token, and "2" is accepted.
  hv::ZVLoginBindService service;
  const auto forged = service.getLoginBindDataWithOpenId("3", "5", "小红", "小红", std::nullopt, "", "f", "");
  EXPECT_FALSE(forged->rs);
  EXPECT_TRUE(forged->alert);
  EXPECT_TRUE(forged->token.empty());
  const auto own = service.getLoginBindDataWithOpenId("2", "5", "小明", "小明", std::nullopt, "", "m", "");
  EXPECT_TRUE(own->rs);
}

TEST_F(ZVLiveServicesTest, AFailedOrPartialBindKeepsWhatWasStored) {
  hvtest::logInDemoMember(site(), 2);
  hv::ZVLiveCredentials::store("oldtok", "oldsec", "880100");
  // In order: a refusal, a token without its secret, a token with a space in it beside an
  // otherwise complete reply, and a body that is not JSON. None of them may replace any stored
  // value.
  const char* replies[] = {
      R"({"rs":0,"errorCode":"1","errorDesc":"no","type":1})",
      R"({"rs":1,"result":{"token":"t2"}})",
      R"({"rs":1,"result":{"token":"bad token","secret":"s2","user":{"userId":1}}})",
      "<html>",
  };
  for (const char* reply : replies) {
    // One use per reply, so that each login() consumes its own injection and the next round starts
    // without a leftover.
    site().inject("/zorvikApi/user/loginBindHv.json", {.body = reply, .times = 1});
    hv::ZVLoginBindService::login();
    // All three values are compared because a half-done store, say a new token beside the old
    // secret, would leave a pair that does not belong together.
    const auto stored = hv::ZVLiveCredentials::load();
    EXPECT_EQ(stored.token, "oldtok") << reply;
    EXPECT_EQ(stored.secret, "oldsec") << reply;
    EXPECT_EQ(stored.userId, "880100") << reply;
  }
  // Token and secret without a user id: the id stays.
  site().inject("/zorvikApi/user/loginBindHv.json", {.body = R"({"rs":1,"result":{"token":"t3","secret":"s3"}})"});
  // Token and secret arrive as a pair, which is enough to store them; the missing user id does not
  // blank the one already known.
  hv::ZVLoginBindService::login();
  const auto stored = hv::ZVLiveCredentials::load();
  EXPECT_EQ(stored.token, "t3");
  EXPECT_EQ(stored.userId, "880100");
}

TEST_F(ZVLiveServicesTest, ListCarriesLimitAndSiteKeyAndReadsVideosAndForecasts) {
  // Runs before any bind, which fixes the expectations: no skip field is posted for nullopt, and
  // the forecasts lack the member's own.
  const auto list = hv::ZVLiveVideoListService().getLiveVideoListDataWithSkipVideoId(std::nullopt, "20");
  const auto sent = site().requestsTo("/zorvikApi/live/hvVideo.json");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(hvtest::sentField(sent[0], "limit"), "20");
  EXPECT_EQ(hvtest::sentField(sent[0], "forumKey"), "Hq7bDemoSite2");
  EXPECT_EQ(sentKeys(sent[0]).count("skip"), 0u);
  ASSERT_TRUE(list->rs);
  ASSERT_EQ(list->followList.size(), 3u);
  EXPECT_EQ(list->followList[0].onlineNumber, 999);
  EXPECT_EQ(list->followList[2].onlineNumber, 123456);
  EXPECT_TRUE(list->followList[1].isPrivacy);
  EXPECT_TRUE(list->followList[2].address.empty());
  EXPECT_TRUE(list->followList[0].playRmtpUrl.starts_with("rtmp://"));
  ASSERT_TRUE(list->previewList);
  EXPECT_EQ(list->previewList->size(), 4u);  // the viewer's own forecast only once bound

  bindMember();
  const auto bound = hv::ZVLiveVideoListService().getLiveVideoListDataWithSkipVideoId("1001", "20");
  EXPECT_EQ(lastSentField(site(), "/zorvikApi/live/hvVideo.json", "skip"), "1001");
  ASSERT_EQ(bound->previewList->size(), 5u);
  // The fifth forecast appears because the site now recognises the member by the token, and it
  // comes after the four that everyone gets.
  EXPECT_EQ(bound->previewList->back().userId, hv::ZVLiveCredentials::userId());
}

TEST_F(ZVLiveServicesTest, ListParseKeepsTheDifferenceBetweenNoForecastAndNone) {
  struct Case {
    const char* reply;
    std::size_t videos;
    bool hasForecasts;
    std::int64_t count;
  };
  // Objects in the video array count even when empty, so the first case gives 3; numbers, strings
  // and null are skipped, so the fourth gives 1. A video field that is no array gives none. With
  // rs 0 the result is ignored, count 5 included. An empty forecast array ends up like a missing
  // one, with no previewList.
  const Case cases[] = {
      {R"({"rs":1,"result":{"video":[{},{},{}]}})", 3, false, 0},
      {R"({"rs":1,"result":{}})", 0, false, 0},
      {R"({"rs":0,"result":{"video":[{}],"count":5}})", 0, false, 0},
      {R"({"rs":1,"result":{"count":"7","video":[{"videoId":1},2,"x",null],"forecast":[{"micDate":1e3}]}})", 1, true,
       7},
      {R"({"rs":1,"result":{"video":{"videoId":1},"forecast":[]}})", 0, false, 0},
  };
  for (const auto& c : cases) {
    const auto model = hv::ZVLiveVideoListService::parseLiveVideoListWith(*hv::parseJson(c.reply));
    EXPECT_EQ(model->followList.size(), c.videos) << c.reply;
    EXPECT_EQ(model->previewList.has_value(), c.hasForecasts) << c.reply;
    EXPECT_EQ(model->count, c.count) << c.reply;
  }
  // Loosely typed fields are converted, not rejected: the number 12 becomes "12", a null title
  // becomes empty text, the text "0" reads as false, and "15000人" yields its leading digits,
  // 15000.
  const auto odd = hv::ZVLiveVideoListService::parseLiveVideoListWith(*hv::parseJson(
      R"({"rs":1,"result":{"video":[{"videoId":12,"title":null,"isPrivacy":"0","onlineNumber":"15000人"}]}})"));
  EXPECT_EQ(odd->followList[0].videoId, "12");
  EXPECT_EQ(odd->followList[0].title, "");
  EXPECT_FALSE(odd->followList[0].isPrivacy);
  EXPECT_EQ(odd->followList[0].onlineNumber, 15000);
}

TEST_F(ZVLiveServicesTest, OneVideoAsksWithTheTokenAndReadsPhotosOnlyOffAir) {
  bindMember();
  hv::ZVGetVideoInfoService service;
  const auto live = service.getLiveVideoInfoWithVideoId("1001");
  EXPECT_EQ(lastSentField(site(), "/zorvikApi/live/getHvVideo.json", "videoId"), "1001");
  ASSERT_TRUE(live->rs);
  EXPECT_TRUE(live->isLive);
  // While a video is on air the photo list is absent, which callers can tell apart from a list
  // without photos.
  EXPECT_FALSE(live->iconlist);
  EXPECT_EQ(live->videoModel.openId, "3");
  EXPECT_EQ(live->videoModel.chatroomId, "31001");

  const auto offAir = service.getLiveVideoInfoWithVideoId("1004");
  EXPECT_FALSE(offAir->isLive);
  ASSERT_TRUE(offAir->iconlist);
  ASSERT_EQ(offAir->iconlist->size(), 3u);
  EXPECT_LT(offAir->iconlist->at(0).date, offAir->iconlist->at(1).date);

  // Expires the token on the server and leaves the stored copy alone, so the client sends one that
  // looks good but is refused. The reply has the expired code and no alert, and the service works
  // again after a new login().
  forumsite::SiteLive::expireTokensOf(site().db(), 2);
  const auto expired = service.getLiveVideoInfoWithVideoId("1001");
  EXPECT_TRUE(expired->hasExpiredToken());
  EXPECT_FALSE(expired->alert);
  EXPECT_TRUE(expired->videoModel.videoId.empty());
  EXPECT_FALSE(expired->isLive);
  // A refused reply counts as off air, so the list is present and empty. Dereferencing it is valid
  // here, unlike in the live case above.
  EXPECT_EQ(expired->iconlist->size(), 0u);
  hv::ZVLoginBindService::login();
  EXPECT_TRUE(service.getLiveVideoInfoWithVideoId("1001")->rs);
}

TEST_F(ZVLiveServicesTest, OneVideoParseOfRefusedOrOddReplies) {
  // The reply does carry a photo, but isLive 1 makes the parser leave it out.
  const auto live = hv::ZVGetVideoInfoService::parseDataWith(
      *hv::parseJson(R"({"rs":1,"result":{"isLive":1,"iconlist":[{"url":"a"}],"video":{"videoId":"9"}}})"));
  EXPECT_FALSE(live->iconlist);
  // isLive as the text "0" means off air. The 7 is skipped and the photo without a date is kept,
  // so three remain and "c" moves from index 3 to index 2.
  const auto photos = hv::ZVGetVideoInfoService::parseDataWith(*hv::parseJson(
      R"({"rs":1,"result":{"isLive":"0","iconlist":[{"url":"a","date":1},{"url":"b"},7,{"url":"c"}]}})"));
  ASSERT_EQ(photos->iconlist->size(), 3u);
  EXPECT_EQ(photos->iconlist->at(2).url, "c");
  // With rs 0 nothing is read from the result: the video id stays empty although "9" was sent, and
  // isLive stays false although 1 was sent.
  const auto refused = hv::ZVGetVideoInfoService::parseDataWith(
      *hv::parseJson(R"({"rs":0,"result":{"video":{"videoId":"9"},"isLive":1}})"));
  EXPECT_TRUE(refused->videoModel.videoId.empty());
  EXPECT_FALSE(refused->isLive);
  EXPECT_TRUE(refused->iconlist && refused->iconlist->empty());
}

TEST_F(ZVLiveServicesTest, ChatRoomBookkeepingOnTheLiveServer) {
  bindMember();
  hv::ZVChatRoomService service;
  const auto token = service.getCommniteToken();
  ASSERT_TRUE(token->rs);
  EXPECT_FALSE(token->token.empty());
  // Joining puts the member on the room's viewer list, and the counts below rely on it: two
  // viewers now, one after the quit.
  EXPECT_TRUE(service.joinChatRoomWithChatRoomId("31001")->rs);
  EXPECT_EQ(lastSentField(site(), "/zorvikApi/talk/joinChatroom.json", "chatroomId"), "31001");

  const auto viewers = service.getReferUserListWithChatRoomId("31001");
  ASSERT_TRUE(viewers->rs);
  ASSERT_EQ(viewers->usersArr.size(), 2u);
  EXPECT_EQ(viewers->usersArr[0].userId, hv::ZVLiveCredentials::userId());
  EXPECT_EQ(viewers->usersArr[0].openId, "2");
  // The service hands over viewers of other sites as well; leaving them out is the chat room
  // helper's work.
  EXPECT_EQ(viewers->usersArr[1].forumKey, forumsite::SiteLive::kForeignForumKey);
  // Counters stay JSON values in the form they were sent, here the text "2", so a reader that
  // needs a number converts it, as integerOf does for onlineNumber.
  EXPECT_EQ(viewers->count, boost::json::value("2"));
  EXPECT_EQ(hv::integerOf(&*viewers->onlineNumber), 1000);

  const auto before = forumsite::SiteLive::praiseOf(site().db(), "1001");
  EXPECT_TRUE(service.addPraiseWithChatRoomId("31001", "10")->rs);
  // The room id travels in the field named videoId, and the site still credits video 1001, whose
  // room this is. The total rises by exactly num, here 10.
  EXPECT_EQ(lastSentField(site(), "/zorvikApi/video/addPraise.json", "videoId"), "31001");
  EXPECT_EQ(lastSentField(site(), "/zorvikApi/video/addPraise.json", "num"), "10");
  EXPECT_EQ(forumsite::SiteLive::praiseOf(site().db(), "1001"), before + 10);

  EXPECT_TRUE(service.quitChatRoomWithChatRoomId("31001")->rs);
  EXPECT_EQ(service.getReferUserListWithChatRoomId("31001")->usersArr.size(), 1u);
  EXPECT_FALSE(service.joinChatRoomWithChatRoomId("no-such-room")->rs);
}

TEST_F(ZVLiveServicesTest, ALikeIsSentOnceEvenWhenTheServerIsSlow) {
  bindMember();
  // The answer takes 1.5 seconds against a time-out of 0.3, so the client gives up first. It must
  // not ask again: the server may have counted the first request, and a repeat would add the likes
  // twice.
  hv::ZVHttpRequest::setTimeOutForTesting(0.3);
  site().inject("/zorvikApi/video/addPraise.json", {.delay = std::chrono::milliseconds(1500)});
  EXPECT_FALSE(hv::ZVChatRoomService().addPraiseWithChatRoomId("31001", "3")->rs);
  EXPECT_EQ(site().requestsTo("/zorvikApi/video/addPraise.json").size(), 1u);
}

TEST_F(ZVLiveServicesTest, ChatRoomParsesKeepCountersAsSentAndIdsAsDecimalText) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold and would turn into ...992, so the
  // exact text shows that ids are read as integers. "0042" loses its zeros, null and the array
  // give empty texts, and "bad" is skipped, leaving three users.
  const auto users = hv::ZVChatRoomService::parseReferUserListWith(*hv::parseJson(
      R"({"rs":1,"result":{"count":3,"praiseNumber":"12","users":[{"userId":9007199254740993},{"userId":"0042"},
         {"userId":null,"name":["x"]},"bad"]}})"));
  ASSERT_EQ(users->usersArr.size(), 3u);
  EXPECT_EQ(users->usersArr[0].userId, "9007199254740993");
  EXPECT_EQ(users->usersArr[1].userId, "42");
  EXPECT_EQ(users->usersArr[2].userId, "");
  EXPECT_EQ(users->usersArr[2].name, "");
  EXPECT_EQ(users->count, boost::json::value(3));
  EXPECT_EQ(users->praiseNumber, boost::json::value("12"));
  // A counter that was not sent stays unset, so it cannot be confused with a zero from the server.
  EXPECT_FALSE(users->onlineNumber);
  const auto empty = hv::ZVChatRoomService::parseReferUserListWith(*hv::parseJson(R"({"rs":1,"result":{"count":0}})"));
  EXPECT_TRUE(empty->usersArr.empty());
  // A refused reply yields no token even when its result contains one.
  EXPECT_TRUE(hv::ZVChatRoomService::parseGetCommuniteToken(*hv::parseJson(R"({"rs":0,"result":{"token":"t"}})"))
                  ->token.empty());
}

TEST_F(ZVLiveServicesTest, LiveCallsWithoutABindGetTheExpiredTokenCode) {
  hv::ZVChatRoomService service;
  // A braced list in a range-for needs one element type, so the more specific models are converted
  // to the base pointer that the join call already returns.
  for (const auto& model : {std::shared_ptr<hv::ZVBaseModel>(service.getCommniteToken()),
                            service.joinChatRoomWithChatRoomId("31001"),
                            std::shared_ptr<hv::ZVBaseModel>(service.getReferUserListWithChatRoomId("31001"))}) {
    EXPECT_TRUE(model->hasExpiredToken());
    EXPECT_FALSE(model->alert);
  }
}

}  // namespace
