// Pictures after a fling, headless: a list of 300 rows, each with its own remote picture from a local server
// that answers every picture 20 ms late (a phone network). The list is flung past 200 rows a frame at a time,
// then stops; the time from the stop until the row at the top shows its picture, against the time one picture
// takes to show on a fresh list (the baseline, same run). Each iteration uses new addresses, so nothing comes
// from the caches.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "RatioReporter.h"
#include "core/HVPaths.h"
#include "core/MainThread.h"
#include "platform/ImageCache.h"
#include "platform/ImageView.h"
#include "platform/QtMainThread.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"

namespace {

constexpr int kRows = 300;
constexpr double kRowHeight = 60;
constexpr auto kNetworkDelay = std::chrono::milliseconds(20);

// The HTTP library listens with a backlog of 5: a fling's burst of new connections (each cancelled download
// closes its own) would be dropped by the kernel and retried a second later, which no real picture server does.
// Listening again on the bound socket takes the system's usual backlog.
void widenBacklog(int port) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(entry.path().filename().string());
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    int accepting = 0;
    socklen_t flagSize = sizeof(accepting);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET ||
        ntohs(address.sin_port) != port) {
      continue;
    }
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &flagSize) == 0 && accepting) ::listen(fd, SOMAXCONN);
  }
}

class PictureServer {
 public:
  PictureServer() {
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png_ = bytes.toStdString();
    server_.Get(R"(/pic/[\w-]+\.png)", [this](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(kNetworkDelay);
      res.set_content(png_, "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    widenBacklog(port_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // This machine's HTTP library has no wait for readiness: a stop before the accept loop ran would be lost.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < bound) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~PictureServer() {
    server_.stop();
    thread_.join();
  }
  std::string url(int run, int row) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/pic/" + std::to_string(run) + "-" + std::to_string(row) +
           ".png";
  }

 private:
  std::string png_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

struct Environment {
  Environment() {
    ui::testing::ensureApplication();
    hv::MainThread::setInstance(&mainThread);
    hv::HVPaths::setRootForTesting(root);
  }
  ~Environment() {
    hv::HVPaths::setRootForTesting(std::nullopt);
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("hv-fling-" + std::to_string(getpid()));
  ui::QtMainThread mainThread;
  PictureServer server;
};

Environment& environment() {
  static Environment env;
  return env;
}

// Rows with a picture each; a reused cell's view gets the next row's address, which supersedes the earlier load.
class PictureRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  explicit PictureRows(int run) : run_(run) {}
  int numberOfRowsInSection(ui::TableView&, int) override { return kRows; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  ui::TableViewCell* cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto* cell = table.dequeueReusableCellWithIdentifier("picture");
    if (!cell) {
      cell = new ui::TableViewCell("picture");
      cell->addSubview(new ui::ImageView(ui::Rect{8, 4, 80, 52}));
    }
    pictureOf(cell)->setImageWithURL(environment().server.url(run_, path.row));
    return cell;
  }
  static ui::ImageView* pictureOf(ui::TableViewCell* cell) { return ui::testing::findView<ui::ImageView>(cell); }

 private:
  int run_;
};

int nextRun() {
  static int run = 0;
  return ++run;
}

// A list with addresses of its own, `height` points high.
struct PictureList {
  explicit PictureList(double height) : table(ui::Rect{0, 0, 320, height}) {
    table.setDataSource(&rows);
    table.setDelegate(&rows);
  }
  ui::ImageView* pictureOfRow(int row) const { return PictureRows::pictureOf(table.cellForRowAtIndexPath({0, row})); }

  PictureRows rows{nextRun()};
  ui::TableView table;
};

bool shown(ui::ImageView* view) { return view && !view->image().isNull(); }

bool waitForPicture(ui::ImageView* view) {
  return ui::testing::pumpUntil([view] { return shown(view); }, std::chrono::seconds(60));
}

void settle() {
  ui::testing::pumpUntil([] { return ui::ImageCache::shared().loadsInFlight() == 0; }, std::chrono::seconds(60));
}

void BM_StoppedRowPictureAfterFling(benchmark::State& state) {
  environment();
  for (auto _ : state) {
    PictureList list(568);
    list.table.reloadData();
    // Three rows a frame, as a fast fling moves, each frame's loop turn run.
    for (double y = 0; y < 200 * kRowHeight; y += 3 * kRowHeight) {
      list.table.setContentOffset({0, y});
      ui::testing::pumpEvents();
    }
    list.table.setContentOffset({0, 200 * kRowHeight});
    QElapsedTimer timer;
    timer.start();
    if (!waitForPicture(list.pictureOfRow(200))) {
      state.SkipWithError("the stopped row's picture never came");
      break;
    }
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    settle();
  }
}
BENCHMARK(BM_StoppedRowPictureAfterFling)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OnePicture(benchmark::State& state) {
  environment();
  for (auto _ : state) {
    PictureList list(kRowHeight);
    QElapsedTimer timer;
    timer.start();
    list.table.reloadData();
    if (!waitForPicture(list.pictureOfRow(0))) {
      state.SkipWithError("the picture never came");
      break;
    }
    state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    settle();
  }
}
BENCHMARK(BM_OnePicture)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_StoppedRowPictureAfterFling/manual_time", "BM_OnePicture/manual_time"}});
}
