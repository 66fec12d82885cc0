#pragma once
#include <QPointer>
#include <functional>
#include <string>

class QObject;

namespace ui {

// A short interface sound from a WAV file. The media layer is opened on the first play, not at creation, so
// screens that never sound cost nothing; a missing file plays nothing.
class SystemSound {
 public:
  explicit SystemSound(std::string path);
  ~SystemSound();
  SystemSound(const SystemSound&) = delete;
  SystemSound& operator=(const SystemSound&) = delete;

  bool isValid() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  void play();

  // Tests hear plays through this instead of the speakers; an empty recorder plays again.
  static void setRecorderForTesting(std::function<void(const std::string& path)> recorder);

 private:
  std::string path_;
  // Owned by the application, so a process-wide sound never outlives the media layer it plays through.
  QPointer<QObject> effect_;
};

}  // namespace ui
