#pragma once
// A fixture with a fresh local forum site on an ephemeral port, the request table pointed
// at it, the app's folders under a temp root, a pumped main thread and fresh singletons.
#include "ForumSite.h"
#include "support/TempDir.h"

#include "core/ManualMainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace hvtest {

class SiteTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  forumsite::ForumSite& site() { return *site_; }
  hv::ManualMainThread& mainThread() { return mainThread_; }
  const std::filesystem::path& tempRoot() const { return temp_.path(); }

  // Runs main-thread tasks until `done` holds, for at most `bound`.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound = std::chrono::seconds(5));

 private:
  TempDir temp_;
  hv::ManualMainThread mainThread_;
  std::unique_ptr<forumsite::ForumSite> site_;
};

}  // namespace hvtest
