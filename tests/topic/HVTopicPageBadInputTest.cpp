/*
 * Gives the topic page replies that are malformed, wrongly typed or hostile and checks that it
 * still shows a usable list. Each case injects one reply, opens the topic, compares the row kinds
 * and the toast where the case asks for them, then measures and draws the rows from top to bottom.
 * The page is popped at the end of a case, so the next one starts with a new page.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "SiteTopicPage.h"
#include "platform/testing/Testing.h"
#include "support/TopicRows.h"
#include "topic/TopicPageTest.h"
#include "widgets/HVPullTableView.h"

namespace hvtest {
namespace {

class HVTopicPageBadInputTest : public TopicPageTest {};

// Both arguments are pasted in as raw JSON, without escaping or checks. A case can therefore put a
// value of the wrong type, such as [1,2] for the topic, into a reply that is otherwise well
// formed.
std::string page(const std::string& topic, const std::string& list = "[]") {
  return R"({"rs":1,"head":{"errCode":"","errInfo":"","alert":0},"total_num":1,"forumName":"茶馆","topic":)" + topic +
         R"(,"list":)" + list + "}";
}

TEST_F(HVTopicPageBadInputTest, BrokenRepliesAreShownOrSkippedNeverACrash) {
  const auto id = forumsite::SiteTopicPage::topicIdOf(site(), forumsite::SiteTopicPage::kPictureTopic);
  // A sound topic for the case whose replies are broken, so that only the list can cause trouble
  // there.
  const std::string good = R"({"title":"t","topic_id":1,"user_id":2,"content":[{"type":0,"infor":"正文"}]})";
  struct Case {
    std::string name, body;
    std::vector<std::string> kinds;  // empty: only that nothing breaks
    // Only true is checked; false makes no demand, so a toast in such a case doesn't fail it.
    bool toast = false;
  };
  // An item of an unknown type still takes a row: type 99 followed by type 0 gives two text rows
  // between title and bottom. Hostile or empty links keep their rows as well, and so do pictures
  // that can't be loaded.
  const std::vector<Case> cases = {
      {"not json", "<html>oops</html>", {}, true},
      {"topic of the wrong type", page("[1,2]"), {}, false},
      {"unknown content type",
       page(R"({"title":"t","content":[{"type":99,"infor":"x"},{"type":0,"infor":"y"}]})"),
       {"title", "text", "text", "bottom"},
       false},
      {"content items of the wrong type",
       page(R"({"title":"t","content":[1,"x",null,{"type":"0","infor":5}]})"),
       {},
       false},
      {"replies of the wrong type",
       page(good, R"([1,"x",null,{"reply_content":"no"},{"position":"x","reply_content":[]}])"),
       {},
       false},
      {"poll of the wrong type", page(R"({"title":"t","type":"vote","poll_info":"abc","content":[]})"), {}, false},
      {"poll items of the wrong type",
       page(R"({"title":"t","type":"vote","poll_info":{"type":"x","voters":"many","poll_item_list":[1,{"name":2}]}})"),
       {},
       false},
      {"hostile links",
       page(R"J({"title":"t","content":[{"type":4,"infor":"点我","url":"javascript:alert(1)"},)J"
            R"J({"type":4,"infor":"","url":""},{"type":4,"infor":"\u0000\u202e","url":"file:///etc/passwd"}]})J"),
       {"title", "link", "link", "link", "bottom"},
       false},
      {"pictures that are missing or not pictures",
       page(
           R"({"title":"t","content":[{"type":1,"infor":"/forum-site/nothing.png"},{"type":1,"infor":"/ferrun/app/web/index.php?r=forum/postlist"}]})"),
       {"title", "image", "image", "bottom"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sink for each case, or an earlier toast would satisfy a later case.
    alerts_ = std::make_unique<ui::testing::AlertSink>();
    site().inject("URL_SUFFIX_TOPIC_AND_REPLY", {.body = c.body, .times = 1});
    auto* shown = openTopic(id);
    ASSERT_TRUE(shown);
    if (!c.kinds.empty()) {
      EXPECT_EQ(rowKinds(shown->rows()), c.kinds);
    }
    if (c.toast) {
      EXPECT_FALSE(alerts_->toasts().empty());
    }
    auto* table = shown->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), static_cast<int>(shown->rows().size()));
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
      // A height that is NaN, infinite or negative would spoil the positions of the rows after it.
      const double height = table->rectForRowAtIndexPath({0, row}).height();
      EXPECT_TRUE(std::isfinite(height) && height >= 0) << row;
    }
    // Every row drawn once, pictures and all.
    for (double y = 0; y < table->contentSize().height; y += 400) {
      // A list 1000 high is drawn at offsets 0, 400 and 800. The content height is read again at
      // each step, so a list that grows while pictures load is still followed to its end.
      table->setContentOffset({0, y});
      QImage frame(750, 1136, QImage::Format_ARGB32_Premultiplied);
      table->render(&frame);
      settle();
    }
    nav_->popViewControllerAnimated(false);
    ui::testing::pumpEvents();
  }
}

}  // namespace
}  // namespace hvtest
