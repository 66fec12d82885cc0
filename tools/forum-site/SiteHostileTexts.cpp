/*
 * Builds one topic whose replies each carry a text that is awkward to display. seed looks the
 * topic up by title and, when it is absent, inserts it and then one reply per entry of texts(), in
 * list order.
 */
#include "SiteHostileTexts.h"

#include "SiteTopicPage.h"
#include "SiteTopics.h"

namespace forumsite {

namespace {

namespace json = boost::json;

std::string longText() {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "这是一段很长很长的回复，用来看看换行和高度是否正确[微笑]";
  return text;
}

}  // namespace

// The entry with the NUL needs its s suffix: a plain literal would end at that character when
// converted to std::string.
std::vector<std::string> SiteHostileTexts::texts() {
  using namespace std::string_literals;
  return {
      "会动的远程表情[ferrun_phiz=/forum-site/phiz/laugh.gif]来了",
      "远程图片当表情[ferrun_phiz=/forum-site/photo/1_ferrunSmallPreview.png]",
      "不存在的表情[没有这个词]照样显示",
      "比较：1 < 2，3 > 2，<b>不是标签</b>",
      "转义：&lt;font color='red'&gt; 和 &amp;",
      "<font size='99999999999' color='red'>大字</font><img src='/etc/passwd' width='99999'>",
      "坏地址[ferrun_phiz=file:///etc/passwd][ferrun_phiz=javascript:alert(1)]完",
      "半个括号[微笑 和 [[微笑]] 和 结尾一个[",
      "空字符\0在中间"s,
      longText(),
  };
}

std::int64_t SiteHostileTexts::seed(ForumSite& site) {
  // An id of 0 means the topic does not exist yet; otherwise nothing is inserted again.
  if (const auto id = SiteTopicPage::topicIdOf(site, kTopicTitle); id != 0) return id;
  const auto now = SiteTopics::nowMs();
  NewTopic topic;
  topic.boardId = kBoard;
  topic.uid = 2;
  topic.userName = "小明";
  topic.title = kTopicTitle;
  topic.content = {json::object{{"type", 0}, {"infor", "下面每一楼一段难缠的文字。"}}};
  // Older than every demo topic, so it comes last in its board.
  const auto start = now - 400LL * 24 * 3600 * 1000;
  const auto id = SiteTopics::insertTopic(site.db(), topic, start);
  std::int64_t at = start;
  for (const auto& text : texts()) {
    NewReply reply;
    reply.topicId = id;
    reply.uid = 3;
    reply.userName = "小红";
    reply.content = {json::object{{"type", 0}, {"infor", text}}};
    // Each reply is one minute later than the one before, the first at start + 60000, so time
    // order equals list order.
    SiteTopics::insertReply(site.db(), reply, at += 60000);
  }
  return id;
}

}  // namespace forumsite
