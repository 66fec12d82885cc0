// Every kind of topic page row, with hostile text, at two screen widths: the height asked before a cell exists
// is the height its cell lays out, and nothing it draws is cut or falls outside the row.
#include <gtest/gtest.h>

#include <cmath>

#include "SiteTopicPage.h"
#include "SiteTopics.h"
#include "api/HVTopicDetailService.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "support/ShownWhole.h"
#include "support/TopicRows.h"
#include "topic/HVTopicCellSupport.h"
#include "topic/TopicCellsTest.h"
#include "widgets/ZLAttributedLabel.h"
#include "widgets/ZLAttributedLabelEx.h"

namespace {

using forumsite::SiteTopics;

const std::string kLongWord(600, 'W');
const std::string kEmoji = "😀🎉👍🏽👨‍👩‍👧‍👦[微笑][不存在]🇨🇳";
const std::string kRtl = "مرحبا بالعالم שלום עולם mixed عربي 123";
const std::string kHugeNumber = "99999999999999999999999999999999999999";

boost::json::object text(const std::string& infor) { return {{"type", 0}, {"infor", infor}}; }

class HVTopicCellLayoutTest : public hvtest::TopicCellsTest {
 protected:
  // A topic whose every text is hostile, a reply quoting it, and a poll of hostile options.
  std::vector<std::int64_t> hostileTopics() {
    forumsite::NewTopic topic;
    topic.boardId = 2;
    topic.uid = 2;
    topic.userName = kLongWord;
    topic.title = kEmoji + kRtl + kLongWord;
    topic.location = kLongWord;
    topic.content = {text(kLongWord),
                     text(""),
                     text(kEmoji + kEmoji + kEmoji),
                     text(kRtl),
                     text(kHugeNumber),
                     text("\n\n \n"),
                     {{"type", 4}, {"infor", kLongWord}, {"url", "javascript:alert(1)"}},
                     {{"type", 4}, {"infor", ""}, {"url", ""}},
                     {{"type", 1}, {"infor", "/forum-site/pic/missing-404.png"}, {"originalInfo", "x"}},
                     {{"type", 2}, {"infor", "ftp://video"}},
                     {{"type", 3}, {"infor", "/etc/passwd"}},
                     {{"type", 99}, {"infor", kRtl}}};
    const auto id = SiteTopics::insertTopic(site().db(), topic, SiteTopics::nowMs());
    const auto main = site().db().query("SELECT id FROM posts WHERE topic_id = ? AND is_main = 1", {id});
    forumsite::NewReply reply{
        id, 3, main.front().at("id").as_int64(), kEmoji + kLongWord, kRtl + kLongWord, {text(kLongWord), text(kEmoji)}};
    SiteTopics::insertReply(site().db(), reply, SiteTopics::nowMs());
    forumsite::NewReply empty{id, 3, 0, "", "", {text("")}};
    SiteTopics::insertReply(site().db(), empty, SiteTopics::nowMs());

    forumsite::NewTopic poll;
    poll.boardId = 2;
    poll.uid = 2;
    poll.userName = "投票人";
    poll.title = "";
    poll.type = "vote";
    poll.pollType = 99999999999;
    poll.pollItems = {kLongWord, "", kEmoji, kRtl};
    poll.content = {text(kHugeNumber)};
    return {id, SiteTopics::insertTopic(site().db(), poll, SiteTopics::nowMs())};
  }

  std::vector<hv::HVTopicRow> everyKind(const std::vector<std::int64_t>& hostile) {
    std::vector<hv::HVTopicRow> rows;
    const auto add = [&rows](const std::vector<hv::HVTopicRow>& more) {
      rows.insert(rows.end(), more.begin(), more.end());
    };
    for (const auto id : hostile) add(pageRows(id));
    for (const char* title : {forumsite::SiteTopicPage::kPictureTopic, forumsite::SiteTopicPage::kActivityTopic,
                              forumsite::SiteTopicPage::kVoiceTopic}) {
      add(pageRows(topicIdOf(title)));
    }
    add(hv::HVTopicDetailService::addTempDataWithContent(kLongWord + kEmoji, {}, std::nullopt,
                                                         ui::Screen::main().bounds().width()));
    add(hv::HVTopicDetailService::addTempDataWithContent("", {}, "/tmp/clip.mp3", ui::Screen::main().bounds().width()));
    return rows;
  }
};

TEST_F(HVTopicCellLayoutTest, AskedHeightIsTheLaidOutHeightForEveryKindAtTwoWidths) {
  const auto hostile = hostileTopics();
  for (const double W : {320.0, 414.0}) {
    setScreenWidth(W);
    const auto rows = everyKind(hostile);
    std::set<std::string> kinds;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string kind = hvtest::rowKind(rows[i]);
      kinds.insert(kind);
      SCOPED_TRACE(testing::Message() << "W " << W << " row " << i << " " << kind);
      const double asked = rowHeight(rows[i]);
      auto* cell = showRow(rows[i]);
      EXPECT_DOUBLE_EQ(cell->h(), asked);
      hvtest::expectCellLaidOut(cell, asked, W);
      // Asked again once the cell exists, it has not moved.
      EXPECT_DOUBLE_EQ(rowHeight(rows[i]), asked);
      if (kind == "title") {
        auto* bare = showRow(rows[i], "noTitle");
        EXPECT_DOUBLE_EQ(bare->h(), 61);
        hvtest::expectCellLaidOut(bare, 61, W);
      }
    }
    EXPECT_EQ(kinds.size(), 13u) << testing::PrintToString(std::vector<std::string>(kinds.begin(), kinds.end()));
  }
}

// Each text shows whole where a topic page shows it: as the topic's title, as a block of its text and as a reply's,
// each on the lines its row measured.
TEST_F(HVTopicCellLayoutTest, EveryTextShowsWholeAsATitleAndAsAPostsText) {
  const double W = ui::Screen::main().bounds().width();
  std::optional<ui::Font> blockFont;
  double blockWidth = 0;
  const auto showsWhole = [&](const std::string& shown) {
    SCOPED_TRACE(shown);
    forumsite::NewTopic topic;
    topic.boardId = 2;
    topic.uid = 2;
    topic.userName = "小明";
    topic.title = shown;
    topic.content = {text(shown)};
    const auto id = SiteTopics::insertTopic(site().db(), topic, SiteTopics::nowMs());
    SiteTopics::insertReply(site().db(), {id, 3, 0, "小红", "", {text(shown)}}, SiteTopics::nowMs());
    int blocks = 0;
    for (const auto& row : pageRows(id)) {
      if (const auto* block = std::get_if<std::shared_ptr<hv::HVContentTextInfo>>(&row)) {
        blockFont = hv::topicFont((*block)->font.pointSize);
        blockWidth = (*block)->maxW;
        ++blocks;
      }
      auto* cell = showRow(row);
      hvtest::expectCellLaidOut(cell, rowHeight(row), W);
      for (auto* label : ui::testing::findViews<hv::ZLAttributedLabel>(cell)) {
        hvtest::expectDrawnInside(label->layout(), label->bounds());
      }
      for (auto* label : ui::testing::findViews<ui::Label>(cell)) {
        if (label->text() == shown) hvtest::expectShownWhole(*label);
      }
    }
    EXPECT_EQ(blocks, 2) << "the topic's text and the reply's";
  };
  for (const auto& shown : hvtest::textsShownWhole()) showsWhole(shown);
  ASSERT_TRUE(blockFont.has_value());
  showsWhole(hvtest::lineAsWideAs(blockWidth, *blockFont));
}

// A post's text is kept as one picture up to a screen and a half; a longer one is drawn as it is, so its picture
// does not hold megabytes for what is mostly off screen.
TEST_F(HVTopicCellLayoutTest, OnlyATextOfModestHeightIsKeptAsOnePicture) {
  const ui::Font font = hv::topicFont(16);
  const auto brief = hv::layOutPostText({"周末一起出来玩吧[微笑]", font, {0, 0}, 280, 0}, ui::Color::black());
  EXPECT_TRUE(brief->view()->shouldRasterize());
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "天气不错，路线已经定好了。";
  const auto lengthy = hv::layOutPostText({longText, font, {0, 0}, 280, 0}, ui::Color::black());
  EXPECT_GT(lengthy->view()->h(), 1000);
  EXPECT_FALSE(lengthy->view()->shouldRasterize());
}

}  // namespace
