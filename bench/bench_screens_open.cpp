// Every screen the router opens, headless at scale 2 in the launched app against the local site's demo data,
// the demo member logged in: from the push to the first frame drawn with what the screen loads shown (its
// replies answered, its pictures in the picture cache from an earlier open). Beside each, in the same run, a bare
// program doing the same work by hand: the same requests sent with libcurl on one kept connection, each reply
// parsed with Boost.JSON, and the texts and pictures the screen showed drawn by one plain widget.
// The ads are drawn the same way every run, the draws putting the site's web banner atop the lists and the topic
// page and its web ad in the lists' slots, and the web engine runs before anything is timed: a run's first web
// ad would otherwise start it inside whichever screen drew one first. One row per screen, worst first, then the
// median and the worst ratio.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ClientSession.h"
#include "LocalSite.h"
#include "RatioReporter.h"
#include "SiteMessages.h"
#include "app/AppDelegate.h"
#include "app/HVLoadingPageHelp.h"
#include "app/HVScreenLayers.h"
#include "core/HVOperationQueue.h"
#include "framework/HVAppGlobals.h"
#include "api/HVComponentModel.h"
#include "api/HVExtParamsModel.h"
#include "framework/HVNavigationHelper.h"
#include "framework/HVSlipNavigationController.h"
#include "kit/TSLADManager.h"
#include "platform/AnimationClock.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/WebView.h"
#include "platform/Window.h"
#include "platform/testing/Testing.h"

namespace {

constexpr std::int64_t kMe = 2;
constexpr std::int64_t kPartner = 3;
constexpr int kWidth = 320;
constexpr int kHeight = 568;

QImage frameImage() {
  QImage frame(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

bool quiet() {
  return hv::HVOperationQueue::GlobalQueue().operationCount() == 0 && ui::ImageCache::shared().loadsInFlight() == 0;
}

// Nothing asked and nothing on its way back over two turns of the loop: the answers are on screen.
bool settle() {
  for (int calm = 0; calm < 2;) {
    if (!ui::testing::pumpUntil(quiet, std::chrono::seconds(20))) return false;
    ui::testing::pumpEvents();
    calm = quiet() ? calm + 1 : 0;
  }
  return true;
}

ui::View* windowView() { return hv::HVAppGlobals::shared().window(); }

// The launched client, logged in, on its first tab.
class App {
 public:
  App() : local_("screens-open") {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, kWidth, kHeight});
    ui::AnimationClock::shared().runManually();
    forumsite::logInClient(local_.site().db(), kMe);
    forumsite::SiteMessages::seedChat(local_.site(), kMe, kPartner, 60);
    hv::registerAllScreens();
    hv::TSLADManager::sharedInstance().setRandomSourceForTesting([] { return 4u; });
    delegate_ = std::make_unique<hv::AppDelegate>();
    delegate_->didFinishLaunchingWithOptions({});
    ui::testing::advanceTime(hv::HVLoadingPageHelp::kShowSeconds + 1);
    settle();
    ui::WebView::warmEngine();
    ui::testing::pumpUntil(ui::WebView::isEngineLoaded, std::chrono::seconds(20));
    // The loop paints nothing: the one frame drawn is the frame measured, for the screen as for the bare side.
    windowView()->installEventFilter(&noPaints_);
  }
  ~App() {
    back();
    delegate_.reset();
  }

  forumsite::ForumSite& site() { return local_.site(); }

  // Back to the tabs, every pushed screen gone.
  static void back() {
    if (auto* nav = hv::HVAppGlobals::shared().navigationController()) {
      ui::ViewController* root = nav;
      while (root->parentViewController()) root = root->parentViewController();
      for (ui::ViewController* under : {root, static_cast<ui::ViewController*>(nav)}) {
        if (under->presentedViewController()) under->dismissViewControllerAnimated(false);
      }
      if (auto* tabs = hv::HVAppGlobals::shared().globalTabBar(); tabs && tabs->presentedViewController()) {
        tabs->dismissViewControllerAnimated(false);
      }
      nav->popToRootViewControllerAnimated(false);
    }
    ui::testing::advanceTime(1);
    settle();
  }

 private:
  class NoPaints : public QObject {
   protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::UpdateRequest; }
  };

  hvbench::LocalSite local_;
  NoPaints noPaints_;
  std::unique_ptr<hv::AppDelegate> delegate_;
};

App* theApp = nullptr;

// What the screen showed, as a bare program would draw it.
struct Drawn {
  QRectF rect;
  std::string text;
  QFont font;
  QColor color;
  QImage picture;
};

std::vector<Drawn> shownOn(ui::View* root) {
  std::vector<Drawn> drawn;
  const QRectF screen(0, 0, kWidth, kHeight);
  for (ui::View* view : ui::testing::allViews(root)) {
    if (!ui::testing::isVisible(view)) continue;
    const ui::Rect r = view->convertRect(view->bounds(), nullptr);
    const QRectF rect(r.origin.x, r.origin.y, r.size.width, r.size.height);
    if (!rect.intersects(screen)) continue;
    if (auto* image = dynamic_cast<ui::ImageView*>(view); image && !image->image().isNull()) {
      drawn.push_back({rect, {}, {}, {}, image->image().pixels()});
    } else if (std::string text = view->displayedText(); !text.empty()) {
      auto* label = dynamic_cast<ui::Label*>(view);
      drawn.push_back({rect, std::move(text), label ? label->font().toQFont() : QFont(),
                       label ? label->textColor().toQColor() : QColor(Qt::black), {}});
    }
  }
  return drawn;
}

// One plain widget drawing texts and pictures where the screen had them.
class BareScreen : public QWidget {
 public:
  explicit BareScreen(const std::vector<Drawn>& drawn) : drawn_(drawn) { resize(kWidth, kHeight); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    for (const auto& item : drawn_) {
      if (!item.picture.isNull()) {
        painter.drawImage(item.rect, item.picture);
        continue;
      }
      painter.setFont(item.font);
      painter.setPen(item.color);
      painter.drawText(item.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                       QString::fromStdString(item.text));
    }
  }

 private:
  const std::vector<Drawn>& drawn_;
};

// A request as the client sent it, to send again: the same form, and the same encodings taken, so the site
// compresses the bare side's replies as it compressed the client's.
struct Sent {
  std::string url, method, body, contentType, acceptEncoding;
};

std::vector<Sent> sentBy(const std::vector<forumsite::RecordedRequest>& requests, const std::string& base) {
  std::vector<Sent> sent;
  for (const auto& request : requests) {
    Sent one{base + request.path + (request.query.empty() ? "" : "?" + request.query), request.method, request.body,
             {}, {}};
    if (const auto type = request.headers.find("Content-Type"); type != request.headers.end()) {
      one.contentType = "Content-Type: " + type->second;
    }
    if (const auto taken = request.headers.find("Accept-Encoding"); taken != request.headers.end()) {
      one.acceptEncoding = taken->second;
    }
    sent.push_back(std::move(one));
  }
  return sent;
}

// The reply's bytes over the kept connection; empty on failure.
std::string fetch(CURL* curl, const Sent& request) {
  std::string reply;
  curl_easy_reset(curl);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, hvbench::collectReply);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1");
  if (!request.acceptEncoding.empty()) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, request.acceptEncoding.c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
    if (!request.contentType.empty()) {
      headers.reset(curl_slist_append(nullptr, request.contentType.c_str()));
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
  }
  return curl_easy_perform(curl) == CURLE_OK ? reply : std::string();
}

struct Screen {
  std::string name;
  std::function<void()> push;
};

// Pushes the screen and waits until its answers are drawn; false when it never settled.
bool openAndDraw(const Screen& screen, QImage& frame) {
  screen.push();
  ui::testing::advanceTime(1);  // a push's slide, and any load a screen starts a moment after it shows
  if (!settle()) return false;
  windowView()->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
  benchmark::DoNotOptimize(frame.constBits());
  return true;
}

void BM_ScreenOpen(benchmark::State& state, const Screen& screen) {
  QImage frame = frameImage();
  // The first open fetches the screen's pictures; the measured ones find them cached, as the bare side does.
  const bool opened = openAndDraw(screen, frame);
  App::back();
  if (!opened) return state.SkipWithError("the screen did not settle");
  for (auto _ : state) {
    if (!openAndDraw(screen, frame)) {
      state.SkipWithError("the screen did not settle");
      break;
    }
    state.PauseTiming();
    App::back();
    state.ResumeTiming();
  }
}

// The screen's requests and what it showed, taken from an open once its pictures are cached.
struct Recorded {
  std::vector<Sent> requests;
  std::vector<Drawn> drawn;
};

void BM_BareOpen(benchmark::State& state, const Screen& screen) {
  Recorded recorded;
  QImage frame = frameImage();
  theApp->site().clearRequests();
  if (!openAndDraw(screen, frame)) {
    state.SkipWithError("the screen did not settle");
    return;
  }
  recorded.requests = sentBy(theApp->site().requests(), theApp->site().baseUrl());
  recorded.drawn = shownOn(windowView());
  // HV_BENCH_PICTURES=DIR keeps each screen's frame, to see what was measured.
  if (const char* folder = std::getenv("HV_BENCH_PICTURES")) {
    frame.save(QString::fromStdString(std::string(folder) + "/" + screen.name + ".png"));
  }
  App::back();
  state.counters["requests"] = static_cast<double>(recorded.requests.size());
  state.counters["drawn"] = static_cast<double>(recorded.drawn.size());
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  BareScreen bare(recorded.drawn);
  for (auto _ : state) {
    for (const auto& request : recorded.requests) {
      boost::system::error_code failed;
      auto reply = boost::json::parse(fetch(curl.get(), request), failed);
      benchmark::DoNotOptimize(reply);
    }
    bare.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
}

std::string firstTopicBoard() {
  const auto rows = theApp->site().db().query("SELECT board_id FROM topics ORDER BY id LIMIT 1");
  return rows.empty() ? "2" : std::to_string(rows.front().at("board_id").to_number<std::int64_t>());
}

std::string firstTopic() {
  const auto rows = theApp->site().db().query("SELECT id FROM topics ORDER BY id LIMIT 1");
  return rows.empty() ? "1" : std::to_string(rows.front().at("id").to_number<std::int64_t>());
}

std::shared_ptr<hv::HVComponentModel> moduleComponent(std::int32_t moduleId) {
  auto component = std::make_shared<hv::HVComponentModel>();
  component->extParams = std::make_shared<hv::HVExtParamsModel>();
  component->extParams->moduleId = std::to_string(moduleId);
  return component;
}

// Every module of the site's layout, then the screens the router opens with arguments of their own.
std::vector<Screen> screens() {
  using H = hv::HVNavigationHelper;
  std::vector<Screen> list;
  if (const auto& config = hv::HVAppGlobals::shared().globalConfigModel()) {
    for (const auto& module : config->moduleList) {
      if (!module || module->type == "fastpost") continue;
      const auto first = module->componentList.empty() ? std::string("empty")
                                                        : module->componentList.front()->type.value_or("none");
      const auto id = module->moduleId;
      list.push_back({"module" + std::to_string(id) + "_" + module->type.value_or("none") + "_" + first,
                      [id] { H::HVNavigationHelperPushToModule(moduleComponent(id)); }});
    }
  }
  const std::string me = std::to_string(kMe);
  const std::string partner = std::to_string(kPartner);
  const std::string board = firstTopicBoard();
  const std::string topic = firstTopic();
  const std::vector<Screen> routed = {
      {"topic_page", [=] { H::HVNavigationHelperPushToTopicContentViewControllerWithBoardId(board, topic, "茶馆", false,
                                                                                             nullptr, nullptr); }},
      {"chat", [=] { H::HVNavigationHelperPushToChatRoomWithUid(partner, "小红", false); }},
      {"member_centre", [=] { H::HVNavigationHelperPushToUserCentWithUid(partner); }},
      {"own_centre", [=] { H::HVNavigationHelperPushToUserCentWithUid(me); }},
      {"own_settings", [] { H::HVNavigationHelperPushToChangeUserInfoWithUmail("demo@example.com", "1"); }},
      {"friends", [=] { H::HVNAvigationHelperPushToFriendListViewWithUid(me, nullptr, nullptr); }},
      {"fans", [=] { H::HVNAvigationHelperPushToFansListViewWithUid(me, nullptr, nullptr); }},
      {"follows", [=] { H::HVNAvigationHelperPushToFocusListViewWithUid(me, nullptr, nullptr); }},
      {"albums", [=] { H::HVNAvigationHelperPushToAlbumListViewWithUid(me, nullptr, nullptr); }},
      {"own_topics", [=] { H::HVNavigationHelperPushToUserCentTopicListWithConmentModel(nullptr, me, 0, "帖子"); }},
      {"board_topics", [=] { H::HVNavigationHelperPushToTopicListAndNewModel(nullptr, nullptr, board); }},
      {"boards", [] { H::HVNavigationHelperPushToBoardListAndNewModel(nullptr, std::nullopt); }},
      {"nearby_topics", [] { H::HVNAvigationHelperPushToPeripheryTopicListViewConmentModel(nullptr, nullptr); }},
      {"reply_notices", [] { H::HVNAvigationHelperPushToReplyNoticeListView(); }},
      {"at_notices", [] { H::HVNAvigationHelperPushToAtNoticeListView(); }},
      {"friend_notices", [] { H::HVNAvigationHelperPushToFriendNoticeListView(); }},
      {"conversations", [] { H::HVNavigationHelperPushToMsgUserList(nullptr); }},
      {"system_settings", [] { H::HVNavigationHelperPushToSystemSettingWithConmentModel(nullptr, nullptr); }},
      {"password", [] { H::HVNavigationHelperPushToChangeUserPassWordWithConmentModel(nullptr, nullptr); }},
      {"report", [=] { H::HVNavigationHelperPushToReportingUserWithId(topic, 1); }},
      {"award", [=] { H::HVNavigationHelperPushToMyAward(topic); }},
      {"about", [] { H::HVNavigationHelperPushToAbout(nullptr); }},
      {"publish", [=] { H::HVNavigationHelperPushToPublishWithBoardId(board, std::nullopt, 370); }},
      {"reply", [=] { H::HVNavigationHelperPushToPublishWithBoardId(board, topic, std::nullopt, false); }},
      {"drafts", [] { H::HVNavigationHelperPushToDraftBox(); }},
      {"weather", [] { H::HVNavigationHelperPushToWeatherViewControll(); }},
      {"register_complete", [] { H::HVNavigationHelperPushToRegistCompleteView(); }},
  };
  list.insert(list.end(), routed.begin(), routed.end());
  return list;
}

// The ratio table: one row per screen, worst first, then the median and the worst.
class ScreensReporter : public hvbench::RatioReporter {
 public:
  using RatioReporter::RatioReporter;
  void Finalize() override {
    auto rows = ratios();
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.wall > b.wall; });
    std::printf("\n%-44s %8s %8s\n", "screen", "ratio", "cpu");
    std::vector<double> walls;
    for (const auto& row : rows) {
      std::printf("%-44s %8.2f %8.2f\n", row.ours.c_str(), row.wall, row.cpu);
      walls.push_back(row.wall);
    }
    if (walls.empty()) return;
    std::sort(walls.begin(), walls.end());
    const std::size_t mid = walls.size() / 2;
    const double median = walls.size() % 2 ? walls[mid] : (walls[mid - 1] + walls[mid]) / 2;
    std::printf("median ratio %.2f, worst ratio %.2f (%s), over %zu screens\n", median, walls.back(),
                rows.front().ours.c_str(), walls.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  App app;
  theApp = &app;
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto list = screens();
  for (const auto& screen : list) {
    const std::string ours = "screen/" + screen.name;
    const std::string bare = "bare/" + screen.name;
    benchmark::RegisterBenchmark(ours.c_str(), BM_ScreenOpen, screen)->Unit(benchmark::kMicrosecond)->UseRealTime();
    benchmark::RegisterBenchmark(bare.c_str(), BM_BareOpen, screen)->Unit(benchmark::kMicrosecond)->UseRealTime();
    pairs.emplace_back(ours + "/real_time", bare + "/real_time");
  }
  ScreensReporter reporter(std::move(pairs));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  theApp = nullptr;
  return 0;
}
