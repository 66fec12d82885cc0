#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include <QLocalSocket>

#include "platform/SingleInstance.h"
#include "support/PlatformTest.h"
#include "support/TempDir.h"

namespace {

class SingleInstanceTest : public hvtest::PlatformTest {
 protected:
  // A name of this test run alone, so parallel runs never meet.
  std::string name_ = ui::SingleInstance::nameFor("/tmp/single-instance-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::vector<std::string> received_;
  bool pumpUntilReceived(std::size_t count) {
    return ui::testing::pumpUntil([&] { return received_.size() >= count; }, std::chrono::seconds(5));
  }
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsWholeMessageToTheRunningOne) {
  EXPECT_FALSE(ui::SingleInstance::sendToRunning(name_, "{}")) << "nobody listens yet";
  ui::SingleInstance running([&](const std::string& message) { received_.push_back(message); });
  ASSERT_TRUE(running.listen(name_));
  const std::string large(200000, 'x');
  auto first = std::async(std::launch::async, [&] {
    return ui::SingleInstance::sendToRunning(name_, R"({"url":"hvforum://detail.localhost/?topic_id=1"})");
  });
  ASSERT_TRUE(pumpUntilReceived(1));
  EXPECT_TRUE(first.get());
  auto sent = std::async(std::launch::async, [&] { return ui::SingleInstance::sendToRunning(name_, large); });
  ASSERT_TRUE(pumpUntilReceived(2));
  EXPECT_TRUE(sent.get());
  EXPECT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[0], R"({"url":"hvforum://detail.localhost/?topic_id=1"})");
  EXPECT_EQ(received_[1], large);

  ui::SingleInstance second([](const std::string&) {});
  EXPECT_FALSE(second.listen(name_)) << "the running client keeps its name";
}

TEST_F(SingleInstanceTest, AnOversizedMessageIsDroppedAndTheNextOneArrives) {
  ui::SingleInstance running([&](const std::string& message) { received_.push_back(message); });
  ASSERT_TRUE(running.listen(name_));
  auto flood = std::async(std::launch::async, [&] {
    return ui::SingleInstance::sendToRunning(name_, std::string(ui::SingleInstance::kMaxMessageBytes + 4096, 'y'));
  });
  ui::testing::pumpUntil([&] { return flood.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                         std::chrono::seconds(10));
  flood.get();
  auto next = std::async(std::launch::async, [&] { return ui::SingleInstance::sendToRunning(name_, "{}"); });
  ASSERT_TRUE(pumpUntilReceived(1));
  EXPECT_TRUE(next.get());
  ui::testing::pumpEvents();
  EXPECT_EQ(received_, std::vector<std::string>{"{}"});
}

// A run that is ending takes no message (a start handing its address to it would open nothing) but keeps its data
// folder until the process is gone: a later start waits and, while the folder stays taken, does not run beside it.
TEST_F(SingleInstanceTest, ALaterStartHandsOverToARunningClientAndWaitsForOneStillEnding) {
  hvtest::TempDir folder;
  const auto lock = folder.path() / "hvforum.lock";
  ui::SingleInstance running([&](const std::string& message) { received_.push_back(message); });
  ASSERT_EQ(running.start(name_, "first", lock, std::chrono::seconds(0)), ui::SingleInstance::Start::Own);

  ui::SingleInstance later([](const std::string&) {});
  auto handed =
      std::async(std::launch::async, [&] { return later.start(name_, "second", lock, std::chrono::seconds(0)); });
  ASSERT_TRUE(pumpUntilReceived(1));
  EXPECT_EQ(handed.get(), ui::SingleInstance::Start::HandedOver);
  EXPECT_EQ(received_, std::vector<std::string>{"second"});

  running.close();
  EXPECT_EQ(later.start(name_, "third", lock, std::chrono::milliseconds(200)), ui::SingleInstance::Start::StillTaken);
  ui::testing::pumpEvents();
  EXPECT_EQ(received_.size(), 1u) << "the ending run took a message";
}

// A start that reached the running client in the instant before it began to end is not taken by it: it is told so,
// where its message was lost and it ended, opening nothing; it then waits for the folder as any later start does.
TEST_F(SingleInstanceTest, AMessageOnItsWayWhenTheRunStartsEndingIsNotTaken) {
  ui::SingleInstance running([&](const std::string& message) { received_.push_back(message); });
  ASSERT_TRUE(running.listen(name_));
  QLocalSocket late;
  late.connectToServer(QString::fromStdString(name_));
  ASSERT_TRUE(late.waitForConnected(2000));
  late.write("\0\0", 2);  // the start of a message
  ASSERT_TRUE(late.waitForBytesWritten(2000));
  ui::testing::pumpEvents();

  running.close();
  late.write("\0\2{}", 4);
  late.waitForBytesWritten(2000);
  ASSERT_TRUE(ui::testing::pumpUntil([&] { return late.state() == QLocalSocket::UnconnectedState; },
                                     std::chrono::seconds(5)))
      << "the ending run kept the start waiting";
  ui::testing::pumpEvents();
  EXPECT_TRUE(late.readAll().isEmpty()) << "the ending run answered that it took the message";
  EXPECT_TRUE(received_.empty()) << "the ending run took the message";
  EXPECT_FALSE(ui::SingleInstance::sendToRunning(name_, "{}"));
}

}  // namespace
