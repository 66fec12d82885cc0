// Frames of a scrolled topic page, headless at scale 2: the real page, loaded page by page from the local site
// until every reply is in memory and every picture decoded, then scrolled and drawn frame by frame. A topic of
// 500 replies against one of 50 in the same run: a frame should cost the same whatever the topic's length.
#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "ForumSite.h"
#include "RatioReporter.h"
#include "SiteTopicPage.h"
#include "core/HVOperationQueue.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"
#include "core/VIDAZ_Data.h"
#include "platform/QtMainThread.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topic/HVTopicContentViewController.h"
#include "widgets/HVPullTableView.h"

namespace {

class Site {
 public:
  Site() : root_(std::filesystem::temp_directory_path() / ("hv-bench-topic-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(root_);
    hv::HVPaths::setRootForTesting(root_ / "app");
    hv::MainThread::setInstance(&mainThread_);
    site_ = std::make_unique<forumsite::ForumSite>(root_ / "site");
    site_->start();
    auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
    table.setSiteBase(site_->baseUrl());
    table.setServiceBase(site_->baseUrl());
  }
  ~Site() {
    hv::HVOperationQueue::GlobalQueue().waitUntilAllOperationsAreFinished();
    site_->stop();
    hv::MainThread::setInstance(nullptr);
    std::filesystem::remove_all(root_);
  }
  forumsite::ForumSite& site() { return *site_; }

 private:
  std::filesystem::path root_;
  ui::QtMainThread mainThread_;
  std::unique_ptr<forumsite::ForumSite> site_;
};

bool idle() {
  return ui::QtMainThread::runUntil([] { return hv::HVOperationQueue::GlobalQueue().operationCount() == 0; },
                                    std::chrono::seconds(30));
}

// The page with every reply loaded and every picture shown once.
std::shared_ptr<hv::HVTopicContentViewController> loadedPage(Site& site, int replies) {
  const auto id = forumsite::SiteTopicPage::seedLongTopic(site.site(), replies);
  auto page = std::make_shared<hv::HVTopicContentViewController>("2", std::to_string(id), "茶馆");
  page->view()->setFrame({0, 0, 320, 568});
  page->viewDidLoad();
  idle();
  for (int more = 0; more < replies / 10 + 1; ++more) {
    page->pullRefreshViewDidTriggerLoadMore(*page->tableView());
    idle();
  }
  auto* table = page->tableView();
  for (double y = 0; y < table->contentSize().height; y += 400) {
    table->setContentOffset({0, y});
    ui::testing::pumpEvents();
    idle();
  }
  ui::testing::advanceTime(1);
  idle();
  return page;
}

// Argument: replies.
void BM_TopicPageScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  Site site;
  auto page = loadedPage(site, static_cast<int>(state.range(0)));
  auto* table = page->tableView();
  state.counters["rows"] = static_cast<double>(page->rows().size());
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  // The same stretch of rows in both topics: from the first reply, 4000 points on and back.
  const double start = 600;
  double y = start;
  for (auto _ : state) {
    y += 13;
    if (y > start + 4000) y = start;
    table->setContentOffset({0, y});
    table->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_TopicPageScrollFrame)->Arg(50)->Arg(500)->ArgName("replies")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_TopicPageScrollFrame/replies:500", "BM_TopicPageScrollFrame/replies:50"}});
}
