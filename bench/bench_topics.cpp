// Topic lists and topic pages from reply bytes to models, against a bare parse of the same bytes.
#include "RatioReporter.h"

#include "api/HVTopicDetailService.h"
#include "api/HVTopicListService.h"
#include "core/HVJson.h"

#include <boost/json.hpp>

namespace {

namespace json = boost::json;

// Takes the fields by value, so callers can pass a temporary and the additions never touch an
// object of theirs. Assigning through the index operator inserts a key or overwrites it, so these
// three win over the same keys in the argument.
json::object envelope(json::object fields) {
  fields["rs"] = 1;
  fields["has_next"] = 1;
  fields["head"] = {{"errCode", ""}, {"errInfo", ""}, {"alert", 0}, {"version", "2.4.0"}};
  return fields;
}

// A board's list of 200 topics as the site sends it.
std::string topicListBytes() {
  json::array list;
  for (int i = 0; i < 200; ++i) {
    // Ids run from 1000 to 1199 without repeats. Hits, replies and the essence flag vary with the
    // index: essence is true for 0, 9, 18 and so on up to 198, 23 topics in all.
    list.push_back({{"topic_id", 1000 + i}, {"board_id", 2}, {"board_name", "茶馆"},
                    {"title", "周末一起去爬山吗？第" + std::to_string(i) + "帖"}, {"type", "normal"},
                    {"user_id", 7}, {"user_nick_name", "山里人"}, {"userAvatar", "http://127.0.0.1:8870/a/7.png"},
                    {"last_reply_date", "1765432109000"}, {"subject", "天气不错[微笑]，有没有人一起去？" + std::string(60, 'x')},
                    {"hits", i * 17}, {"replies", i * 3}, {"vote", 0}, {"hot", 0}, {"top", 0}, {"essence", i % 9 == 0},
                    {"pic_path", "http://127.0.0.1:8870/p/1.jpg"}, {"ratio", "1.5"},
                    {"imageList", json::array{"http://127.0.0.1:8870/p/1.jpg", "http://127.0.0.1:8870/p/2.jpg"}},
                    {"recommendAdd", 4}, {"isHasRecommendAdd", 0}, {"sourceWebUrl", "http://127.0.0.1:8870/t/1"},
                    {"gender", 1}, {"special", ""}});
  }
  return json::serialize(envelope({{"list", list}, {"anno_list", json::array{}}}));
}

// One text item, plus a picture item when the number divides by 3: post 6 gets two items, post 7
// only the text.
json::array postContent(int n) {
  json::array content{{{"type", 0}, {"infor", "第" + std::to_string(n) + "楼说：今天天气不错[微笑]，出去走走。"}}};
  if (n % 3 == 0) content.push_back({{"type", 1}, {"infor", "http://127.0.0.1:8870/p/s.jpg"}, {"originalInfo", "http://127.0.0.1:8870/p/o.jpg"}});
  return content;
}

// Page 1 of a topic: the main post and 49 replies.
std::string topicPageBytes() {
  const json::array panels{{{"type", "support"}, {"title", "赞"}, {"extParams", {{"recommendAdd", 3}, {"isHasRecommendAdd", 0}}}},
                           {{"type", "rate"}, {"title", "评分"}, {"action", "http://127.0.0.1:8870/rate"}}};
  json::array list;
  // Starts at 2 because the main post holds place 1, which gives 49 replies. 16 of them carry a
  // picture (3, 6 up to 48) and 10 are quotes (5, 10 up to 50).
  for (int n = 2; n <= 50; ++n) {
    list.push_back({{"reply_id", n}, {"reply_name", "回帖人"}, {"icon", "http://127.0.0.1:8870/a/2.png"}, {"userTitle", "新手上路"},
                    {"position", n}, {"reply_posts_id", 5000 + n}, {"posts_date", "1765432109000"},
                    {"reply_content", postContent(n)}, {"is_quote", n % 5 == 0 ? 1 : 0}, {"quote_user_name", "楼主"},
                    {"quote_content", "原文"}, {"location", ""}, {"managePanel", json::array{}}, {"extraPanel", panels}});
  }
  // The main post's id 5001 sits just below the replies' 5002 to 5050, so no two posts share one.
  // Passing 3 gives its content a picture as well as text.
  const json::object topic{{"title", "春天来了"}, {"type", "normal"}, {"user_id", 7}, {"user_nick_name", "楼主"},
                           {"replies", 49}, {"hits", 300}, {"is_favor", 0}, {"reply_posts_id", 5001},
                           {"content", postContent(3)}, {"extraPanel", panels}, {"managePanel", json::array{}},
                           {"rateList", {{"head", {{"field1", "用户"}, {"field2", "金币"}, {"field3", "理由"}}},
                                         {"body", json::array{{{"field1", "甲"}, {"field2", "+1"}, {"field3", "好"}}}}}}};
  // The total of 49 agrees with the topic's own reply count and the length of the list; change the
  // three together.
  return json::serialize(envelope({{"total_num", 49}, {"forumTopicUrl", "http://127.0.0.1:8870/t/1"}, {"topic", topic},
                                   {"list", list}}));
}

void BM_TopicListModel(benchmark::State& state) {
  const auto bytes = topicListBytes();
  for (auto _ : state) {
    // Parsing stays inside the timed loop because the baseline parses too, so the ratio shows what
    // building the models adds.
    const auto reply = hv::parseJson(bytes);
    // A new service each round, so no round starts with fields an earlier one left in the object.
    hv::HVTopicListService service("2", 200, "all");
    service.page = 2;  // a later page: no cache write, every topic checked against the memory
    auto model = service.parseDateWith(&*reply);
    benchmark::DoNotOptimize(model);
  }
}

void BM_TopicListBareParse(benchmark::State& state) {
  // The builder uses no clock or random input, so these bytes equal those of the model benchmark.
  const auto bytes = topicListBytes();
  for (auto _ : state) {
    auto value = json::parse(bytes);
    benchmark::DoNotOptimize(value);
  }
}

void BM_TopicPageRows(benchmark::State& state) {
  const auto bytes = topicPageBytes();
  for (auto _ : state) {
    const auto reply = hv::parseJson(bytes);
    hv::HVTopicDetailService service("2", "1", "flat", "0");
    // Matches the fixture: the main post and 49 replies make 50.
    service.pageSize = 50;
    auto model = service.parseDateWith(&*reply);
    benchmark::DoNotOptimize(model);
  }
}

void BM_TopicPageBareParse(benchmark::State& state) {
  const auto bytes = topicPageBytes();
  for (auto _ : state) {
    // The parsed value dies at the end of each round, so freeing it is part of the measured time.
    auto value = json::parse(bytes);
    benchmark::DoNotOptimize(value);
  }
}

BENCHMARK(BM_TopicListModel);
BENCHMARK(BM_TopicListBareParse);
BENCHMARK(BM_TopicPageRows);
BENCHMARK(BM_TopicPageBareParse);

}  // namespace

int main(int argc, char** argv) {
  // Pairs are matched by name: renaming a benchmark function means changing its string here as
  // well. None takes arguments, so the names carry no suffix.
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_TopicListModel", "BM_TopicListBareParse"}, {"BM_TopicPageRows", "BM_TopicPageBareParse"}});
}
