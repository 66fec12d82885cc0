// Replies built to cost the client time: each must be handled in time linear in its size. A
// hostile reply is timed against a harmless one of the same size in the same run, so a
// loaded machine slows both; quadratic walks took hundreds of times longer.
#include "api/HVPortalsListService.h"
#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "core/HVGlobal.h"
#include "support/SiteTest.h"
#include "support/TopicRows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the work once on the steady clock, which does not jump when the system time is adjusted.
template <class Work>
Clock::duration timed(Work&& work) {
  const auto start = Clock::now();
  work();
  return Clock::now() - start;
}

// The hostile run may take four times the harmless one plus half a second. The fixed part absorbs
// noise when the harmless run lasts just milliseconds: 0.1 s harmless allows anything under 0.9 s.
// It is an EXPECT, so the checks after it still run when the limit is missed.
void expectLinear(Clock::duration hostile, Clock::duration harmless) {
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  EXPECT_LT(hostile, 4 * harmless + 500ms)
      << "hostile " << seconds(hostile) << " s, harmless " << seconds(harmless) << " s";
  std::printf("hostile %.3f s, harmless %.3f s\n", seconds(hostile), seconds(harmless));
}

// "[" item "," item … "]" with `count` items numbered from `first`.
template <class Item>
std::string arrayText(int first, int count, Item item) {
  // The separator goes before every item but the first, so no trailing comma appears, and a count
  // of 0 gives "[]".
  std::string text = "[";
  for (int n = first; n < first + count; ++n) {
    if (n != first) text += ',';
    text += item(n);
  }
  return text + "]";
}

// ",{},{}…" of at most `bytes` bytes.
std::string emptyMaps(std::size_t bytes) {
  // Doubling builds many megabytes in few steps and keeps the length a multiple of 3, so the cut
  // below always ends after a whole ",{}". For 10 bytes the text grows 3, 6, 12 and is cut to 9.
  std::string text = ",{}";
  while (text.size() < bytes) text += text;
  text.resize(bytes / 3 * 3);
  return text;
}

class HVHostileReplyTest : public hvtest::SiteTest {};

TEST_F(HVHostileReplyTest, TopicPageOfEightyThousandLikeItems) {
  std::shared_ptr<hv::HVTopicContentModel> page;
  // 40,000 on the main post and 40,000 on a reply: 1.5 MB, within the reply limits.
  const auto load = [&](const char* type) {
    // The two runs differ in the type word alone, so their replies are nearly the same size and
    // any large gap in time comes from how the items are handled.
    const std::string panels = arrayText(0, 40'000, [type](int) { return R"({"type":")" + std::string(type) + "\"}"; });
    site().inject("URL_SUFFIX_TOPIC_AND_REPLY",
                  {.body = R"({"rs":1,"page":1,"has_next":0,"topic":{"title":"t","extraPanel":)" + panels +
                           R"(},"list":[{"reply_id":1,"position":2,"reply_content":[],"extraPanel":)" + panels + "}]}",
                   .times = 1});
    return timed([&] { page = hv::HVTopicDetailService("1", "1", std::nullopt, "0").refreshGetTopicDetail(); });
  };
  // Both runs write to the same page variable. The hostile one must come last, because the checks
  // below look at its result.
  const auto harmless = load("share");
  const auto hostile = load("support");
  expectLinear(hostile, harmless);
  ASSERT_TRUE(page->rs);
  const auto bottom = hvtest::rowAs<hv::HVMainTopicBottomModel>(page->cellListArr, 1);
  ASSERT_TRUE(bottom);
  // This row holds the items of the main post; the 40,000 on the reply are not mixed in.
  EXPECT_EQ(bottom->extraPanel.size(), 40'000u);
  EXPECT_TRUE(page->hasSupport);
}

TEST_F(HVHostileReplyTest, LikeItemsComeFirstLastOneFirst) {
  site().inject("URL_SUFFIX_TOPIC_AND_REPLY",
                {.body = R"({"rs":1,"topic":{"title":"t","extraPanel":[{"type":"share","title":"a"},
                   {"type":"support","title":"b"},{"type":"rate","title":"c","action":"x"},
                   {"type":"support","title":"d"}]},"list":[]})"});
  const auto page = hv::HVTopicDetailService("1", "1", std::nullopt, "0").refreshGetTopicDetail();
  const auto bottom = hvtest::rowAs<hv::HVMainTopicBottomModel>(page->cellListArr, 1);
  ASSERT_TRUE(bottom);
  std::string titles;
  for (const auto& panel : bottom->extraPanel) titles += panel.title.value_or("?");
  // The order is as if each support item were put in front when met: a, ba, bac, dbac. The
  // remaining items keep the order they were sent in.
  EXPECT_EQ(titles, "dbac");
}

// The first page has topics 1 to 40,000 and the second 20,001 to 60,000, so 20,000 rows repeat.
// Comparing each new row with every old one would take 1.6 billion steps, which the time limit is
// there to catch.
TEST_F(HVHostileReplyTest, TopicListPagesOfFortyThousandRows) {
  const auto page = [](int first, int hasNext) {
    return R"({"rs":1,"has_next":)" + std::to_string(hasNext) + R"(,"list":)" +
           arrayText(first, 40'000, [](int n) { return R"({"topic_id":)" + std::to_string(n) + "}"; }) + "}";
  };
  // Both pages are asked of the same service object, since repeated rows can be dropped only by
  // something that knows what page 1 held.
  hv::HVTopicListService service("2", 20);
  site().inject("URL_SUFFIX_TOPICLIST", {.body = page(1, 1), .times = 1});
  std::shared_ptr<hv::HVTopicListModel> first, second;
  const auto harmless = timed([&] { first = service.getTopicListModelWithPage(1, false); });
  ASSERT_EQ(first->topicList.size(), 40'000u);
  site().inject("URL_SUFFIX_TOPICLIST", {.body = page(20'001, 0), .times = 1});
  expectLinear(timed([&] { second = service.getTopicListModel(); }), harmless);
  EXPECT_EQ(second->topicList.size(), 20'000u) << "the half seen on page 1 is dropped";
}

// The same overlap as for topic lists, with rows that carry a source type and a source id: 1 to
// 40,000, then 20,001 to 60,000, which leaves 20,000 new ones.
TEST_F(HVHostileReplyTest, PortalPagesOfFortyThousandRows) {
  const auto page = [](int first) {
    return R"({"rs":1,"list":)" +
           arrayText(first, 40'000,
                     [](int n) { return R"({"source_type":"topic","source_id":)" + std::to_string(n) + "}"; }) +
           "}";
  };
  hv::HVPortalsListService portal("1");
  site().inject("URL_SUFFIX_HOLVAN_PORTALS_LIST", {.body = page(1), .times = 1});
  std::shared_ptr<hv::HVPortalsListModel> first, second;
  const auto harmless = timed([&] { first = portal.getPortalsListModelWithPage(1, false); });
  ASSERT_EQ(first->contentArr.size(), 40'000u);
  site().inject("URL_SUFFIX_HOLVAN_PORTALS_LIST", {.body = page(20'001), .times = 1});
  expectLinear(timed([&] { second = portal.getPortalsListModel(); }), harmless);
  EXPECT_EQ(second->contentArr.size(), 20'000u);
}

TEST_F(HVHostileReplyTest, GzipBombOnATopicListIsANetworkFailure) {
  // Unpacked, the body is just under 64 MiB: the 32 bytes held back cover the 20 bytes of JSON
  // around the filler. It is well formed and has rs 1, so its content gives no reason for failing;
  // packed, such repeated text is tiny.
  site().inject("URL_SUFFIX_TOPICLIST",
                {.body = R"({"rs":1,"list":[{})" + emptyMaps((64u << 20) - 32) + "]}", .gzip = true, .times = 1});
  hv::HVTopicListService service("2", 20);
  const auto model = service.getTopicListModelWithPage(1, false);
  EXPECT_FALSE(model->rs);
  EXPECT_EQ(model->errorInfo, "网络不给力，请稍后再试");
  EXPECT_TRUE(model->topicList.empty());
}

TEST_F(HVHostileReplyTest, PictureAddressOfAMillionBytes) {
  std::string address, plain;
  for (int n = 0; n < 180'000; ++n) address += "xgsize";
  // The harmless text holds nothing to replace and is already as long as the expected result,
  // 180,000 times 18, or 3,240,000 bytes.
  for (int n = 0; n < 180'000; ++n) plain += "ferrunSmallPreview";
  std::string small;
  const auto harmless = timed([&] { small = hv::HVxgsizeReplacingBySmall(plain); });
  expectLinear(timed([&] { small = hv::HVxgsizeReplacingBySmall(address); }), harmless);
  EXPECT_EQ(small.size(), 180'000u * std::string("ferrunSmallPreview").size());
  // Markers that touch each other are replaced one by one, and the text around them stays as it
  // was.
  EXPECT_EQ(hv::HVxgsizeReplacingByBig(std::string("a/xgsize/xgsizexgsize.jpg")),
            "a/ferrunBigPreview/ferrunBigPreviewferrunBigPreview.jpg");
}

}  // namespace
