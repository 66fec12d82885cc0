#include "journeys/JourneyTest.h"

#include <fstream>
#include <iostream>
#include <iterator>

#include "LiveProcess.h"
#include "SiteAccounts.h"
#include "SiteHostileTexts.h"
#include "journeys/JourneyScreens.h"

namespace journey {
namespace {

// Typed through the keyboard, so plain letters.
constexpr const char* kMemberName = "walker";
constexpr const char* kMemberPassword = "walk-1234";

}  // namespace

void JourneyTest::SetUp() {
  folder_ = std::make_unique<hvtest::TempDir>();
  desk_ = std::make_unique<Desk>();
  startSite();
  startClient();
}

void JourneyTest::TearDown() {
  if (HasFailure() && !window_.empty()) keepPicture("failed");
  stop(client_);
  if (HasFailure()) {
    std::ifstream log(folder_->path() / "client.log");
    std::cerr << "client log:\n" << std::string(std::istreambuf_iterator<char>(log), {}) << "\n";
  }
  stopSite();
  desk_.reset();
  folder_.reset();
}

// As the demo starts it; the videos' streams stay off, as no journey watches one.
void JourneyTest::startSite() {
  site_ = std::make_unique<forumsite::ForumSite>(folder_->path() / "site");
  forumsite::SiteHostileTexts::seed(*site_);
  forumsite::SiteAccounts::seedDemoFollows(site_->db());
  if (member_ == 0) {
    member_ = forumsite::SiteAccounts::createAccount(site_->db(), {kMemberName, kMemberPassword, "walker@demo.holvan", ""})
                  .value_or(0);
  }
  site_->start(sitePort_);
  sitePort_ = site_->port();
  if (brokerPort_ == 0) brokerPort_ = forumsite::liveprocess::freePort();
  live_ = std::make_unique<forumsite::LiveStack>(*site_, folder_->path() / "site" / "live", brokerPort_);
}

void JourneyTest::stopSite() {
  live_.reset();
  site_.reset();
}

void JourneyTest::startClient() {
  client_ = start({HV_CLIENT_PROGRAM, "--site", site_->baseUrl(), "--chat-port", std::to_string(brokerPort_), "--data",
                   (folder_->path() / "client").string()},
                  desk_->environment(), folder_->path() / "client.log");
  ASSERT_GT(client_, 0);
  const auto found = desk_->findWindow("hvforum", 60s);
  ASSERT_TRUE(found) << "the client's window never showed";
  window_ = *found;
  // The first frame after the splash: the home tab's bar at the bottom.
  ASSERT_TRUE(shows(screens::kPublishTab, screens::kBlue, 60s)) << "the tabs never showed";
}

void JourneyTest::keepPicture(const std::string& name) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto folder = std::filesystem::path(HV_JOURNEY_PICTURES);
  std::filesystem::create_directories(folder);
  picture().save(QString::fromStdString((folder / (std::string(test->name()) + "-" + name + ".png")).string()));
}

bool JourneyTest::asked(std::string_view urlKeyOrPath, std::size_t count, std::chrono::milliseconds bound) {
  return waitUntil([&] { return site_->requestsTo(urlKeyOrPath).size() >= count; }, bound);
}

int JourneyTest::pixelsNear(const QRect& area, QColor colour) {
  const QImage image = picture();
  int near = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor seen = image.pixelColor(x, y);
      if (std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
              std::abs(seen.blue() - colour.blue()) <= 24) {
        ++near;
      }
    }
  }
  return near;
}

bool JourneyTest::shows(const QRect& area, QColor colour, std::chrono::milliseconds bound) {
  return waitUntil([&] { return pixelsNear(area, colour) > 0; }, bound);
}

void JourneyTest::logIn() {
  tap(screens::tab(screens::kMineTab).x(), screens::tab(screens::kMineTab).y());
  ASSERT_TRUE(shows(screens::kLoginButtonArea, screens::kBlue)) << "no login screen";
  tap(screens::kLoginName.x(), screens::kLoginName.y());
  type(kMemberName);
  tap(screens::kLoginPassword.x(), screens::kLoginPassword.y());
  type(kMemberPassword);
  tap(screens::kLoginButton.x(), screens::kLoginButton.y());
  ASSERT_TRUE(asked("URL_SUFFIX_LOGIN")) << "the login was not sent";
  ASSERT_TRUE(waitUntil([&] { return !site_->db().query("SELECT 1 FROM sessions WHERE uid = ?", {member_}).empty(); },
                        kScreenBound))
      << "the site opened no session";
}

}  // namespace journey
