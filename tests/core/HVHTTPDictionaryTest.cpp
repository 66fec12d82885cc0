/*
 * Checks the base fields of request bodies and the form text that bodies are turned into. The
 * stamp among the fields comes from the time, a word in the built-in settings and an MD5 digest,
 * so tests pass a time or fix the clock. User data and clock are shared by the process, and the
 * fixture resets both after each test.
 */
#include "core/HVClock.h"
#include "core/HVHTTPDictionary.h"
#include "core/HVResources.h"
#include "core/HVStringHelpers.h"
#include "core/HVUserData.h"

#include <gtest/gtest.h>

namespace {

class HVHTTPDictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    hv::HVUserData::sharedInstance().resetForTesting();
    hv::HVClock::setForTesting(nullptr);
  }
  static std::string stampWord() {
    return std::string(hv::HVResources::readJson("Builtin-Settings.json")->at("requestStampWord").as_string());
  }
};

TEST_F(HVHTTPDictionaryTest, TheStampWordIsElevenLowerCaseLettersWithOneUnderscore) {
  const std::string word = stampWord();
  ASSERT_EQ(word.size(), 11u);
  EXPECT_EQ(std::count(word.begin(), word.end(), '_'), 1);
  EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char c) { return c == '_' || (c >= 'a' && c <= 'z'); }));
}

TEST_F(HVHTTPDictionaryTest, TheStampIsTheSecondQuarterOfTheDigestOfTheLeadingDigitsAndTheWord) {
  // Of the time only the leading 17654 is used, and substr(8, 8) takes characters 9 to 16 of the
  // 32 hex digits.
  const auto stamp = hv::HVHTTPDictionary::requestStampAt(1765432109.75);
  EXPECT_EQ(stamp, hv::stringFromMD5("17654" + stampWord())->substr(8, 8));
}

TEST_F(HVHTTPDictionaryTest, TheStampChangesWithTheFifthDigitOnly) {
  using D = hv::HVHTTPDictionary;
  // One step of the fifth digit lasts 100000 seconds, nearly 28 hours.
  EXPECT_EQ(D::requestStampAt(1765400000.0), D::requestStampAt(1765499999.999));
  EXPECT_NE(D::requestStampAt(1765499999.0), D::requestStampAt(1765500000.0));
  EXPECT_EQ(D::requestStampAt(1765400000.0)->size(), 8u);
}

TEST_F(HVHTTPDictionaryTest, NobodyLoggedInSendsVersionKeyAndStampOnly) {
  hv::HVClock::setForTesting([] { return 1765432109.0; });
  const auto body = hv::HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  EXPECT_EQ(body, (boost::json::object{{"sdkVersion", "2.4.0"},
                                       {"forumKey", "Hq7bDemoSite2"},
                                       {"apphash", *hv::HVHTTPDictionary::requestStampAt(1765432109.0)}}));
}

TEST_F(HVHTTPDictionaryTest, TheCurrentUserAddsTokenAndSecretAsHeldEvenEmpty) {
  // User 8's token is held as well but must not be sent, and the empty secret stays a field.
  hv::HVUserData::sharedInstance().resetForTesting(
      {{"currentUid", "7"}, {"7", {{"token", "tok"}, {"secret", ""}}}, {"8", {{"token", "other"}}}});
  const auto body = hv::HVHTTPDictionary::HVHTTPDictionaryWithBaseHttpBody();
  EXPECT_EQ(body.at("accessToken"), "tok");
  EXPECT_EQ(body.at("accessSecret"), "");
}

TEST_F(HVHTTPDictionaryTest, BodyTextJoinsTextsAndNumbersEscapedAndSkipsTheRest) {
  using D = hv::HVHTTPDictionary;
  EXPECT_EQ(D::HTTPBodyWithParameters({}), "");
  // The array and the null drop out together with their keys.
  EXPECT_EQ(D::HTTPBodyWithParameters({{"a", "1"}, {"b", 2}, {"c", boost::json::array{1}}, {"d", nullptr}}), "a=1&b=2");
  EXPECT_EQ(D::HTTPBodyWithParameters({{"q", "a&b"}}), "q=a%26b");
  // Keys are escaped like values, and a space becomes %20, not a plus sign.
  EXPECT_EQ(D::HTTPBodyWithParameters({{"k=x", "你 好"}, {"f", 1.5}}), "k%3Dx=%E4%BD%A0%20%E5%A5%BD&f=1.5");
}

}  // namespace
