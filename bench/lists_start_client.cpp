// The client's side of bench_lists_start: its start as the app makes it, then board 2's list pushed as the router
// does, until its rows are drawn once. Arguments: the site's address and the client's data folder. Exits 0 when
// the rows were drawn.
#include <QImage>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "LocalSite.h"
#include "core/HVSecretStore.h"
#include "framework/HVPublicViewController.h"
#include "platform/AnimationClock.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"
#include "topics/HVTopicListComponentView.h"
#include "topics/TopicsRegistration.h"

namespace {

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
  // At the screen's own scale, as the window shows it.
  QImage frame(320, 568, QImage::Format_ARGB32_Premultiplied);
  view->render(&frame);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return runClient(argv[1], argv[2]);
}
