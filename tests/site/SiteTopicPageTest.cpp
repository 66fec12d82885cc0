// The topic page's extras on the site: clips, wide pictures, the sign-up page, the admin's panel, long topics.
#include <httplib.h>

#include "SiteAccounts.h"
#include "SiteTopicPage.h"
#include "SiteTopics.h"
#include "SiteVoice.h"
#include "support/SiteTest.h"

namespace {

using forumsite::SiteTopicPage;

class SiteTopicPageTest : public hvtest::SiteTest {};

TEST_F(SiteTopicPageTest, ServesVoiceClipsAndWidePictures) {
  httplib::Client client(site().baseUrl());
  const auto clip = client.Get(forumsite::SiteVoice::pathOf(3));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->status, 200);
  EXPECT_EQ(clip->get_header_value("Content-Type"), "audio/mpeg");
  // An MPEG audio frame starts with eleven set bits.
  ASSERT_GE(clip->body.size(), 200u);
  // The cast matters where char is signed: the byte 0xFF would then read as -1 and never equal
  // 255.
  EXPECT_EQ(static_cast<unsigned char>(clip->body[0]), 0xFF);
  // The mask keeps the top three bits, which with the eight of the first byte make eleven; 0xFB,
  // for example, gives 0xE0.
  EXPECT_EQ(static_cast<unsigned char>(clip->body[1]) & 0xE0, 0xE0);
  for (std::uint32_t seed = 0; seed < 6; ++seed) {
    EXPECT_GE(forumsite::SiteVoice::secondsOf(seed), 0.5);
    EXPECT_LE(forumsite::SiteVoice::secondsOf(seed), 1.0);
  }
  // The width is a big-endian number in bytes 16 to 19, and its low two bytes are enough here: 800
  // is 3 * 256 + 32.
  const auto wide = client.Get(SiteTopicPage::widePicturePath(8));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->status, 200);
  // The PNG header's width field.
  EXPECT_EQ((static_cast<unsigned char>(wide->body[18]) << 8) | static_cast<unsigned char>(wide->body[19]), 800);
  EXPECT_EQ(client.Get("/forum-site/voice/x.mp3")->status, 404);
}

TEST_F(SiteTopicPageTest, AClipAnswersARangeWithItsPartOrSaysTheRangeIsPastItsEnd) {
  httplib::Client client(site().baseUrl());
  const auto path = forumsite::SiteVoice::pathOf(3);
  const auto first = client.Get(path);
  const std::string whole = first->body;
  const std::string size = std::to_string(whole.size());
  const std::string tag = first->get_header_value("ETag");
  // 32 characters of digest and the two quotes. A weak tag would be longer by its W/ prefix.
  ASSERT_EQ(tag.size(), 34u) << "a strong tag: a quoted digest";
  EXPECT_NE(client.Get(forumsite::SiteVoice::pathOf(4))->get_header_value("ETag"), tag) << "another file, another tag";
  // One request and the reply it must get; an empty contentRange means the header has to be
  // absent.
  struct Case {
    std::string range, ifRange;  // no If-Range when empty
    int status;
    std::string contentRange, body;
  };
  // An end past the file is cut to the last byte, while a start at or past the size gets 416,
  // since the last valid offset is size - 1. A request for several ranges gets the whole file. An
  // If-Range that is another tag, the weak form of the right tag or a date also gives the whole
  // file, and it is weighed before the range: "bytes=999999-" is 416 alone but 200 with a tag that
  // doesn't match.
  const std::vector<Case> cases{
      {"bytes=100-", "", 206, "bytes 100-" + std::to_string(whole.size() - 1) + "/" + size, whole.substr(100)},
      {"bytes=0-9", "", 206, "bytes 0-9/" + size, whole.substr(0, 10)},
      {"bytes=" + std::to_string(whole.size() - 1) + "-999999", "", 206,
       "bytes " + std::to_string(whole.size() - 1) + "-" + std::to_string(whole.size() - 1) + "/" + size,
       whole.substr(whole.size() - 1)},
      {"bytes=" + size + "-", "", 416, "bytes */" + size, ""},
      {"bytes=999999-", "", 416, "bytes */" + size, ""},
      {"bytes=0-1,5-6", "", 200, "", whole},
      // Conditional: the part only while the file is the one the validator names.
      {"bytes=100-", tag, 206, "bytes 100-" + std::to_string(whole.size() - 1) + "/" + size, whole.substr(100)},
      {"bytes=100-", "\"0123\"", 200, "", whole},
      {"bytes=100-", "W/" + tag, 200, "", whole},
      {"bytes=100-", "Wed, 16 Dec 2026 10:00:00 GMT", 200, "", whole},
      {"bytes=999999-", "\"0123\"", 200, "", whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range + " if " + c.ifRange);
    httplib::Headers headers{{"Range", c.range}};
    if (!c.ifRange.empty()) headers.emplace("If-Range", c.ifRange);
    const auto reply = client.Get(path, headers);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status);
    EXPECT_EQ(reply->get_header_value("Content-Range"), c.contentRange);
    EXPECT_EQ(reply->body, c.body);
    // The tag is expected on the 416 replies as well, not only where content is sent.
    EXPECT_EQ(reply->get_header_value("ETag"), tag);
  }
}

TEST_F(SiteTopicPageTest, TheActivityButtonFollowsTheViewerAndTheSignUpPageChecksTheSession) {
  const auto id = SiteTopicPage::topicIdOf(site(), SiteTopicPage::kActivityTopic);
  ASSERT_NE(id, 0);
  // Builds the topic object anew on each call, so it shows the sign-up state as stored at that
  // moment.
  const auto kindFor = [&](std::int64_t viewer) {
    const auto topic = forumsite::SiteTopics::topicObject(site(), id, viewer);
    return std::string(topic->at("activityInfo").at("action").at("type").as_string());
  };
  // Viewer 0 stands for nobody logged in, so the button leads to the login, while member 4 can
  // apply at once.
  EXPECT_EQ(kindFor(0), "login");
  EXPECT_EQ(kindFor(4), "apply");

  // Opens the session straight in the database, which yields the token and secret without going
  // through a login request.
  const auto session = forumsite::SiteAccounts::openSession(site().db(), 4);
  const std::string token(session.at("token").as_string()), secret(session.at("secret").as_string());
  httplib::Client client(site().baseUrl());
  // The secret is a parameter so that a wrong one can be sent along with the right token.
  const auto page = [&](const std::string& withSecret, const char* act) {
    const auto path = "/ferrun/app/web/index.php?r=forum/activityapply&accessToken=" + token +
                      "&accessSecret=" + withSecret + "&tid=" + std::to_string(id) + "&act=" + act;
    return client.Get(path)->body;
  };
  // The refusal is told by rs in the body. The button is then read again to show that the refused
  // request signed nobody up.
  EXPECT_NE(page("wrong", "apply").find("\"rs\":0"), std::string::npos);
  EXPECT_EQ(kindFor(4), "apply");
  EXPECT_NE(page(secret, "apply").find("\"rs\":1"), std::string::npos);
  EXPECT_EQ(kindFor(4), "cancel");
  // The reply is ignored here, as the button going back to "apply" shows that the sign-up was
  // withdrawn.
  page(secret, "cancel");
  EXPECT_EQ(kindFor(4), "apply");
}

TEST_F(SiteTopicPageTest, OnlyTheAdminGetsAManagePanelAndLongTopicsHaveTheirReplies) {
  const auto id = SiteTopicPage::topicIdOf(site(), SiteTopicPage::kPictureTopic);
  EXPECT_TRUE(forumsite::SiteTopics::topicObject(site(), id, 4)->at("managePanel").as_array().empty());
  // auto copies the array, so panel doesn't depend on how long the returned topic object lives.
  const auto panel =
      forumsite::SiteTopics::topicObject(site(), id, SiteTopicPage::kAdminUid)->at("managePanel").as_array();
  ASSERT_EQ(panel.size(), 2u);
  // The action must be an address on this site, which the prefix test at position 0 checks.
  EXPECT_EQ(std::string(panel[0].at("action").as_string()).rfind(site().baseUrl(), 0), 0u);

  const auto longId = SiteTopicPage::seedLongTopic(site(), 500);
  // is_main = 0 leaves out the topic's main post, so the count is of replies alone and matches the
  // 500 asked for.
  const auto replies =
      site().db().query("SELECT COUNT(*) AS n FROM posts WHERE topic_id = ? AND is_main = 0", {longId});
  EXPECT_EQ(replies.front().at("n").as_int64(), 500);
}

}  // namespace
