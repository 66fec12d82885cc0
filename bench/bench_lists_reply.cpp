// A board's 20-topic page from reply bytes to rows on screen, against a bare Boost.JSON parse of the same bytes
// in the same run: parse into models, splice the rows (ad rows too), reload the table, fill and lay out the
// visible rows. The paint is the scrolling benchmark's. Rows reused: the list already showed the page once. A
// first open: a new list shows the page from the cache, through its loader.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "api/HVTopicListService.h"
#include "core/HVJson.h"
#include "framework/HVPublicViewController.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsRegistration.h"

namespace {

constexpr const char* kStyles[] = {"flat", "card", "tieba", "imageSudoku", "neteaseNews"};

bool idle() {
  return ui::QtMainThread::runUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; },
                                    std::chrono::seconds(30));
}

hvbench::LocalSite& site() {
  static hvbench::LocalSite local("lists-reply");
  return local;
}

bool imageList(const std::string& style) { return style == "imageSudoku" || style == "tieba"; }

// The service as the list makes it for board 2 in that style.
std::unique_ptr<hv::HVTopicListService> service(const std::string& style) {
  return std::make_unique<hv::HVTopicListService>("2", 20, "all", std::nullopt, std::nullopt,
                                                  style == "tieba" ? "1" : "0", imageList(style), !imageList(style));
}

const std::string& pageBytes(const std::string& style) {
  static std::map<std::string, std::string> bytes;
  auto& entry = bytes[style];
  if (entry.empty()) {
    const auto address = *hv::VIDAZ_Data::sharedVIDAZ_Data().stringWithRequestPath(49);
    entry = hvbench::postForm(address, service(style)->requestTopicListWithPage(1));
  }
  return entry;
}

std::shared_ptr<hv::HVPublicViewController> openList(const std::string& style) {
  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "topiclistSimple";
  element->model->style = style;
  element->model->title = "茶馆";
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->forumId = std::string("2");
  element->model->extParams->orderby = std::string("all");
  auto controller = std::make_shared<hv::HVPublicViewController>(element);
  controller->view()->setFrame(ui::Screen::main().bounds());
  controller->view()->layoutIfNeeded();
  return controller;
}

hv::HVTopicListComponentView* listOf(hv::HVPublicViewController& controller) {
  return dynamic_cast<hv::HVTopicListComponentView*>(controller.componentView());
}

void setUp() {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  site();
  static const bool registered = (hv::registerTopicsScreens(), true);
  (void)registered;
}

// Argument: style index.
void BM_ReplyToRows(benchmark::State& state) {
  setUp();
  const std::string style = kStyles[state.range(0)];
  const auto& bytes = pageBytes(style);
  auto controller = openList(style);
  auto* list = listOf(*controller);
  ui::testing::advanceTime(0.5);
  idle();
  ui::testing::pumpEvents();
  for (auto _ : state) {
    const auto reply = hv::parseJson(bytes);
    auto model = service(style)->parseDateWith(&*reply);
    if (!model || list->apply(hv::HVListLoadMode::Reload, *model) < 20) state.SkipWithError("no page");
    list->tableView()->layoutIfNeeded();
    // What the page replaced goes when the client's loop next turns; unturned, the leftovers pile up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = static_cast<double>(list->rows().size());
}
BENCHMARK(BM_ReplyToRows)->DenseRange(0, 4)->ArgName("style")->Unit(benchmark::kMicrosecond);

// The same from a new list: made, asked for page 1, answered from the cache on the queue, rows laid out.
void BM_ReplyToRowsFirstOpen(benchmark::State& state) {
  setUp();
  const std::string style = kStyles[state.range(0)];
  {
    auto warm = openList(style);  // the first open ever writes the cache
    ui::testing::advanceTime(0.5);
    idle();
  }
  for (auto _ : state) {
    auto controller = openList(style);
    auto* list = listOf(*controller);
    ui::QtMainThread::runUntil([list] { return !list->rows().empty(); }, std::chrono::seconds(30));
    list->tableView()->layoutIfNeeded();
    state.PauseTiming();
    ui::testing::advanceTime(0.5);  // the server's answer, 0.2 s later, is not what is timed
    idle();
    controller.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReplyToRowsFirstOpen)->Arg(0)->ArgName("style")->Unit(benchmark::kMicrosecond);

// Argument: style index, whose request asks for picture lists or ratios as that style's list does.
void BM_BareParse(benchmark::State& state) {
  setUp();
  const auto& bytes = pageBytes(kStyles[state.range(0)]);
  for (auto _ : state) {
    auto value = boost::json::parse(bytes);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_BareParse)->DenseRange(0, 4)->ArgName("style")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < 5; ++i)
    pairs.emplace_back("BM_ReplyToRows/style:" + std::to_string(i), "BM_BareParse/style:" + std::to_string(i));
  pairs.emplace_back("BM_ReplyToRowsFirstOpen/style:0", "BM_BareParse/style:0");
  return hvbench::runWithRatios(argc, argv, std::move(pairs));
}
