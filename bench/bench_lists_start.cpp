// Cold start to content: a new process, from its start to the first drawn frame of board 2's topic list with
// its rows (the local site up, the list cached by an earlier run, pictures not waited for), against a new
// process of a bare Qt window, a bare libcurl fetch and parse of the same list and its titles drawn, in the same run.
// The client's process is this program again, started with --child.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "api/HVTopicListService.h"
#include "core/HVSecretStore.h"
#include "framework/HVPublicViewController.h"
#include "platform/AnimationClock.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsRegistration.h"

extern char** environ;

namespace {

std::string self;

// Runs a program to its end; true when it exited 0.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

hvbench::LocalSite& site() {
  static hvbench::LocalSite local("lists-start");
  return local;
}

std::vector<std::string> clientArgs() {
  return {self, "--child", site().site().baseUrl(), (site().root() / "client").string()};
}

void BM_ListColdStart(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!run(clientArgs())) state.SkipWithError("the client did not show the list");  // fills the cache
  for (auto _ : state) {
    if (!run(clientArgs())) state.SkipWithError("the client did not show the list");
  }
}
BENCHMARK(BM_ListColdStart)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareColdStart(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  auto& table = hv::VIDAZ_Data::sharedVIDAZ_Data();
  hvbench::LocalSite::useSite(site().site().baseUrl());
  const auto fields =
      hv::HVTopicListService("2", 20, "all", std::nullopt, std::nullopt, "0", false, true).requestTopicListWithPage(1);
  const std::vector<std::string> args{BARE_LIST_START, *table.stringWithRequestPath(49), hvbench::encodeForm(fields)};
  for (auto _ : state) {
    if (!run(args)) state.SkipWithError("no list");
  }
}
BENCHMARK(BM_BareColdStart)->UseRealTime()->Unit(benchmark::kMillisecond);

// The client's side: its start as the app makes it, then the list pushed as the router does, until its rows
// are drawn once.
int runClient(const std::string& base, const std::string& data) {
  setenv("XDG_DATA_HOME", (data + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (data + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (data + "/config").c_str(), 1);
  hv::HVSecretStore::chooseAtStart();
  ui::testing::ensureApplication();
  ui::QtMainThread mainThread;
  hv::MainThread::setInstance(&mainThread);
  hv::HVUserSettingSource::install();
  hvbench::LocalSite::useSite(base);
  hv::registerTopicsScreens();
  ui::AnimationClock::shared().runInRealTime();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});

  auto element = std::make_shared<hv::HVComponentViewBaseModel>();
  element->model = std::make_shared<hv::HVComponentModel>();
  element->model->type = "topiclistSimple";
  element->model->style = "flat";
  element->model->title = "茶馆";
  element->model->extParams = std::make_shared<hv::HVExtParamsModel>();
  element->model->extParams->forumId = "2";
  element->model->extParams->orderby = "all";
  auto controller = std::make_shared<hv::HVPublicViewController>(element);
  ui::View* view = controller->view();
  view->setFrame(ui::Screen::main().bounds());
  view->show();
  auto* list = dynamic_cast<hv::HVTopicListComponentView*>(controller->componentView());
  if (!list || !ui::QtMainThread::runUntil([list] { return !list->rows().empty(); }, std::chrono::seconds(30)))
    std::_Exit(1);
  view->layoutIfNeeded();
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2);
  view->render(&frame);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") return runClient(argv[2], argv[3]);
  self = std::filesystem::canonical("/proc/self/exe").string();
  return hvbench::runWithRatios(argc, argv, {{"BM_ListColdStart/real_time", "BM_BareColdStart/real_time"}});
}
