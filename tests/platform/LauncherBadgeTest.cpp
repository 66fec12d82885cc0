// The badge on a bus of the test's own, as a desktop launcher hears it.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "platform/Application.h"
#include "platform/LauncherBadge.h"
#include "platform/testing/PrivateBus.h"
#include "platform/testing/Testing.h"
#include "support/PlatformTest.h"

namespace {

class LauncherBadgeTest : public hvtest::PlatformTest {
 protected:
  void TearDown() override {
    ui::Application::shared().resetForTesting();
    PlatformTest::TearDown();
  }
};

TEST_F(LauncherBadgeTest, EveryChangeOfTheBadgeReachesTheLauncherEntryOfTheClient) {
  ui::testing::PrivateBus bus;
  ASSERT_FALSE(bus.address().empty()) << "the test's own bus started";
  ui::testing::BusSignals launcher(bus.address(), "com.canonical.Unity.LauncherEntry", "Update");
  ASSERT_TRUE(launcher.isListening());
  ui::LauncherBadge badge("hvforum.desktop", bus.address());
  ASSERT_TRUE(badge.isConnected());

  auto& application = ui::Application::shared();
  application.setBadgePublisher([&badge](int count) { badge.publish(count); });
  for (const int count : {3, 3, 12, 0}) application.setApplicationIconBadgeNumber(count);
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return launcher.received().size() >= 4; }, std::chrono::seconds(10)));
  ui::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(100));

  struct Expected {
    qint64 count;
    bool visible;
  };
  const Expected expected[] = {{0, false}, {3, true}, {12, true}, {0, false}};  // set at once, then each change
  ASSERT_EQ(launcher.received().size(), std::size(expected)) << "the same number twice is one change";
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& arguments = launcher.received()[i];
    ASSERT_EQ(arguments.size(), 2) << i;
    EXPECT_EQ(arguments[0].toString(), "application://hvforum.desktop");
    const auto properties = arguments[1].toMap();
    EXPECT_EQ(properties.value("count").metaType(), QMetaType::fromType<qint64>()) << "an int64, as launchers read it";
    EXPECT_EQ(properties.value("count").toLongLong(), expected[i].count) << i;
    EXPECT_EQ(properties.value("count-visible").toBool(), expected[i].visible) << i;
  }
}

TEST_F(LauncherBadgeTest, WithoutABusNothingIsSent) {
  ui::LauncherBadge badge("hvforum.desktop", "unix:path=/nonexistent/bus");
  EXPECT_FALSE(badge.isConnected());
  badge.publish(5);
}

}  // namespace
