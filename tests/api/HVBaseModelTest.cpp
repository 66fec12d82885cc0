/*
 * Checks how a reply's common envelope is read into HVBaseModel and what follows when the site
 * reports an expired token. The envelope tests hand JSON straight to parseBaseDateWithDic() and
 * compare the flags and head fields, often on a model filled beforehand to show what is kept or
 * cleared. The token tests send a request to the local site, whose topic list is routed to an
 * expiry error, and parse the reply. The reaction waits in the main thread's queue, so it shows in
 * the session and in the login page counter after runPending().
 */
#include "api/HVBaseModel.h"
#include "core/HVHttpRequest.h"
#include "core/HVHttpTransport.h"
#include "core/HVUserData.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

// Starts from a fresh model, so the result shows what the reply alone sets. boost::json::parse
// throws on malformed text, which fails the test.
hv::HVBaseModel parsed(std::string_view reply) {
  hv::HVBaseModel model;
  const auto value = boost::json::parse(reply);
  model.parseBaseDateWithDic(&value);
  return model;
}

TEST(HVBaseModelEnvelopeTest, ReadsTheFlagsByTheTruthRule) {
  struct Case {
    const char* reply;
    bool rs, hasNext;
  };
  // Numbers and numeric text are true unless zero: "  +007" passes its spaces, sign and zeros and
  // ends as 7. "true" is true and "false" is not, while null, arrays, objects and missing keys are
  // false.
  const Case cases[] = {
      {R"({"rs":"1"})", true, false},        {R"({"rs":1})", true, false},           {R"({"rs":"0"})", false, false},
      {R"({"rs":0})", false, false},         {R"({"rs":"false"})", false, false},    {R"({"rs":"true"})", true, false},
      {R"({})", false, false},               {R"({"rs":0,"has_next":1})", false, true},
      {R"({"rs":null,"has_next":[1]})", false, false}, {R"({"rs":{"a":1},"has_next":"  +007"})", false, true},
  };
  for (const auto& c : cases) {
    const auto model = parsed(c.reply);
    EXPECT_EQ(model.rs, c.rs) << c.reply;
    EXPECT_EQ(model.hasNext, c.hasNext) << c.reply;
  }
}

TEST(HVBaseModelEnvelopeTest, ReadsTheHeadAsSentAndWrongKindsAsNothing) {
  // The numeric errCode 12 is kept as the text "12", while an array for version leaves the field
  // unset.
  const auto model = parsed(R"({"rs":1,"head":{"errCode":12,"errInfo":"完成","alert":"1","version":["2"]}})");
  EXPECT_EQ(model.errorCode, "12");
  EXPECT_EQ(model.errorInfo, "完成");
  EXPECT_TRUE(model.alert);
  EXPECT_EQ(model.version, std::nullopt);
}

TEST(HVBaseModelEnvelopeTest, AReplyWithoutAUsableHeadKeepsTheHeadFields) {
  for (const char* reply : {R"({"rs":1})", R"({"rs":1,"head":"x"})", R"({"rs":1,"head":null})"}) {
    hv::HVBaseModel model;
    // Old values are set first, since on a fresh model a kept field and a cleared one could look
    // alike.
    model.errorInfo = "old";
    model.alert = true;
    const auto value = boost::json::parse(reply);
    model.parseBaseDateWithDic(&value);
    EXPECT_EQ(model.errorInfo, "old") << reply;
    EXPECT_TRUE(model.alert) << reply;
  }
}

TEST(HVBaseModelEnvelopeTest, AHeadWithoutAKeyClearsThatField) {
  hv::HVBaseModel model;
  model.errorInfo = "old";
  // Here the head is a map, so it replaces the head fields as a whole: the missing errInfo clears
  // the old text, unlike a missing or unusable head.
  const auto value = boost::json::parse(R"({"head":{"errCode":"1"}})");
  model.parseBaseDateWithDic(&value);
  EXPECT_EQ(model.errorInfo, std::nullopt);
}

TEST(HVBaseModelEnvelopeTest, AnythingButAMapChangesNothing) {
  hv::HVBaseModel model;
  model.rs = true;
  for (const char* reply : {"[1]", "1", "null", "\"rs\""}) {
    const auto value = boost::json::parse(reply);
    model.parseBaseDateWithDic(&value);
  }
  model.parseBaseDateWithDic(nullptr);
  EXPECT_TRUE(model.rs);
}

TEST(HVBaseModelEnvelopeTest, TheFailureMapGivesFalseWithTheErrorText) {
  const boost::json::value failure = hv::HVHttpTransport::failureMap();
  hv::HVBaseModel model;
  model.parseBaseDateWithDic(&failure);
  EXPECT_FALSE(model.rs);
  EXPECT_FALSE(model.hasNext);
  EXPECT_EQ(model.errorInfo, "网络不给力，请稍后再试");
  EXPECT_EQ(model.errorCode, std::nullopt);
}

class HVBaseModelTokenTest : public hvtest::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    // The opener just counts, so tests can tell how often the login page would have opened.
    hv::HVBaseModel::setLoginPageOpener([this] { ++loginPagesOpened_; });
    site().route("URL_SUFFIX_TOPICLIST", [](const forumsite::RecordedRequest&) {
      return boost::json::value{{"rs", 0}, {"head", {{"errCode", "00100001"}, {"errInfo", "登录已过期"}}}};
    });
  }
  hv::HVBaseModel requestTopicList() {
    const boost::json::value reply = hv::HVHttpRequest::requestURLWithPath(49, {});
    hv::HVBaseModel model;
    model.parseBaseDateWithDic(&reply);
    return model;
  }
  int loginPagesOpened_ = 0;
};

TEST_F(HVBaseModelTokenTest, AnExpiredTokenLogsOutQuietlyAndOpensTheLoginPageOnce) {
  auto& user = hv::HVUserData::sharedInstance();
  user.resetForTesting({{"currentUid", "12"}, {"12", {{"uid", 12}, {"token", "tok"}, {"secret", "sec"}, {"userName", "阿明"}}}});
  const auto first = requestTopicList();
  const auto second = requestTopicList();
  EXPECT_EQ(first.errorInfo, "登录已过期");
  EXPECT_EQ(loginPagesOpened_, 0) << "the reaction runs on the main thread";
  // Both replies queued a reaction, but the page opens once: the first ends the session, and the
  // second then finds nobody logged in.
  EXPECT_EQ(mainThread().runPending(), 2u);

  EXPECT_EQ(loginPagesOpened_, 1);
  EXPECT_EQ(user.currentUid(), "-1");
  // The member's record outlives the logout: token and secret are emptied and the name stays.
  const auto record = user.data().at("12").as_object();
  EXPECT_EQ(record.at("token"), "");
  EXPECT_EQ(record.at("secret"), "");
  EXPECT_EQ(record.at("userName"), "阿明");
}

TEST_F(HVBaseModelTokenTest, AnExpiredTokenWithNobodyLoggedInChangesNothing) {
  auto& user = hv::HVUserData::sharedInstance();
  // A token of blanks counts as nobody logged in, even with currentUid "12", so the whole store
  // must stay equal to this session.
  const boost::json::object session{{"currentUid", "12"}, {"12", {{"uid", 12}, {"token", "  "}}}};
  user.resetForTesting(session);
  requestTopicList();
  mainThread().runPending();
  EXPECT_EQ(loginPagesOpened_, 0);
  EXPECT_EQ(user.data(), session);
}

}  // namespace
