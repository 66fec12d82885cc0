// The topic page's rows, headless at scale 2, each against a bare baseline in the same run:
// - a reply of 50 posts turned into rows, against a bare parse of the same bytes;
// - a reply of 10 posts to its first frame (rows, the heights of the rows in view, the visible cells drawn), as the
//   page shows it, against a bare parse
//   plus QPainter drawing the same visible texts;
// - a frame of a scrolled topic of 500 replies with pictures in memory, against the same with 50 replies and
//   against the platform's plain table of the same heights.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <boost/json.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "api/HVTopicDetailService.h"
#include "core/HVHttpTransport.h"
#include "platform/ImageCache.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"
#include "topic/HVTopicContentViewController.h"
#include "topic/HVTopicRowCells.h"

namespace {

namespace json = boost::json;
constexpr double kW = 320, kH = 568;

std::string picture(int i) { return "http://127.0.0.1:9/pic/" + std::to_string(i) + ".png"; }

json::object text(const std::string& infor) { return {{"type", 0}, {"infor", infor}}; }

// One page of a topic: the main post and `replies` replies; a picture every fifth, a quote every fourth.
std::string reply(int replies) {
  json::array list;
  for (int i = 0; i < replies; ++i) {
    json::array content{text("第 " + std::to_string(i) + " 楼：周末一起出来玩吧[微笑]，天气不错，路线已经定好了。")};
    if (i % 5 == 0) content.push_back({{"type", 1}, {"infor", picture(i)}, {"originalInfo", picture(i)}});
    list.push_back({{"reply_id", 3 + i % 7},
                    {"reply_name", "小红"},
                    {"icon", ""},
                    {"userTitle", "会员"},
                    {"position", i + 2},
                    {"reply_posts_id", 100 + i},
                    {"posts_date", "1700000000000"},
                    {"location", i % 3 == 0 ? "北京市海淀区" : ""},
                    {"is_quote", i % 4 == 3 ? 1 : 0},
                    {"quote_user_name", "小明"},
                    {"quote_content", "上面说得对，我也想去"},
                    {"reply_content", std::move(content)}});
  }
  json::object topic{
      {"topic_id", 1},
      {"title", "周末骑行：路线和报名"},
      {"type", "normal"},
      {"user_id", 2},
      {"user_nick_name", "小明"},
      {"replies", replies},
      {"hits", 1234},
      {"create_date", "1700000000000"},
      {"content", json::array{text("这周末去骑车，大家来报名。"),
                              {{"type", 1}, {"infor", picture(1000)}, {"originalInfo", picture(1000)}}}}};
  return json::serialize(json::object{{"rs", 1},
                                      {"has_next", 0},
                                      {"total_num", replies + 1},
                                      {"forumName", "骑行"},
                                      {"topic", std::move(topic)},
                                      {"list", std::move(list)}});
}

// Pictures already decoded, as once a page has been seen.
void picturesInMemory(int replies) {
  QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::darkCyan);
  const ui::Image shown(image, 2);
  for (int i = 0; i < replies; i += 5) ui::ImageCache::shared().storeImage(shown, picture(i));
  ui::ImageCache::shared().storeImage(shown, picture(1000));
}

// As the page reads a reply: the transport's parse, value-count guard included, into one arena for the
// reply, then the rows.
std::vector<hv::HVTopicRow> rowsOf(const hv::HVHttpTransport::Reply& bytes) {
  hv::HVTopicDetailService service(std::nullopt, "1", "flat", "0");
  service.screenWidth = kW;
  static const auto limits = hv::HVReplyLimits::forRequestCode(52);
  json::monotonic_resource arena;
  const json::value parsed(hv::HVHttpTransport::replyMap(bytes, limits, &arena));
  return std::move(service.parseDateWith(&parsed)->cellListArr);
}

// Heights as the page asks them: when the table asks, and remembered.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  Rows(std::vector<hv::HVTopicRow> rows, bool plain) : rows_(std::move(rows)), heights_(rows_.size()), plain_(plain) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(rows_.size()); }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
    auto& height = heights_[static_cast<std::size_t>(path.row)];
    if (!height) height = hv::HVTopicContentViewController::heightOfRow(&rows_[static_cast<std::size_t>(path.row)], std::nullopt);
    return height;
  }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    const auto& row = rows_[static_cast<std::size_t>(path.row)];
    if (!plain_) return hv::topicRowCell(&table, row, {"flat", std::nullopt, {}});
    auto* cell = table.dequeueReusableCellWithIdentifier("plain");
    if (!cell) cell = new ui::TableViewCell("plain");
    cell->textLabel()->setText("第 " + std::to_string(path.row) + " 行");
    return cell;
  }

 private:
  std::vector<hv::HVTopicRow> rows_;
  std::vector<std::optional<double>> heights_;
  bool plain_;
};

void setUp() {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, kW, kH});
}

QImage frameImage() {
  QImage frame(static_cast<int>(kW * 2), static_cast<int>(kH * 2), QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

void BM_ReplyToRows(benchmark::State& state) {
  setUp();
  const hv::HVHttpTransport::Reply bytes = reply(50);
  for (auto _ : state) benchmark::DoNotOptimize(rowsOf(bytes));
}
BENCHMARK(BM_ReplyToRows)->Unit(benchmark::kMicrosecond);

void BM_BareParse(benchmark::State& state) {
  const std::string bytes = reply(50);
  for (auto _ : state) benchmark::DoNotOptimize(json::parse(bytes));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMicrosecond);

void BM_ReplyToFirstFrame(benchmark::State& state) {
  setUp();
  const hv::HVHttpTransport::Reply bytes = reply(10);
  picturesInMemory(10);
  QImage frame = frameImage();
  for (auto _ : state) {
    Rows source(rowsOf(bytes), false);
    ui::TableView table(ui::Rect{0, 0, kW, kH});
    table.setEstimatedRowHeight(hv::HVTopicContentViewController::kEstimatedRowHeight);
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.reloadData();
    table.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_ReplyToFirstFrame)->Unit(benchmark::kMicrosecond);

// A parse, then each post's first text drawn where a row would be until the screen is full.
void BM_BareFirstFrame(benchmark::State& state) {
  setUp();
  const std::string bytes = reply(10);
  QImage frame = frameImage();
  const QFont font("Sans", 16);
  for (auto _ : state) {
    const json::value parsed = json::parse(bytes);
    QPainter painter(&frame);
    painter.setFont(font);
    double y = 0;
    for (const auto& post : parsed.at("list").as_array()) {
      if (y > kH) break;
      const auto& first = post.at("reply_content").as_array().front().at("infor").as_string();
      const QRectF box(42, y + 38, kW - 61, 80);
      painter.drawText(box, Qt::TextWordWrap, QString::fromUtf8(first.data(), static_cast<int>(first.size())));
      y += 38 + 80 + 40;
    }
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_BareFirstFrame)->Unit(benchmark::kMicrosecond);

// Arguments: replies, plain (1: the platform's plain table with the same heights).
void BM_TopicScrollFrame(benchmark::State& state) {
  setUp();
  const int replies = static_cast<int>(state.range(0));
  picturesInMemory(replies);
  Rows source(rowsOf(reply(replies)), state.range(1) == 1);
  ui::TableView table(ui::Rect{0, 0, kW, kH});
  table.setDataSource(&source);
  table.setDelegate(&source);
  table.reloadData();
  QImage frame = frameImage();
  // The same stretch for every size, so only the number of rows differs.
  const double span = 3000;
  double y = 0;
  for (auto _ : state) {
    y += 13;
    if (y > span) y = 0;
    table.setContentOffset({0, y});
    table.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_TopicScrollFrame)
    ->ArgsProduct({{50, 500}, {0, 1}})
    ->ArgNames({"replies", "plain"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(
      argc, argv,
      {{"BM_ReplyToRows", "BM_BareParse"},
       {"BM_ReplyToFirstFrame", "BM_BareFirstFrame"},
       {"BM_TopicScrollFrame/replies:500/plain:0", "BM_TopicScrollFrame/replies:50/plain:0"},
       {"BM_TopicScrollFrame/replies:500/plain:0", "BM_TopicScrollFrame/replies:500/plain:1"}});
}
