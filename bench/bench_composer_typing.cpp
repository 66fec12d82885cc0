// One key typed into the composer's content holding 10,000 characters with 100 emoticon tokens, caret at the end:
// the insert, the caret kept in sight, the input drawn at scale 2. Against a bare QPlainTextEdit of the same size
// and font holding the same text. The key is taken back untimed, so every key meets the same text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <string>
#include <utility>

#include "RatioReporter.h"
#include "ScrollFrames.h"
#include "composer/publish/PublishContentView.h"
#include "platform/Screen.h"
#include "platform/testing/Testing.h"

namespace {

constexpr int kCharacters = 10'000;
constexpr int kTokens = 100;
const char* const kToken = "[微笑]";

// Sentences with an emoticon token every hundred characters, 10,000 characters in all.
QString longContent() {
  const QString words = QString::fromUtf8("天气转凉，正是登高的好时候，我们周末一起去爬山吧。The trail is long. ");
  const QString token = QString::fromUtf8(kToken);
  QString text;
  const int between = kCharacters / kTokens - static_cast<int>(token.size());
  for (int i = 0; i < kTokens; ++i) {
    for (int k = 0; k < between; ++k) text += words[(i * 7 + k) % words.size()];
    text += token;
  }
  return text;
}

// The calling thread's preemptions a key: wall time well over CPU time on a busy machine is the machine's.
void countPreemptions(benchmark::State& state, std::pair<long, long> before) {
  const auto after = hvbench::switches();
  state.counters["preempted"] =
      benchmark::Counter(static_cast<double>(after.second - before.second), benchmark::Counter::kAvgIterations);
}

QImage frameFor(const QWidget& widget) {
  QImage frame(widget.width() * 2, widget.height() * 2, QImage::Format_ARGB32_Premultiplied);
  frame.setDevicePixelRatio(2.0);
  return frame;
}

void BM_ComposerKey(benchmark::State& state) {
  ui::testing::ensureApplication();
  ui::Screen::main().setBoundsForTesting({0, 0, 320, 568});
  hv::PublishContentView body({0, 0, 320, 400}, 373, false, nullptr, true, std::nullopt);
  body.contentButton()->sendActionsForControlEvents(ui::TouchUpInside);
  auto* input = body.contentText();
  input->setText(longContent().toStdString());
  input->setSelectedRange({kCharacters, 0});
  ui::testing::pumpEvents();
  if (!input->isFirstResponder() || input->text().size() < kCharacters) {
    state.SkipWithError("the content did not take the text");
    return;
  }
  QImage frame = frameFor(*input);
  const auto before = hvbench::switches();
  for (auto _ : state) {
    input->insertText("好");
    QApplication::processEvents();
    input->render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    input->deleteBackward();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  countPreemptions(state, before);
}
BENCHMARK(BM_ComposerKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BarePlainTextKey(benchmark::State& state) {
  ui::testing::ensureApplication();
  hv::PublishContentView sized({0, 0, 320, 400}, 373, false, nullptr, true, std::nullopt);
  QPlainTextEdit editor;
  editor.setGeometry(sized.contentText()->editor()->geometry());
  editor.setFont(sized.contentText()->editor()->font());
  editor.setPlainText(longContent());
  editor.moveCursor(QTextCursor::End);
  editor.setFocus();
  QApplication::processEvents();
  QImage frame = frameFor(editor);
  const auto before = hvbench::switches();
  for (auto _ : state) {
    editor.insertPlainText(QString::fromUtf8("好"));
    QApplication::processEvents();
    editor.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
    benchmark::DoNotOptimize(frame.constBits());
    state.PauseTiming();
    editor.textCursor().deletePreviousChar();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  countPreemptions(state, before);
}
BENCHMARK(BM_BarePlainTextKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return hvbench::runWithRatios(argc, argv, {{"BM_ComposerKey/real_time", "BM_BarePlainTextKey/real_time"}});
}
