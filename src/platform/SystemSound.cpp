#include "platform/SystemSound.h"

#include <QCoreApplication>
#include <filesystem>

#include "platform/MediaLayer.h"

namespace ui {

namespace {

std::function<void(const std::string&)>& recorder() {
  static std::function<void(const std::string&)> instance;
  return instance;
}

}  // namespace

SystemSound::SystemSound(std::string path) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) path_ = std::move(path);
}

// Deleted by the event loop, never here: a process-wide sound goes among the statics at exit, after the media
// layer's own, while an application that was never deleted still holds the effect.
SystemSound::~SystemSound() {
  if (effect_) effect_->deleteLater();
}

void SystemSound::play() {
  if (!isValid()) return;
  if (recorder()) {
    recorder()(path_);
    return;
  }
  const MediaLayer* layer = mediaLayer();
  if (!layer) return;
  if (!effect_) effect_ = layer->makeSoundEffect(QCoreApplication::instance(), path_);
  layer->playSoundEffect(effect_);
}

void SystemSound::setRecorderForTesting(std::function<void(const std::string& path)> recorder_) {
  recorder() = std::move(recorder_);
}

}  // namespace ui
