/*
 * Checks what parsed server settings answer when they are missing, empty, written in mixed kinds
 * or wrongly shaped. settingsOf turns a text into the settings object; the table test then
 * flattens the plain accessors into one string with answers and compares it whole. The board tests
 * query one shared sample, kBoards, where one board id occurs twice, to pin which entry each
 * lookup uses. The last test covers the form in which a server reply is stored.
 */
#include "core/HVServerUserSettings.h"

#include "core/HVJson.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

// Takes "none" as the marker for settings that were never fetched, which is a different state from
// the fetched but empty "{}". Other texts must hold a JSON object, since as_object throws on
// another kind.
HVServerUserSettings settingsOf(std::string_view json) {
  if (json == "none") return HVServerUserSettings(std::nullopt);
  return HVServerUserSettings(parseJson(json)->as_object());
}

// Every accessor, as one line of text, so a table row states the whole expected answer.
std::string answers(const HVServerUserSettings& s) {
  const auto b = [](bool v) { return v ? "Y" : "N"; };
  std::string out;
  // The order must match the list in AccessorCase, because a letter is known only by its position:
  // the ninth is allowUsageWeather, the eleventh plugcheckOK.
  for (bool v : {s.forumSummaryShow(), s.portalSummaryShow(), s.postlistOrderby(), s.isShowLocationTopic(),
                 s.isShowLocationPost(), s.boardSummaryShow(), s.allowAt(), s.allowRegister(), s.allowUsageWeather(),
                 s.allowCityQueryWeather(), s.plugcheckOK(), s.plugcheckQQ(), s.plugcheckWeChat(),
                 s.plugcheckMobileTest(), s.plugcheckCloseEmail(), s.isFastRegister(), s.isCustomUserSetting(),
                 s.isInviteActivity(), s.webviewTopbarMore()}) {
    out += b(v);
  }
  out += " wap=" + s.wapRegisterUrl() + " set=" + s.userSettingUrl() + " about=" + s.aboutUrl();
  // A missing address is written as "null" so that it differs from an empty one.
  out += " found=" + s.foundUrl().value_or("null");
  // Serializing shows the kinds as well: a type of 1 must come back as a number, not as "1".
  out += " tpl=" + (s.threadTemplate() ? boost::json::serialize(*s.threadTemplate()) : std::string("null"));
  out += " act=" + std::to_string(s.activityId());
  return out;
}

struct AccessorCase {
  const char* settings;
  // forum, portal, orderby, locTopic, locPost, board, at, register, weatherUse, weatherCity,
  // sign-in, QQ, WeChat, mobile, closeEmail, fast, customUser, invite, topbarMore
  const char* expected;
};

// Names the case by its settings, not by its bytes.
void PrintTo(const AccessorCase& c, std::ostream* os) { *os << std::string_view(c.settings).substr(0, 40); }

class AccessorTable : public ::testing::TestWithParam<AccessorCase> {};

// Comparing the whole line means that a row also pins the defaults of the accessors it does not
// mention.
TEST_P(AccessorTable, AnswersWithTheirDefaults) {
  EXPECT_EQ(answers(settingsOf(GetParam().settings)), GetParam().expected) << GetParam().settings;
}

// The two rows with a single "forum" key pin a dependency: postlistOrderby "0" alone still answers
// Y, while isSummaryShow "0" alone turns letters 1, 3, 4 and 5 to N although the other keys are
// absent. The full row mixes kinds: where they occur, 1, "1", true, "true", "yes" and "2" read as
// Y, and 0, "0", false and "false" as N. An activity id keeps its leading whole number, so "12ab"
// gives 12 and 7.9 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Settings, AccessorTable,
    ::testing::Values(
        // Never fetched: the "without settings" column.
        AccessorCase{"none", "YYYYYYYYNNYNNNNNNNN wap= set= about= found=null tpl=null act=0"},
        // Fetched but empty: the "absent" column; sign-in is the one that differs.
        AccessorCase{"{}", "YYYYYYYYNNNNNNNNNNN wap= set= about= found=null tpl=null act=0"},
        AccessorCase{R"({"forum":{"postlistOrderby":"0"}})",
                     "YYYYYYYYNNNNNNNNNNN wap= set= about= found=null tpl=null act=0"},
        AccessorCase{R"({"forum":{"isSummaryShow":"0"}})",
                     "NYNNNYYYNNNNNNNNNNN wap= set= about= found=null tpl=null act=0"},
        AccessorCase{R"({"forum":{"isSummaryShow":1,"postlistOrderby":"true","isShowLocationTopic":"false",
                       "isShowLocationPost":1,"isTodayPostCount":0},"portal":{"isSummaryShow":"0"},
                       "user":{"allowAt":"0","allowRegister":false,"wapRegisterUrl":"http://r"},
                       "misc":{"weather":{"allowUsage":"1","allowCityQuery":true}},
                       "plugin":{"dsu_paulsign":"1","qqconnect":"yes","wxconnect":"1","isMobileRegisterValidation":"2",
                       "isCloseEmail":"1","isFastRegister":"1","isCustomUserSetting":"1","userSettingUrl":"http://u",
                       "threadTemplate":[{"type":1}],"aboutUrl":"http://a","isInviteActivity":"1",
                       "activityId":"12ab","foundUrl":"http://f","webviewTopbarMore":"1"}})",
                     R"(YNYNYNNNYYYYYYYYYYY wap=http://r set=http://u about=http://a found=http://f tpl=[{"type":1}] act=12)"},
        // Wrong kinds count as absent, never as a fault.
        AccessorCase{R"({"forum":[1],"user":"x","plugin":{"activityId":7.9,"foundUrl":null},"misc":{"weather":3}})",
                     "YYYYYYYYNNNNNNNNNNN wap= set= about= found=null tpl=null act=7"}));

// Board 7 is listed twice, once with a numeric and once with a text id, so lookups must match both
// kinds and choose between the entries. Board 8 has only a "normal" panel item and board 9 only
// classifications, which separates the two sources of filter items. The leading string must be
// skipped without ending the search.
const char* kBoards = R"({"message":{"allowPostImage":"1"},"postInfo":[
  "not a board",
  {"fid":7,"isOnlyTopicType":"1",
   "topic":{"isHidden":"1","isAnonymous":"0","isOnlyAuthor":"1","allowPostAttachment":"1","allowPostImage":"0",
            "newTopicPanel":[{"type":"normal","title":"发表","actionId":""},{"type":"sort","title":"活动","actionId":3}],
            "classificationType_list":[{"classificationType_id":11,"classificationType_name":"求助"}]},
   "post":{"isAnonymous":"1","allowPostImage":"1"}},
  {"fid":"7","topic":{"newTopicPanel":[{"type":"sort","title":"投票","actionId":4}],
            "classificationType_list":[{"classificationType_id":"12","classificationType_name":"分享"}]}},
  {"fid":"8","topic":{"newTopicPanel":[{"type":"normal","title":"发表"}]}},
  {"fid":"9","topic":{"classificationType_list":[{"classificationType_id":5,"classificationType_name":"公告"}]}}]})";

// Writes an item as type/id/name, with "null" for an absent part. textOf levels the kinds, so the
// numeric id 11 and the text id "12" print alike.
std::vector<std::string> describe(const std::vector<HVfilterItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) {
    out.push_back(i.filterType.value_or("null") + "/" + (i.filterId ? textOf(&*i.filterId) : "null") + "/" +
                  (i.filterName ? textOf(&*i.filterName) : "null"));
  }
  return out;
}

TEST(HVServerUserSettingsTest, BoardLookupsTakeFirstLastOrAllMatchesAsEachRuleSays) {
  const auto s = settingsOf(kBoards);
  // The first entry of board 7 answers here; the second has none of these flags in its topic part.
  const auto topic = s.getTopicPropertyWith("7", false);
  ASSERT_TRUE(topic);
  EXPECT_TRUE(topic->topicIsHidden);
  EXPECT_FALSE(topic->topicIsisAnonymous);
  EXPECT_TRUE(topic->topicIsOnlyAuthor);
  EXPECT_TRUE(topic->topicAllowPostAttachment);
  // The flag switches to the "post" part of the same entry: isAnonymous is "1" there, and the
  // missing isHidden reads as false.
  const auto post = s.getTopicPropertyWith("7", true);
  ASSERT_TRUE(post);
  EXPECT_TRUE(post->topicIsisAnonymous);
  EXPECT_FALSE(post->topicIsHidden);
  EXPECT_FALSE(s.getTopicPropertyWith("99", false));

  // The last entry wins for the panel, so only the item with actionId 4 comes back, in its stored
  // form.
  EXPECT_EQ(boost::json::serialize(*s.getPostInfoNewTopicPannelWithBoardID("7")),
            R"([{"type":"sort","title":"投票","actionId":4}])");
  EXPECT_FALSE(s.getPostInfoNewTopicPannelWithBoardID("99"));

  // Filters gather all matching entries in order, and within an entry the "sort" items come before
  // the classifications. "normal" items are left out, and an item without type or id leads the
  // list.
  EXPECT_EQ(describe(s.getFilterInfoNewTopicPannelWithBoardID("7")),
            (std::vector<std::string>{"null/null/全部", "sortid/3/活动", "typeid/11/求助", "sortid/4/投票", "typeid/12/分享"}));
  // With nothing to filter by, the leading item is left out too, so the list is empty rather than
  // one long.
  EXPECT_TRUE(s.getFilterInfoNewTopicPannelWithBoardID("8").empty());
  EXPECT_EQ(describe(s.getFilterInfoNewTopicPannelWithBoardID("9")),
            (std::vector<std::string>{"null/null/全部", "typeid/5/公告"}));
  EXPECT_EQ(describe(s.getClassificationTypeListInfoWithBoardID("7")),
            (std::vector<std::string>{"typeid/11/求助", "typeid/12/分享"}));

  // Id 12 stands only in the second entry of board 7, so the name search must go past the first;
  // an unknown id gives an empty name.
  EXPECT_EQ(s.getClassificationTypeNameListInfoWithBoardID("7", "12"), "分享");
  EXPECT_EQ(s.getClassificationTypeNameListInfoWithBoardID("7", "13"), "");
  EXPECT_TRUE(s.getIsOnlyTopicTypeListInfoWithBoardID("7"));
  EXPECT_FALSE(s.getIsOnlyTopicTypeListInfoWithBoardID("8"));
}

// Tells apart three kinds of absence: a listed board whose part lacks the key refuses images, an
// unlisted board allows them, and settings never fetched allow them for a board but refuse them
// for "message".
TEST(HVServerUserSettingsTest, ImagePermissionDefaultsDependOnWhatIsMissing) {
  const auto s = settingsOf(kBoards);
  EXPECT_FALSE(s.getAllowPostImageWithType("", "7", "topic"));
  EXPECT_TRUE(s.getAllowPostImageWithType("", "7", "post"));
  EXPECT_FALSE(s.getAllowPostImageWithType("", "8", "topic"));  // listed, part lacks the key
  EXPECT_TRUE(s.getAllowPostImageWithType("", "99", "topic"));  // not listed
  EXPECT_TRUE(s.getAllowPostImageWithType("message", "99", "topic"));
  const auto none = settingsOf("none");
  EXPECT_FALSE(none.getAllowPostImageWithType("message", "7", "topic"));
  EXPECT_TRUE(none.getAllowPostImageWithType("", "7", "topic"));
  EXPECT_FALSE(none.getTopicPropertyWith("7", false));
}

// Nulls inside a kept object stay, as does an empty array; only members of the reply body that are
// null themselves disappear.
TEST(HVServerUserSettingsTest, StoredFormDropsOnlyTopLevelNulls) {
  const auto body = parseJson(R"({"forum":null,"user":{"allowAt":null},"postInfo":[]})")->as_object();
  EXPECT_EQ(boost::json::serialize(HVServerUserSettings::fromReplyBody(body)), R"({"user":{"allowAt":null},"postInfo":[]})");
}

}  // namespace
}  // namespace hv
