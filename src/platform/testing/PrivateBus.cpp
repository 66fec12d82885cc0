/*
 * Runs a dbus-daemon as a child process on a socket in a temporary folder, and listens on a bus
 * for one signal member. PrivateBus writes the configuration, starts the daemon and blocks until
 * its address can be read; an early return leaves the address empty. That address can then be
 * given to BusSignals, which wraps a BusReceiver, the QObject whose slot collects the arguments.
 * Signals reach the slot through the event loop, so a test has to pump events before it looks at
 * them.
 */
#include "platform/testing/PrivateBus.h"

#include "platform/testing/BusReceiver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <atomic>

namespace ui::testing {

namespace {

constexpr int kStartBoundMs = 10000;

QString listenerName() {
  // Qt hands back the existing connection when a name is used again, so each receiver takes a name
  // of its own; otherwise one receiver's disconnect would cut off another.
  static std::atomic<int> next{0};
  return QStringLiteral("bus-signals-%1").arg(++next);
}

}  // namespace

PrivateBus::PrivateBus() {
  if (!folder_.isValid()) return;
  const QString config = folder_.filePath(QStringLiteral("bus.conf"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QStringLiteral(
                 "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig>\n"
                 "  <type>session</type>\n"
                 "  <listen>unix:path=%1</listen>\n"
                 "  <auth>EXTERNAL</auth>\n"
                 "  <policy context=\"default\">\n"
                 "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                 "    <allow eavesdrop=\"true\"/>\n"
                 "    <allow own=\"*\"/>\n"
                 "  </policy>\n"
                 "</busconfig>\n")
                 .arg(folder_.filePath(QStringLiteral("bus")))
                 .toUtf8());
  file.close();
  // Without forking, the daemon stays the direct child, so daemon_ can watch its state and stop
  // it.
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
  // The daemon prints its address once it listens.
  if (!daemon_.waitForStarted(kStartBoundMs)) return;
  // Ends when a whole line is in, when the daemon exits, or when nothing arrives for the length of
  // the bound.
  while (!daemon_.canReadLine() && daemon_.state() == QProcess::Running) {
    if (!daemon_.waitForReadyRead(kStartBoundMs)) return;
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed().toStdString();
}

PrivateBus::~PrivateBus() {
  if (daemon_.state() == QProcess::NotRunning) return;
  // Asks first and kills only after the bound. This runs before the members are destroyed, so the
  // daemon is stopped before its folder is removed.
  daemon_.terminate();
  if (!daemon_.waitForFinished(kStartBoundMs)) daemon_.kill();
  daemon_.waitForFinished(kStartBoundMs);
}

BusReceiver::BusReceiver(const std::string& address, const std::string& interface, const std::string& member)
    : name_(listenerName()) {
  auto connection = QDBusConnection::connectToBus(QString::fromStdString(address), name_);
  // The empty service and path match any sender and any object; only the interface and member
  // narrow what is heard.
  listening = connection.isConnected() &&
              connection.connect(QString(), QString(), QString::fromStdString(interface), QString::fromStdString(member),
                                 this, SLOT(receive(QDBusMessage)));
}

BusReceiver::~BusReceiver() { QDBusConnection::disconnectFromBus(name_); }

void BusReceiver::receive(const QDBusMessage& message) {
  QVariantList arguments;
  for (const QVariant& argument : message.arguments()) {
    // Qt leaves a map as an undecoded QDBusArgument, which a test could not compare, so it is
    // unpacked here; plain values pass as they are.
    arguments.push_back(argument.metaType() == QMetaType::fromType<QDBusArgument>()
                            ? QVariant(qdbus_cast<QVariantMap>(argument.value<QDBusArgument>()))
                            : argument);
  }
  received.push_back(std::move(arguments));
}

BusSignals::BusSignals(const std::string& address, const std::string& interface, const std::string& member)
    : receiver_(std::make_unique<BusReceiver>(address, interface, member)) {}

// Defined here because unique_ptr needs the complete BusReceiver to delete it, and the header only
// declares that class.
BusSignals::~BusSignals() = default;

bool BusSignals::isListening() const { return receiver_->listening; }

const std::vector<QVariantList>& BusSignals::received() const { return receiver_->received; }

}  // namespace ui::testing
