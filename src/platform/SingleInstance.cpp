#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QtGlobal>
#include <memory>
#include <thread>

#include "core/HVStringHelpers.h"

namespace ui {

namespace {
constexpr int kWaitMs = 2000;
constexpr auto kFolderLookEvery = std::chrono::milliseconds(50);
// A message goes as its length, four bytes with the highest first, then its bytes; the run that takes it answers so.
constexpr std::size_t kLengthBytes = 4;
constexpr char kTaken = '1';

std::string lengthOf(std::size_t size) {
  std::string bytes(kLengthBytes, '\0');
  for (std::size_t i = 0; i < kLengthBytes; ++i) bytes[i] = static_cast<char>(size >> (8 * (kLengthBytes - 1 - i)));
  return bytes;
}

std::size_t lengthIn(const std::string& bytes) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < kLengthBytes; ++i) size = size << 8 | static_cast<unsigned char>(bytes[i]);
  return size;
}
}  // namespace

std::string SingleInstance::nameFor(const std::string& dataFolder) {
  return "hvforum-" + hv::stringFromMD5(dataFolder).value_or("default").substr(0, 16);
}

bool SingleInstance::sendToRunning(const std::string& name, const std::string& message) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(name));
  if (!socket.waitForConnected(kWaitMs)) return false;
  const std::string framed = lengthOf(message.size()) + message;
  socket.write(framed.data(), static_cast<qint64>(framed.size()));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
  }
  // A run that is ending hangs up unanswered, and the start waits for it to be gone. One too busy to answer in time
  // takes the message when it can.
  if (!socket.waitForReadyRead(kWaitMs)) return socket.state() == QLocalSocket::ConnectedState;
  return socket.read(1) == QByteArray(1, kTaken);
}

SingleInstance::SingleInstance(Receiver receiver) : receiver_(std::move(receiver)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.setMaxPendingConnections(8);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

bool SingleInstance::listen(const std::string& name) {
  const auto qname = QString::fromStdString(name);
  // Listening would take the name over even from a live client, so ask first.
  QLocalSocket probe;
  probe.connectToServer(qname);
  if (probe.waitForConnected(kWaitMs)) return false;
  QLocalServer::removeServer(qname);  // left by a client that died
  return server_.listen(qname);
}

SingleInstance::Start SingleInstance::start(const std::string& name, const std::string& message,
                                            const std::filesystem::path& lockFile, std::chrono::milliseconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (sendToRunning(name, message)) return Start::HandedOver;
    if (takeFolder(lockFile)) {
      if (!listen(name)) qWarning("single instance: another client is starting with this data folder");
      return Start::Own;
    }
    if (std::chrono::steady_clock::now() >= until) return Start::StillTaken;
    std::this_thread::sleep_for(kFolderLookEvery);
  }
}

// The lock is never let go: the kernel lets it go with the process, after the exit's own work on the folder.
// Programs the client starts do not inherit it.
bool SingleInstance::takeFolder(const std::filesystem::path& lockFile) {
  std::error_code ignored;
  std::filesystem::create_directories(lockFile.parent_path(), ignored);
  const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return true;  // a folder that takes no lock file still runs, unguarded, as before
  if (::flock(lock, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(lock);
  return false;
}

void SingleInstance::close() {
  server_.close();
  for (auto* socket : server_.findChildren<QLocalSocket*>()) socket->abort();
}

void SingleInstance::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    auto bytes = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, bytes] { take(*socket, *bytes); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void SingleInstance::take(QLocalSocket& socket, std::string& bytes) {
  const QByteArray chunk = socket.readAll();
  bytes.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
  if (bytes.size() < kLengthBytes) return;
  const std::size_t length = lengthIn(bytes);
  if (length > static_cast<std::size_t>(kMaxMessageBytes)) {
    qWarning("single instance: message over %d bytes dropped", kMaxMessageBytes);
    return socket.abort();
  }
  if (bytes.size() < kLengthBytes + length) return;
  socket.write(&kTaken, 1);
  socket.flush();
  const std::string message = bytes.substr(kLengthBytes, length);
  bytes.clear();
  if (!message.empty() && receiver_) receiver_(message);
}

}  // namespace ui
