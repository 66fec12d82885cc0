/*
 * Pins the rules of the share layer that need no screen: colour parsing, emptiness, platform ids
 * read from URL types, text cuts, the composer's edit limit and the messages built for each app.
 * Most tests are tables of input and expected output, so a new case is a new row. Lengths are in
 * UTF-16 units, not bytes or characters.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "share/FRSGlobals.h"
#include "share/FRSPlatformSender.h"

namespace {

using hv::FRSApp;
using hv::FRSRgb;

TEST(FRSGlobalsTest, HexColoursTakeSixDigitsAfterAnOptionalPrefix) {
  const FRSRgb orange{255, 136, 0};
  // Surrounding blanks are dropped, and "0x" and "#" may stand together. What remains must be
  // exactly six hex digits; otherwise the result equals a default FRSRgb. "#0X1234" has only four
  // left.
  const std::vector<std::pair<std::string, FRSRgb>> rows{
      {"ff8800", orange},   {"#ff8800", orange}, {"0Xff8800", orange}, {" 0x#FF8800 \n", orange},
      {"ff88", {}},         {"#ff880", {}},      {"#ff88001", {}},     {"gg8800", {}},
      {"", {}},             {"#0X1234", {}}};
  for (const auto& [text, colour] : rows) {
    EXPECT_EQ(hv::FerrunShareSDKColorWithHexString(text), colour) << text;
  }
}

TEST(FRSGlobalsTest, EmptinessCoversBlanksZeroAndOtherKinds) {
  // Anything but a non-blank string or a non-zero number counts as empty, even an array with an
  // element. The string "0" is not empty, though the number 0 is.
  const std::vector<std::pair<boost::json::value, bool>> rows{
      {"   ", true}, {"\t", true},         {0, true},    {0.0, true}, {boost::json::array{1}, true},
      {nullptr, true}, {"a", false},      {1, false},   {"0", false}};
  for (const auto& [value, empty] : rows) EXPECT_EQ(hv::isShareEmpty(&value), empty) << value;
  EXPECT_TRUE(hv::isShareEmpty(nullptr));
}

// Wraps the list in a minimal plist. The predicate stands for which apps can be used, by default
// all of them.
hv::FRSPlatformIds idsOf(const char* types, const std::function<bool(FRSApp)>& usable = [](FRSApp) { return true; }) {
  const auto plist = boost::json::parse(std::string(R"({"CFBundleURLTypes":)") + types + "}");
  return hv::FRSPlatformIdsOf(&plist, usable);
}

TEST(FRSGlobalsTest, URLTypesGiveThePlatformIds) {
  using Ids = hv::FRSPlatformIds;
  // Both "Tessaly" parts drop out of the WeChat scheme, leaving wx12. WeChat's id serves 17 and
  // 18, Tencent's serves 19 and 22, and Weibo's serves 23.
  EXPECT_EQ(idsOf(R"([{"CFBundleURLName":"fr_wechat_appid","CFBundleURLSchemes":["wxTessaly12Tessaly"]},
                      {"CFBundleURLName":"fr_tencent_appid","CFBundleURLSchemes":["tencent1105"]},
                      {"CFBundleURLName":"fr_weibo_appid","CFBundleURLSchemes":["wb3310"]}])"),
            (Ids{{"16", "一键分享"}, {"17", "wx12"}, {"18", "wx12"}, {"19", "tencent1105"}, {"22", "tencent1105"},
                 {"23", "wb3310"}}));
  // A scheme with braces, or a prefix with nothing behind it, gives no id. Entry 16 stays because
  // the list of types is not empty.
  EXPECT_EQ(idsOf(R"([{"CFBundleURLName":"fr_wechat_appid","CFBundleURLSchemes":["{WECHAT}"]},
                      {"CFBundleURLName":"fr_tencent_appid","CFBundleURLSchemes":["tencent"]},
                      {"CFBundleURLName":"fr_weibo_appid","CFBundleURLSchemes":["wb{ID}"]}])"),
            (Ids{{"16", "一键分享"}}))
      << "templates and bare prefixes are not configured";
  EXPECT_EQ(idsOf("[]"), Ids{}) << "no URL types: not even the one-key share";
  EXPECT_EQ(idsOf(R"([{"CFBundleURLName":"fr_wechat_appid","CFBundleURLSchemes":["wx1"]},
                      {"CFBundleURLName":"fr_weibo_appid","CFBundleURLSchemes":["wb2"]}])",
                  [](FRSApp app) { return app == FRSApp::Weibo; }),
            (Ids{{"16", "一键分享"}, {"23", "wb2"}}))
      << "WeChat configured but not installed";
}

TEST(FRSGlobalsTest, CutsCountUTF16UnitsAndKeepPairsWhole) {
  const std::string a140(140, 'a'), a141(141, 'a');
  EXPECT_EQ(hv::FRSWeChatDescription(a140), a140);
  // A text over the limit is cut below it: 140 units pass whole, but 141 become 139. The Weibo
  // description does the same around 130, where 131 become 129.
  EXPECT_EQ(hv::FRSWeChatDescription(a141), std::string(139, 'a'));
  EXPECT_EQ(hv::FRSWeiboDescription(std::string(130, 'a')).size(), 130u);
  EXPECT_EQ(hv::FRSWeiboDescription(std::string(131, 'a')).size(), 129u);
  const std::string face = "\xF0\x9F\x98\x80";  // two units
  EXPECT_EQ(hv::FRSLength("字" + face), 3u);
  // 字 is unit 1 and the face units 2 and 3, so a cut at 2 would split the pair and leaves the face
  // out; a cut at 3 keeps it.
  EXPECT_EQ(hv::FRSPrefix("字" + face + "b", 2), "字") << "half a pair is left out";
  EXPECT_EQ(hv::FRSPrefix("字" + face + "b", 3), "字" + face);
}

TEST(FRSGlobalsTest, WeiboTextStaysBelow126Units) {
  const std::string title = "标题", url = "http://s/t/1";
  struct Row {
    std::string title, description, url, text;
  };
  const std::string d110(110, 'd');
  // A blank title leaves empty brackets, and an empty url still leaves the space before it. In the
  // third row 4 + 107 + 1 + 12 = 124 units, so nothing is cut. A url of 200 units is sent alone,
  // cut to 125. In the last row the description loses its inner spaces and keeps 125 - 2 - 12 =
  // 111 units, with the url whole after the dots.
  const std::vector<Row> rows{
      {title, "正文", url, "【标题】正文 http://s/t/1"},
      {"  ", "正文", "", "【】正文 "},
      {title, std::string(125 - 4 - 1 - 12 - 1, 'x'), url, "【标题】" + std::string(107, 'x') + " " + url},
      {title, "d", std::string(200, 'u'), std::string(125, 'u')},
      {std::string(130, 't'), "d", url, "【" + std::string(113, 't') + "】..." + url},
      {title, "a b " + d110, url, "【标题】" + ("ab" + d110).substr(0, 125 - 2 - 12) + " ..." + url},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(hv::FRSWeiboText(row.title, row.description, row.url), row.text) << row.description;
  }
}

TEST(FRSGlobalsTest, TheComposersEditRule) {
  using Kind = hv::FRSInputEdit::Kind;
  struct Row {
    std::size_t length, replaced, typed;
    Kind kind;
    std::size_t count, insert;
  };
  // The limit is 140 units after the replaced ones are gone. With 130 held, 5 replaced and 20
  // typed, 125 remain, so 15 fit and the edit is partial. At 140 with nothing replaced there is no
  // room, and the edit is refused.
  const std::vector<Row> rows{
      {10, 0, 5, Kind::Allowed, 15, 5},      {140, 3, 0, Kind::Allowed, 137, 0}, {140, 2, 2, Kind::Allowed, 140, 2},
      {139, 0, 2, Kind::Partial, 140, 1},    {140, 0, 5, Kind::Refused, 140, 0}, {130, 5, 20, Kind::Partial, 140, 15},
      {138, 0, 1, Kind::Allowed, 139, 1},
  };
  for (const auto& row : rows) {
    const auto edit = hv::FRSInputEditRule(row.length, row.replaced, row.typed);
    SCOPED_TRACE(std::to_string(row.length) + " " + std::to_string(row.replaced) + " " + std::to_string(row.typed));
    EXPECT_EQ(edit.kind, row.kind);
    EXPECT_EQ(edit.count, row.count);
    // A refused edit inserts nothing, so its insertUnits are not compared.
    if (row.kind != Kind::Refused) {
      EXPECT_EQ(edit.insertUnits, row.insert);
    }
  }
}

TEST(FRSGlobalsTest, MessagesForEachApp) {
  using Kind = hv::HVSocialLibraries::Message::Kind;
  hv::FRShareItem web;
  web.msgType = hv::FRShareItem::WebPage;
  web.title = "";
  web.decripContent = std::string(141, 'c');
  web.url = "http://s/t/1";
  const auto qq = hv::FRSPlatformSender::qqMessage(web, true);
  // Stops here when no message was built, since the lines below dereference it.
  ASSERT_TRUE(qq);
  EXPECT_EQ(qq->title, std::string(139, 'c')) << "an empty title takes the cut description";
  // The description has moved into the title and is not sent twice.
  EXPECT_EQ(qq->description, "");
  EXPECT_TRUE(qq->qzone);
  web.decripContent = "";
  // With title and description both empty, a fixed word serves as the title.
  EXPECT_EQ(hv::FRSPlatformSender::qqMessage(web, false)->title, "分享");

  hv::FRShareItem photo;
  photo.msgType = hv::FRShareItem::Image;
  photo.title = "图";
  const auto photoToQzone = hv::FRSPlatformSender::qqMessage(photo, true);
  EXPECT_EQ(photoToQzone->kind, Kind::Image);
  // Of the kinds tried here only the web page keeps the Qzone flag; the photo and the text below
  // lose it although true is passed.
  EXPECT_FALSE(photoToQzone->qzone) << "a photo from the Qzone tile goes to QQ";
  EXPECT_EQ(photoToQzone->title, "图");

  hv::FRShareItem text;
  text.msgType = hv::FRShareItem::Text;
  text.text = "你好";
  EXPECT_FALSE(hv::FRSPlatformSender::qqMessage(text, true)->qzone);
  EXPECT_EQ(hv::FRSPlatformSender::weChatMessage(text, 1)->scene, 1);
  EXPECT_EQ(hv::FRSPlatformSender::weiboMessage(text)->text, "你好");
  // 3 is none of the types used above, so the result is empty instead of a message.
  text.msgType = 3;
  EXPECT_FALSE(hv::FRSPlatformSender::weChatMessage(text, 0)) << "an unknown type sends nothing";

  EXPECT_EQ(hv::FRSPlatformSender::qqResultMessage(1), "未安装手Q");
  EXPECT_EQ(hv::FRSPlatformSender::qqResultMessage(4), "发送参数错误");
  // Success and codes without a text of their own both give an empty string.
  EXPECT_EQ(hv::FRSPlatformSender::qqResultMessage(0), "");
  EXPECT_EQ(hv::FRSPlatformSender::qqResultMessage(7), "");
}

}  // namespace
