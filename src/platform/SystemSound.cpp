#include "platform/SystemSound.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>
#include <filesystem>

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

SystemSound::~SystemSound() { delete effect_.data(); }

void SystemSound::play() {
  if (!isValid()) return;
  if (recorder()) {
    recorder()(path_);
    return;
  }
  if (!effect_) {
    effect_ = new QSoundEffect(QCoreApplication::instance());
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path_)));
  }
  effect_->play();
}

void SystemSound::setRecorderForTesting(std::function<void(const std::string& path)> recorder_) {
  recorder() = std::move(recorder_);
}

}  // namespace ui
