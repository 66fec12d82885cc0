#include <thread>

#include "core/HVOperation.h"
#include "core/HVOperationQueue.h"
#include "screen-support/ScreenSiteTest.h"

namespace hvtest {
namespace {

using ScreenSiteTestTest = ScreenSiteTest;

class PostBack : public hv::HVOperation {
 public:
  explicit PostBack(std::function<void()> task) : task_(std::move(task)) {}
  void main() override { hv::MainThread::instance().post(task_); }

 private:
  std::function<void()> task_;
};

// Work finished on the shared queue reaches the main thread while the test pumps the Qt loop.
TEST_F(ScreenSiteTestTest, QueueWorkReturnsThroughTheQtLoop) {
  const auto mainId = std::this_thread::get_id();
  bool delivered = false;
  hv::HVOperationQueue::GlobalQueue().addOperation(
      std::make_shared<PostBack>([&] { delivered = std::this_thread::get_id() == mainId; }));
  EXPECT_TRUE(pumpUntil([&] { return delivered; }));
}

}  // namespace
}  // namespace hvtest
