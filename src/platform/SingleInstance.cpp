#include "platform/SingleInstance.h"

#include <QLocalSocket>
#include <QtGlobal>
#include <memory>

#include "core/HVStringHelpers.h"

namespace ui {

namespace {
constexpr int kWaitMs = 2000;
}

std::string SingleInstance::nameFor(const std::string& dataFolder) {
  return "hvforum-" + hv::stringFromMD5(dataFolder).value_or("default").substr(0, 16);
}

bool SingleInstance::sendToRunning(const std::string& name, const std::string& message) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(name));
  if (!socket.waitForConnected(kWaitMs)) return false;
  socket.write(message.data(), static_cast<qint64>(message.size()));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
  }
  socket.disconnectFromServer();
  return true;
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

void SingleInstance::accept() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    auto bytes = std::make_shared<std::string>();
    connect(socket, &QLocalSocket::readyRead, socket, [socket, bytes] {
      const QByteArray chunk = socket->readAll();
      if (bytes->size() + chunk.size() > static_cast<std::size_t>(kMaxMessageBytes)) {
        qWarning("single instance: message over %d bytes dropped", kMaxMessageBytes);
        bytes->clear();
        socket->abort();
        return;
      }
      bytes->append(chunk.constData(), chunk.size());
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, bytes] {
      bytes->append(socket->readAll().toStdString());
      socket->deleteLater();
      if (!bytes->empty() && receiver_) receiver_(*bytes);
    });
  }
}

}  // namespace ui
