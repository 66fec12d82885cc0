/*
 * Sends the badge count to desktop launchers as a D-Bus signal. The constructor opens a connection
 * of its own or leaves the bus empty, and publish checks it at each call, so callers need not ask
 * first.
 */
#include "platform/LauncherBadge.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#include <atomic>

namespace ui {

namespace {

constexpr const char* kLauncherEntryInterface = "com.canonical.Unity.LauncherEntry";
constexpr const char* kLauncherEntryPath = "/com/canonical/unity/launcherentry/hvforum";

QString uniqueConnectionName() {
  // Qt registers connections by name and hands out the existing one for a name already in use, so
  // each badge needs its own; otherwise closing one would cut off another.
  static std::atomic<int> next{0};
  return QStringLiteral("launcher-badge-%1").arg(++next);
}

}  // namespace

struct LauncherBadge::Bus {
  explicit Bus(QDBusConnection connection) : connection(std::move(connection)) {}
  // The registry holds the connection open until it is disconnected by name.
  ~Bus() { QDBusConnection::disconnectFromBus(connection.name()); }
  QDBusConnection connection;
};

LauncherBadge::LauncherBadge(const std::string& desktopEntry, const std::string& busAddress)
    : appUri_("application://" + desktopEntry) {
  const QString name = uniqueConnectionName();
  if (!busAddress.empty()) {
    bus_ = std::make_unique<Bus>(QDBusConnection::connectToBus(QString::fromStdString(busAddress), name));
  } else if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    // Only a bus the desktop names: without one the library would start a bus of its own.
    bus_ = std::make_unique<Bus>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name));
  }
}

// Defined here because unique_ptr needs the complete Bus to delete it.
LauncherBadge::~LauncherBadge() = default;

bool LauncherBadge::isConnected() const { return bus_ && bus_->connection.isConnected(); }

void LauncherBadge::publish(int count) {
  if (!isConnected()) return;
  QDBusMessage update = QDBusMessage::createSignal(kLauncherEntryPath, kLauncherEntryInterface, QStringLiteral("Update"));
  // The count goes out as a 64-bit integer; -3 is sent as 0 with the badge hidden.
  const QVariantMap properties{{QStringLiteral("count"), QVariant::fromValue<qint64>(count > 0 ? count : 0)},
                               {QStringLiteral("count-visible"), count > 0}};
  update << QString::fromStdString(appUri_) << properties;
  bus_->connection.send(update);
}

}  // namespace ui
