#pragma once
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace ui {

// One running client per data folder. A later start hands its message to the running client over a local
// socket that only this user may open, and ends once the running client answers that it took it; a run that is
// ending takes none. Main thread only.
class SingleInstance : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxMessageBytes = 1 << 20;
  using Receiver = std::function<void(const std::string& message)>;

  // The socket's name for a data folder.
  static std::string nameFor(const std::string& dataFolder);
  // Hands the message to the client listening under that name; false when none takes it (none listens, or the
  // one that does is ending).
  static bool sendToRunning(const std::string& name, const std::string& message);

  explicit SingleInstance(Receiver receiver);
  // Takes the name unless a running client answers under it (a socket left by a client that died is removed).
  bool listen(const std::string& name);

  // What a start on a data folder comes to.
  enum class Start { HandedOver, Own, StillTaken };
  // Hands the message to the client running under the name, or takes the data folder (its lock file) and the name
  // for this run. A run still ending on the folder takes no message but holds the folder: the start waits up to
  // `bound` for it to be gone, and finds the folder still taken after that.
  Start start(const std::string& name, const std::string& message, const std::filesystem::path& lockFile,
              std::chrono::milliseconds bound);
  // Takes no more messages: the run is ending, and a later start waits for it to be gone, then runs on its own.
  void close();

 private:
  void accept();
  // Reads what came on the socket; a whole message is answered and handed on.
  void take(QLocalSocket& socket, std::string& bytes);
  bool takeFolder(const std::filesystem::path& lockFile);

  QLocalServer server_;
  Receiver receiver_;
};

}  // namespace ui
