#pragma once
#include <QLocalServer>
#include <QObject>
#include <functional>
#include <string>

namespace ui {

// One running client per data folder. A later start hands its message to the running client over a local
// socket that only this user may open, and ends; the running client hears each whole message once its sender
// hangs up. Main thread only.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxMessageBytes = 1 << 20;
  using Receiver = std::function<void(const std::string& message)>;

  // The socket's name for a data folder.
  static std::string nameFor(const std::string& dataFolder);
  // Hands the message to the client listening under that name; false when none answers.
  static bool sendToRunning(const std::string& name, const std::string& message);

  explicit SingleInstance(Receiver receiver);
  // Takes the name unless a running client answers under it (a socket left by a client that died is removed).
  bool listen(const std::string& name);

 private:
  void accept();

  QLocalServer server_;
  Receiver receiver_;
};

}  // namespace ui
