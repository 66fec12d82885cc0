/*
 * Checks the table that turns a numeric request code into a full address. The fixture sets four
 * short fake bases, and a lookup joins the base that belongs to the code with the code's path, or
 * gives nothing for a code without a row. The table and the user data are shared singletons, so
 * the fixture resets the table before each test and both of them after it.
 */
#include "core/HVUserData.h"
#include "core/VIDAZ_Data.h"
#include "support/SiteTest.h"

#include <gtest/gtest.h>

namespace {

const std::string kEntry = "/ferrun/app/web/index.php?r=";

class VIDAZ_DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table().resetForTesting();
    table().setSiteBase("http://site");
    table().setServiceBase("http://service");
    table().setPlatformBase("http://platform");
    table().setWeChatBase("https://wx");
  }
  void TearDown() override {
    table().resetForTesting();
    hv::HVUserData::sharedInstance().resetForTesting();
  }
  static hv::VIDAZ_Data& table() { return hv::VIDAZ_Data::sharedVIDAZ_Data(); }
  static std::optional<std::string> address(int code) { return table().stringWithRequestPath(code); }
};

TEST_F(VIDAZ_DataTest, JoinsEachKindOfBaseAndPath) {
  struct Case {
    int code;
    std::optional<std::string> expected;
  };
  // Paths come in several shapes on the same base: 49 goes through the entry script, while 58 is a
  // plain .do path. Code 0 is a real request, so zero cannot stand for "no code".
  const Case cases[] = {
      {49, "http://site" + kEntry + "forum/topiclist"},
      {27, "http://site" + kEntry + "app/initui"},
      {73, "http://site/ferrun/app/web/index.php?r=message/pmsessionlist"},
      {58, "http://site/message/setReply.do"},
      {43, "http://service/lbs/saveLoc.do"},
      {76, "http://service" + kEntry + "search/searchtopic"},
      {112, "http://service/message/heart.do"},
      {96, "http://platform/forum/notice.do"},
      {115, "http://platform/forum/push/addDeviceToken.do"},
      {120, "https://wx/sns/oauth2/access_token?app=app"},
      {124, "http://service/tessaly/push/addDeviceToken.do"},
      {125, "http://service/tessaly/push/delDeviceToken.do"},
      {128, "http://site" + kEntry + "user/inviteexchange"},
      {0, "http://site" + kEntry + "user/register"},
  };
  for (const auto& c : cases) EXPECT_EQ(address(c.code), c.expected) << c.code;
}

TEST_F(VIDAZ_DataTest, CodesWithoutARowGiveNothing) {
  // -1, 129 and 100000 lie outside the range of codes; the other seven are holes within it.
  for (int code : {-1, 28, 56, 66, 69, 71, 72, 90, 129, 100000}) EXPECT_EQ(address(code), std::nullopt) << code;
}

TEST_F(VIDAZ_DataTest, CodesSharingAnEntryShareTheAddress) {
  const std::vector<std::vector<int>> groups{{49, 50, 51, 114}, {46, 48}, {44, 52, 86}, {74, 75}, {77, 78},
                                             {80, 82},          {65, 70}, {101, 102},   {87, 113}, {54, 55}};
  for (const auto& group : groups) {
    // Two codes without a row would compare equal as well; the loop over 0 to 128 further down
    // shows that each code used here has an address.
    for (int code : group) EXPECT_EQ(address(code), address(group.front())) << code;
  }
}

TEST_F(VIDAZ_DataTest, BasesAreJoinedAsTheyStand) {
  table().setSiteBase("http://site/");
  // A trailing slash on the base is not trimmed, so the result has a double slash before "ferrun".
  EXPECT_EQ(address(49), "http://site/" + kEntry + "forum/topiclist");
}

TEST_F(VIDAZ_DataTest, CodeElevenIsTheWholeEntry) {
  // This row is returned exactly as the resource holds it, with no base put in front.
  EXPECT_EQ(address(11), table().urlStringDic().at("URL_SUFFIX_HOLVAN_GET_LONG_PIC").as_string().c_str());
}

TEST_F(VIDAZ_DataTest, TheAvatarAddressCarriesTheCurrentCredentialsEscaped) {
  // currentUid names the entry that holds the current user's credentials, here "12".
  hv::HVUserData::sharedInstance().resetForTesting(
      {{"currentUid", "12"}, {"12", {{"uid", 12}, {"token", "t&k=1"}, {"secret", "s 2"}}}});
  // Only the values are escaped. In the token t&k=1 a raw & would start a new parameter, so it
  // becomes %26 and the = becomes %3D; the space in the secret becomes %20, not a plus sign.
  EXPECT_EQ(address(5), "http://site" + kEntry +
                            "user/changeusericon&filename=ferrun.jpg&uploadFile=compress_img.jpg&userId=12"
                            "&accessToken=t%26k%3D1&accessSecret=s%202&sdkVersion=2.4.0");
}

TEST_F(VIDAZ_DataTest, TheResourcesNameEveryUrlKeyTheTableUses) {
  for (int code = 0; code <= 128; ++code) {
    // These seven codes have no row. The rest must resolve, so a resource key that is renamed or
    // removed fails here with its code.
    if (code == 28 || code == 56 || code == 66 || code == 69 || code == 71 || code == 72 || code == 90) continue;
    EXPECT_TRUE(address(code).has_value()) << code;
  }
}

TEST_F(VIDAZ_DataTest, KeepsTheServerVersion) {
  // Unset reads as no value rather than as an empty string; this relies on the reset in SetUp.
  EXPECT_EQ(table().serverVersionPHP(), std::nullopt);
  table().setServerVersionPHP("2.5.1");
  EXPECT_EQ(table().serverVersionPHP(), "2.5.1");
}

}  // namespace
