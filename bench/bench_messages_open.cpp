// A chat opened to its first frame, headless at scale 2: the screen made, the newest 20 stored messages read on
// the shared queue, the bubbles filled (pictures already in the picture cache) and the screen drawn. Against a
// bare SQLite read of the same 20 rows from the same file on a connection kept open, as the client keeps its
// own, plus QPainter drawing their texts in rounded boxes, in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "LocalSite.h"
#include "RatioReporter.h"
#include "SiteMessages.h"
#include "api/HVMsgDBHelper.h"
#include "core/HVBaseDBHelper.h"
#include "core/HVUserData.h"
#include "framework/HVAppGlobals.h"
#include "messages/HVMsgChatRoomViewController.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace {

constexpr std::int64_t kMe = 2;
constexpr std::int64_t kPartner = 3;

std::unique_ptr<hv::HVMsgChatRoomViewController> openedChat() {
  hv::HVPmModel pm;
  pm.fromUid = std::to_string(kPartner);
  pm.name = boost::json::value("小红");
  auto chat = std::make_unique<hv::HVMsgChatRoomViewController>(pm);
  chat->view()->setFrame({0, 0, 320, 568});
  chat->viewDidLoad();
  if (!ui::testing::pumpUntil([&] { return chat->msgList().size() == 20; }, std::chrono::seconds(30))) return nullptr;
  return chat;
}

QImage frameImage() {
  QImage frame(640, 1136, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

// The site's conversation fetched and stored once, its pictures in the picture cache: every measured open
// finds the rows on the device.
class StoredChat {
 public:
  StoredChat() : local_("messages-open") {
    ui::testing::ensureApplication();
    ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
    hv::HVAppGlobals::shared().setGlobalQueue(&hv::HVOperationQueue::GlobalQueue());
    forumsite::logInClient(local_.site().db(), kMe);
    forumsite::SiteMessages::seedChat(local_.site(), kMe, kPartner, 200);
    auto warm = openedChat();
    ui::testing::pumpUntil([] { return ui::ImageCache::shared().loadsInFlight() == 0; }, std::chrono::seconds(30));
    ui::testing::pumpEvents();
  }

 private:
  hvbench::LocalSite local_;
};

void BM_ChatOpenFirstFrame(benchmark::State& state) {
  StoredChat stored;
  QImage frame = frameImage();
  for (auto _ : state) {
    auto chat = openedChat();
    if (!chat) {
      state.SkipWithError("the chat showed no rows");
      break;
    }
    chat->view()->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    chat.reset();
    ui::testing::pumpEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChatOpenFirstFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

std::vector<std::string> newestTexts(sqlite3* db, sqlite3_stmt* query) {
  std::vector<std::string> texts;
  sqlite3_bind_int64(query, 1, kPartner);
  while (sqlite3_step(query) == SQLITE_ROW) {
    texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
  }
  sqlite3_reset(query);
  benchmark::DoNotOptimize(db);
  return texts;
}

void drawBubbles(QImage& frame, const std::vector<std::string>& texts) {
  frame.fill(Qt::white);
  QPainter painter(&frame);
  painter.setRenderHint(QPainter::Antialiasing);
  double y = 64;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QRectF box(i % 3 ? 60 : 120, y, 200, 40);
    painter.setBrush(i % 3 ? QColor(240, 240, 240) : QColor(160, 220, 120));
    painter.drawRoundedRect(box, 8, 8);
    painter.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::TextWordWrap, QString::fromStdString(texts[i]));
    y += 50;
  }
}

void BM_BareReadAndDraw(benchmark::State& state) {
  StoredChat stored;
  const auto path = hv::HVBaseDBHelper::databasePath();
  sqlite3* db = nullptr;
  if (!path || sqlite3_open_v2(path->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    state.SkipWithError("no message file");
    sqlite3_close(db);
    return;
  }
  const std::string sql = "SELECT content FROM (SELECT content, time FROM msg_list_" + std::to_string(kMe) +
                          " WHERE ouid = ? ORDER BY time DESC LIMIT 20) ORDER BY time";
  QImage frame = frameImage();
  for (auto _ : state) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr);
    const auto texts = newestTexts(db, query);
    sqlite3_finalize(query);
    if (texts.size() != 20) {
      state.SkipWithError("the file held no 20 rows");
      break;
    }
    drawBubbles(frame, texts);
    benchmark::DoNotOptimize(frame.constBits());
  }
  sqlite3_close(db);
}
BENCHMARK(BM_BareReadAndDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv, {{"BM_ChatOpenFirstFrame/real_time", "BM_BareReadAndDraw/real_time"}});
}
