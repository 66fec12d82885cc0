// A topic search over 10,000 matching topics, headless at scale 2, against a bare baseline in the same run:
// - the search key to the first frame with the rows drawn: the request on the shared queue, the site's answer,
//   the rows made and laid out, the component drawn;
// - the fetch alone, through the client's request layer on this thread (the network's share of the above);
// - bare: a Boost.JSON parse of the same reply's bytes plus QPainter drawing the same seven rows.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "api/HVSearchListService.h"
#include "framework/HVComponentViewBaseModel.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "web/search/HVSearchTopicListComponentView.h"

namespace {

constexpr int kTopics = 10'000;
constexpr const char* kKeyword = "夜景";
constexpr double kRowHeight = 79;

// Runs the event loop until the shared queue has no operations left, for at most 30 seconds.
bool idle() {
  return ui::testing::pumpUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; },
                                std::chrono::seconds(30));
}

// Every title starts with the keyword, so each seeded topic can match the search. The counts cycle
// to vary the rows: topic 905 gets 15 and 25. The LL suffix makes the product 64-bit, which
// matters once kTopics passes about 35,000.
void seedTopics(forumsite::ForumSite& site) {
  site.db().transaction([](forumsite::SiteDb& t) {
    for (int i = 0; i < kTopics; ++i) {
      t.run("INSERT INTO search_topics VALUES (?, 3, ?, '城市的灯光，三脚架加长曝光', 4, '阿强', ?, ?, ?, 0, 0, '')",
            {std::int64_t{100'000 + i}, std::string(kKeyword) + "练习第" + std::to_string(i) + "张",
             std::int64_t{10 + i % 900}, std::int64_t{i % 40}, std::to_string(1'700'001'000'000 + i * 60'000LL)});
    }
  });
}

// The application and the screen bounds are set before the site is made. Both statics are
// initialised once, because the library may call a benchmark function several times while it
// settles the iteration count, and the topics must not be inserted again. Each benchmark calls
// this before its loop, which keeps the seeding out of the measured time.
hvbench::LocalSite& local() {
  static hvbench::LocalSite site = [] {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    return hvbench::LocalSite("web-search");
  }();
  static const bool seeded = (seedTopics(site.site()), true);
  (void)seeded;
  return site;
}

// At ratio 2 the 640 by 1008 pixels are 320 by 504 points, the size openSearch gives the
// component, so both sides draw in points.
QImage frameImage() {
  QImage frame(640, 1008, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

// Returns a component with the keyword typed and its first layout done, but no search started; the
// caller owns it.
std::unique_ptr<hv::HVSearchTopicListComponentView> openSearch() {
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "search";
  element->model->style = "flat";
  auto search = std::make_unique<hv::HVSearchTopicListComponentView>(ui::Rect{0, 0, 320, 504});
  search->setComponetElement(element);
  search->textfield()->setText(kKeyword);
  search->layoutIfNeeded();
  return search;
}

void BM_SearchToFirstFrame(benchmark::State& state) {
  local();
  QImage frame = frameImage();
  for (auto _ : state) {
    state.PauseTiming();
    auto search = openSearch();
    state.ResumeTiming();
    // The clock covers the search from here. The rows arrive while pumpUntil runs the event loop,
    // so a plain blocking wait on this thread could not replace it.
    search->searchAction();
    if (!ui::testing::pumpUntil([&] { return !search->tableDataArr().empty(); }, std::chrono::seconds(30))) {
      state.SkipWithError("no rows came");
      break;
    }
    search->layoutIfNeeded();
    search->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    idle();  // the banner's own requests are not what is timed
    // The component goes and its leftover events are delivered while the clock is stopped, so they
    // do not count towards the next search.
    search.reset();
    ui::testing::pumpEvents();
    state.ResumeTiming();
  }
}
// Wall time is needed because the request runs on the shared queue while this thread waits.
// UseRealTime also adds "/real_time" to the name, which main must repeat.
BENCHMARK(BM_SearchToFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SearchFetch(benchmark::State& state) {
  local();
  for (auto _ : state) {
    hv::HVSearchListService service;
    const auto model = service.getSearchListModelWithKeyWord(kKeyword, 1);
    if (!model || !model->searchList || model->searchList->empty()) {
      state.SkipWithError("no rows came");
      break;
    }
  }
}
BENCHMARK(BM_SearchFetch)->Unit(benchmark::kMicrosecond)->UseRealTime();

struct BareRow {
  std::string title, nick, figures;
};

// Picks the drawn texts out of phpResult.list. The reply must be an object, or as_object throws; a
// missing or misshapen list gives no rows, and entries that are not objects are skipped.
std::vector<BareRow> readRows(const boost::json::value& reply) {
  std::vector<BareRow> rows;
  const auto textAt = [](const boost::json::object& from, const char* key) {
    const auto* value = from.if_contains(key);
    if (!value) return std::string();
    // Numbers are turned into text by serializing them, so hits 15 and replies 25 end up as "15 /
    // 25".
    return value->is_string() ? std::string(value->get_string()) : boost::json::serialize(*value);
  };
  const auto* result = reply.as_object().if_contains("phpResult");
  const auto* list = result && result->is_object() ? result->as_object().if_contains("list") : nullptr;
  if (!list || !list->is_array()) return rows;
  for (const auto& entry : list->get_array()) {
    if (!entry.is_object()) continue;
    const auto& row = entry.as_object();
    rows.push_back({textAt(row, "title"), textAt(row, "user_nick_name"),
                    textAt(row, "hits") + " / " + textAt(row, "replies")});
  }
  return rows;
}

// The search field's strip and the rows that fit the list: title, author and figures each.
void drawRows(QImage& frame, const std::vector<BareRow>& rows) {
  frame.fill(Qt::white);
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(QRectF(0, 0, 320, 50), QColor(235, 235, 235));
  painter.fillRect(QRectF(13, 8, 247, 34), Qt::white);
  const QFont titleFont(QString(), 16);
  const QFont smallFont(QString(), 12);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const double y = 50 + static_cast<double>(i) * kRowHeight;
    // Rows start at 50, 129 and so on to 445 for the sixth, whose lower part the image edge cuts
    // off. The seventh would start at 524, so the loop ends there however many rows were parsed.
    if (y > 504) break;
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.setFont(titleFont);
    painter.drawText(QRectF(12, y + 10, 296, 40), Qt::TextWordWrap, QString::fromStdString(rows[i].title));
    painter.setPen(QColor(0x99, 0x99, 0x99));
    painter.setFont(smallFont);
    painter.drawText(QPointF(12, y + 66), QString::fromStdString(rows[i].nick));
    painter.drawText(QPointF(220, y + 66), QString::fromStdString(rows[i].figures));
    painter.fillRect(QRectF(0, y + kRowHeight - 1, 320, 1), QColor(220, 220, 220));
  }
}

void BM_BareParseAndDraw(benchmark::State& state) {
  local();
  // The reply is fetched once, before the loop, and turned back into text, so the loop times no
  // network work.
  const std::string bytes = boost::json::serialize(hv::HVSearchListService().getSearchListWithKeyword(kKeyword, 1));
  QImage frame = frameImage();
  for (auto _ : state) {
    // With an error code, malformed text is reported here instead of thrown, and the object check
    // keeps the precondition of readRows.
    boost::system::error_code failed;
    const auto reply = boost::json::parse(bytes, failed);
    if (failed || !reply.is_object()) {
      state.SkipWithError("the reply did not parse");
      break;
    }
    drawRows(frame, readRows(reply));
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_BareParseAndDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Both client timings are set against the same baseline, so the two ratios can be compared with
  // each other.
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_SearchToFirstFrame/real_time", "BM_BareParseAndDraw/real_time"},
                                 {"BM_SearchFetch/real_time", "BM_BareParseAndDraw/real_time"}});
}
