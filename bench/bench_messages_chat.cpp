// Frames of a scrolled chat, headless at scale 2: each frame moves the offset, fills the bubbles that came into
// view (texts with emoticons, pictures already in the picture cache, voice clips) and draws the table. Against
// the platform's plain table with the same row heights in the same run; 10,000 messages against 500. And the
// frame that shows a partner's flood of emoticons, against the same chat without it.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RatioReporter.h"
#include "ScrollFrames.h"
#include "api/HVMsgModel.h"
#include "messages/HVMsgChatRoomTableViewCell.h"
#include "platform/ImageCache.h"
#include "platform/Screen.h"
#include "platform/TableView.h"
#include "platform/testing/Testing.h"

namespace {

using hv::HVMsgChatRoomTableViewCell;
using hv::HVMsgModel;
using ui::IndexPath;
using ui::TableView;
using ui::TableViewCell;

constexpr int kPictures = 24;
const char* const kTexts[] = {"好啊[微笑]，去哪家？", "我可能要晚点到，路上有点堵",
                              "上次那张照片拍得真好，能再发一张吗？[哈哈]", "没事，我先点菜[可爱]", "收到"};

std::string pictureAddress(int i) { return "http://127.0.0.1:1/chat/picture-" + std::to_string(i) + ".jpg"; }

// The pictures the chat shows, drawn once into the picture cache as a scrolled chat finds them.
void cachePictures() {
  for (int i = 0; i < kPictures; ++i) {
    QImage picture(200, 200, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor::fromHsv(i * 15 % 360, 160, 220));
    QPainter painter(&picture);
    painter.drawEllipse(40, 40, 120, 120);
    painter.end();
    ui::ImageCache::shared().storeImage(ui::Image(picture, 2.0), pictureAddress(i));
  }
}

std::vector<std::shared_ptr<HVMsgModel>> chat(int count) {
  std::vector<std::shared_ptr<HVMsgModel>> list;
  for (int i = 0; i < count; ++i) {
    auto msg = std::make_shared<HVMsgModel>();
    msg->source = i % 3 == 0 ? 0 : 1;
    msg->fromUid.push_back('4');  // grown in place: the release compiler takes an assigned literal for an overflow
    // A separator now and then: four minutes between every seventh message.
    msg->time = boost::json::value(std::to_string(1'700'000'000'000LL + i * 60'000LL + (i / 7) * 240'000LL));
    if (i % 9 == 4) {
      msg->type = boost::json::value("image");
      msg->content = boost::json::value(pictureAddress(i % kPictures));
    } else if (i % 11 == 6) {
      msg->type = boost::json::value("audio");
      msg->content = boost::json::value("http://127.0.0.1:1/chat/clip.mp3");
    } else {
      msg->type = boost::json::value("text");
      msg->content = boost::json::value(kTexts[i % 5]);
    }
    list.push_back(std::move(msg));
  }
  return list;
}

// A partner's message of 4,000 emoticon tokens, every other one a remote address.
std::string emoticonFlood() {
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += i % 2 ? "[微笑]" : "[ferrun_phiz=http://127.0.0.1:1/e/" + std::to_string(i) + ".gif]";
  }
  return text;
}

class ChatRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  // With a last text, the newest message is the partner's with that text.
  ChatRows(int count, bool plain, std::optional<std::string> lastText = std::nullopt)
      : messages_(chat(count)), plain_(plain) {
    if (lastText) {
      messages_.back()->source = 1;
      messages_.back()->type = boost::json::value("text");
      messages_.back()->content = boost::json::value(*lastText);
    }
    for (std::size_t i = 0; i < messages_.size(); ++i) heights_.push_back(HVMsgChatRoomTableViewCell::getCellHeight(*messages_[i], before(i)));
  }
  int numberOfRowsInSection(TableView&, int) override { return static_cast<int>(messages_.size()); }
  std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& path) override {
    return heights_[static_cast<std::size_t>(path.row)];
  }
  TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override {
    const auto row = static_cast<std::size_t>(path.row);
    if (plain_) {
      auto* cell = table.dequeueReusableCellWithIdentifier("plain");
      if (!cell) cell = new TableViewCell("plain");
      cell->textLabel()->setText(kTexts[row % 5]);
      return cell;
    }
    auto* cell = dynamic_cast<HVMsgChatRoomTableViewCell*>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell) cell = new HVMsgChatRoomTableViewCell("Cell");
    cell->setItems(messages_[row], before(row));
    return cell;
  }

 private:
  HVMsgChatRoomTableViewCell::Time before(std::size_t row) const {
    if (row == 0) return std::nullopt;
    return messages_[row - 1]->time;
  }
  std::vector<std::shared_ptr<HVMsgModel>> messages_;
  std::vector<double> heights_;
  bool plain_;
};

// Arguments: messages, plain (1: the platform's plain table with the chat's row heights).
void BM_ChatScrollFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  cachePictures();
  ChatRows source(static_cast<int>(state.range(0)), state.range(1) != 0);
  auto table = std::make_unique<TableView>(ui::Rect{0, 64, 320, 464});
  table->setDataSource(&source);
  table->setDelegate(&source);
  table->reloadData();
  hvbench::scrollBackFrames(state, *table, *table, [] {});
}
BENCHMARK(BM_ChatScrollFrame)
    ->ArgsProduct({{500, 10000}, {0, 1}})
    ->ArgNames({"messages", "plain"})
    ->Unit(benchmark::kMicrosecond);

// Arguments: flood (1: the newest message is 4,000 emoticon tokens; 0: a short text in its place). Each frame
// fills the rows in view anew, as when the message arrives or comes back into view, and draws them.
void BM_ChatEmoticonFloodFrame(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  cachePictures();
  ChatRows source(40, false, state.range(0) ? emoticonFlood() : std::string("收到[微笑]"));
  auto table = std::make_unique<TableView>(ui::Rect{0, 64, 320, 464});
  table->setDataSource(&source);
  table->setDelegate(&source);
  QImage frame(320 * 2, 464 * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  const auto before = hvbench::switches();
  for (auto _ : state) {
    table->reloadData();
    table->setContentOffset({0, std::max(0.0, table->contentSize().height - table->h())});
    table->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
  }
  hvbench::countSwitchesSince(state, before);
}
BENCHMARK(BM_ChatEmoticonFloodFrame)->Arg(0)->Arg(1)->ArgName("flood")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv,
                                {{"BM_ChatScrollFrame/messages:10000/plain:0", "BM_ChatScrollFrame/messages:500/plain:0"},
                                 {"BM_ChatScrollFrame/messages:500/plain:0", "BM_ChatScrollFrame/messages:500/plain:1"},
                                 {"BM_ChatScrollFrame/messages:10000/plain:0", "BM_ChatScrollFrame/messages:10000/plain:1"},
                                 {"BM_ChatEmoticonFloodFrame/flood:1", "BM_ChatEmoticonFloodFrame/flood:0"}});
}
