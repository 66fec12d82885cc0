// The badge on a bus of the test's own, read back by the bus's own monitor as a desktop launcher hears it.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/LauncherBadge.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

// A message bus started for the test, with a monitor that prints every launcher entry update on it. Both are
// children of the test and end with it.
class LauncherBus {
 public:
  // The optional fields stay empty when the signal lacks the entry or carries it in another type,
  // which keeps a missing count apart from a count of 0.
  struct Update {
    std::string app;
    std::optional<long long> count;
    std::optional<bool> visible;
  };

  // Starts the bus, then the monitor, which needs the address the bus prints. If the configuration
  // can't be written or the bus prints nothing within 10 seconds, it returns early with an empty
  // address, which the test checks before going on.
  LauncherBus() {
    QFile config(folder_.filePath("bus.conf"));
    if (!config.open(QIODevice::WriteOnly)) return;
    // The socket lies in the temporary folder, apart from the desktop's own session bus. The
    // eavesdrop rules let the monitor receive messages that aren't addressed to it.
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>")
                     .arg(folder_.filePath("bus"))
                     .toUtf8());
    config.close();
    // Without forking, the bus stays the very process that QProcess started, so the destructor can
    // end it.
    daemon_.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
    if (!ui::testing::pumpUntil([this] { return daemon_.canReadLine(); }, std::chrono::seconds(10))) return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    monitor_.start("dbus-monitor", {"--address", address_,
                                    "type='signal',interface='com.canonical.Unity.LauncherEntry',member='Update'"});
    // Once it is a monitor it has given its name back.
    ui::testing::pumpUntil([this] { return read().contains("member=NameLost"); }, std::chrono::seconds(10));
  }
  ~LauncherBus() {
    // The monitor goes first, while its bus is still there. A child that hasn't ended 5 seconds
    // after the request is killed.
    for (QProcess* child : {&monitor_, &daemon_}) {
      child->terminate();
      if (!child->waitForFinished(5000)) child->kill();
    }
  }

  std::string address() const { return address_.toStdString(); }

  std::vector<Update> updates() {
    std::vector<Update> found;
    const QString text = read();
    // The split looks ahead to "signal " without consuming it, so each block keeps its header
    // line, where the member name stands.
    for (const QString& block : text.split(QRegularExpression("\n(?=signal )"))) {
      if (!block.contains("member=Update")) continue;
      Update update;
      static const QRegularExpression app(R"re(\n\s*string "([^"]*)")re");
      // The monitor prints a key and its value on separate lines, "count" and then "variant int64
      // 3", so the pattern spans both. Naming int64 makes a count sent as another type read as
      // absent.
      static const QRegularExpression count(R"re(string "count"\s*\n\s*variant\s+int64 (-?\d+))re");
      static const QRegularExpression visible(R"re(string "count-visible"\s*\n\s*variant\s+boolean (true|false))re");
      if (const auto m = app.match(block); m.hasMatch()) update.app = m.captured(1).toStdString();
      if (const auto m = count.match(block); m.hasMatch()) update.count = m.captured(1).toLongLong();
      if (const auto m = visible.match(block); m.hasMatch()) update.visible = m.captured(1) == "true";
      found.push_back(update);
    }
    return found;
  }

 private:
  // Reading drains the process, so the text is gathered in output_ and parsed again from the start
  // by each call of updates(). A signal that was half printed at one call is whole at a later one.
  const QString& read() {
    output_ += QString::fromUtf8(monitor_.readAllStandardOutput());
    return output_;
  }

  // Declared before the processes and so destroyed after them: the folder with the socket outlives
  // both.
  QTemporaryDir folder_;
  QProcess daemon_;
  QProcess monitor_;
  QString address_;
  QString output_;
};

class LauncherBadgeTest : public hvtest::PlatformTest {
 protected:
  // The shared application outlives the test, while the publisher set on it refers to a badge
  // local to the test body.
  void TearDown() override {
    ui::Application::shared().resetForTesting();
    PlatformTest::TearDown();
  }
};

TEST_F(LauncherBadgeTest, EveryChangeOfTheBadgeReachesTheLauncherEntryOfTheClient) {
  LauncherBus bus;
  ASSERT_FALSE(bus.address().empty()) << "the test's own bus started";
  ui::LauncherBadge badge("hvforum.desktop", bus.address());
  ASSERT_TRUE(badge.isConnected());

  auto& application = ui::Application::shared();
  application.setBadgePublisher([&badge](int count) { badge.publish(count); });
  for (const int count : {3, 3, 12, 0}) application.setApplicationIconBadgeNumber(count);
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return bus.updates().size() >= 4; }, std::chrono::seconds(10)));
  // The condition is never true, so this waits the full 200 milliseconds and gives a surplus
  // update time to arrive before the exact count is checked.
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(200));

  struct Expected {
    long long count;
    bool visible;
  };
  // Setting 3, 3, 12, 0 gives three changes, and the hidden 0 sent at the start makes four
  // updates. A count of 0 is sent as hidden.
  const Expected expected[] = {{0, false}, {3, true}, {12, true}, {0, false}};  // at once, then each change
  const auto updates = bus.updates();
  ASSERT_EQ(updates.size(), std::size(expected)) << "the same number twice is one change";
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(updates[i].app, "application://hvforum.desktop") << i;
    EXPECT_EQ(updates[i].count, expected[i].count) << i << ": the count, an int64";
    EXPECT_EQ(updates[i].visible, expected[i].visible) << i;
  }
}

TEST_F(LauncherBadgeTest, WithoutABusNothingIsSent) {
  ui::LauncherBadge badge("hvforum.desktop", "unix:path=/nonexistent/bus");
  EXPECT_FALSE(badge.isConnected());
  // With no connection, publishing must simply return.
  badge.publish(5);
}

}  // namespace
