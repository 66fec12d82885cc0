/*
 * Decodes an audio file on the Qt loop and adds up the lengths of its buffers.
 */
#include "screen-support/TestAudio.h"

#include <QAudioDecoder>
#include <QObject>
#include <QUrl>
#include <chrono>

#include "platform/testing/Testing.h"

namespace hvtest {

double decodedSeconds(const std::string& path) {
  QAudioDecoder decoder;
  decoder.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
  double seconds = 0;
  bool done = false;
  QObject::connect(&decoder, &QAudioDecoder::bufferReady, [&] {
    const auto buffer = decoder.read();
    // Buffer durations are in microseconds: 1500000 adds 1.5 seconds.
    seconds += static_cast<double>(buffer.duration()) / 1e6;
  });
  QObject::connect(&decoder, &QAudioDecoder::finished, [&] { done = true; });
  // An error ends the wait as well, so a file that cannot be decoded does not use up the ten
  // seconds.
  QObject::connect(&decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), [&] { done = true; });
  decoder.start();
  ui::testing::pumpUntil([&] { return done; }, std::chrono::seconds(10));
  return seconds;
}

}  // namespace hvtest
