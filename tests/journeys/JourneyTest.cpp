#include "journeys/JourneyTest.h"

#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>

#include "LiveProcess.h"
#include "SiteAccounts.h"
#include "SiteHostileTexts.h"
#include "journeys/JourneyScreens.h"

namespace journey {
namespace {

// Typed through the keyboard, so plain letters.
constexpr const char* kMemberName = "walker";
constexpr const char* kMemberPassword = "walk-1234";

// What the journeys of one suite share: one X server, one site on one folder, one client.
struct Stage {
  hvtest::TempDir folder;
  Desk desk;
  std::unique_ptr<forumsite::ForumSite> site;
  std::unique_ptr<forumsite::LiveStack> live;
  int sitePort = 0, brokerPort = 0;
  std::int64_t member = 0;
  pid_t client = -1;
  bool shown = false, startFailed = false;

  ~Stage() {
    stop(client);
    live.reset();
    site.reset();
  }
};

std::unique_ptr<Stage> stage;

// The board's top slot draws one of five kinds of ad; offered only the web banner, it shows a web page.
std::string onlyTheWebBanner(const std::string& base) {
  boost::json::object ad{{"aid", 1401}, {"at", 1}, {"dt", 14}, {"gt", 2}, {"gid", 1401}, {"tx", "网页推广"},
                         {"du", base + "/kit/page/land.html?from=ad&aid=1401"}, {"pu", base + "/kit/ad/ad1401.png"},
                         {"tel", ""}, {"de", ""}, {"adu", base + "/kit/page/web-banner.html"}, {"ratio", 6.4},
                         {"tracks", boost::json::array{}}};
  boost::json::object list{{"list", boost::json::array{ad}}};
  return boost::json::serialize(
      boost::json::object{{"rs", 1}, {"errcode", ""}, {"polist", boost::json::array{list}}});
}

// The member's photo library: one picture of a colour no screen draws.
void fillPhotoLibrary(const std::filesystem::path& home) {
  const auto folder = home / "Pictures";
  std::filesystem::create_directories(folder);
  QImage photo(400, 300, QImage::Format_RGB32);
  photo.fill(kPhotoGreen);
  photo.save(QString::fromStdString((folder / "walk.png").string()));
}

// How many pixels of the rectangle hold to the test.
int pixelsWhere(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& holds) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (holds(image.pixelColor(x, y))) ++count;
    }
  }
  return count;
}

// A field's text and cursor are drawn black, its placeholder light grey.
int darkPixels(const QImage& image, const QRect& area) {
  return pixelsWhere(image, area, [](const QColor& seen) { return seen.red() + seen.green() + seen.blue() < 240; });
}

// Keys go to whichever field has the keyboard, which need not be the one just tapped. A field with the keyboard
// blinks its caret: the dark pixels its picture gains or loses while nothing is typed there; nothing when it
// does not blink within the bound (two blinks of the toolkit's caret).
std::optional<int> caretOf(const QRect& field) {
  const int first = darkPixels(stage->desk.picture(), field);
  int now = first;
  const bool blinks = waitUntil(
      [&] {
        now = darkPixels(stage->desk.picture(), field);
        return now != first;
      },
      2s);
  if (!blinks) return std::nullopt;
  return std::abs(now - first);
}

}  // namespace

void JourneyTest::TearDownTestSuite() { stage.reset(); }

void JourneyTest::SetUp() {
  if (!stage) {
    stage = std::make_unique<Stage>();
    fillPhotoLibrary(stage->folder.path() / "home");
    startSite();
  }
  // A client that never showed its tabs will not for the next step either.
  if (stage->startFailed) GTEST_FAIL() << "the client did not start";
  if (stage->client <= 0) {
    startClient();
    stage->startFailed = HasFailure();
  }
}

// A failed step leaves the client on a screen no later step expects: the next one gets a fresh client (the
// member stays logged in on its data folder).
void JourneyTest::TearDown() {
  if (!HasFailure()) return;
  if (stage->shown) keepPicture("failed");
  stop(stage->client);
  stage->shown = false;
  std::ifstream log(stage->folder.path() / "client.log");
  std::cerr << "client log:\n" << std::string(std::istreambuf_iterator<char>(log), {}) << "\n";
}

forumsite::ForumSite& JourneyTest::site() { return *stage->site; }
std::int64_t JourneyTest::member() const { return stage->member; }

// As the demo starts it; the videos' streams stay off, as no journey watches one.
void JourneyTest::startSite() {
  auto& s = *stage;
  s.site = std::make_unique<forumsite::ForumSite>(s.folder.path() / "site");
  forumsite::SiteHostileTexts::seed(*s.site);
  forumsite::SiteAccounts::seedDemoFollows(s.site->db());
  if (s.member == 0) {
    s.member = forumsite::SiteAccounts::createAccount(s.site->db(),
                                                      {kMemberName, kMemberPassword, "walker@demo.holvan", ""})
                   .value_or(0);
    s.site->db().run("INSERT INTO follows (uid, target) VALUES (?, ?), (?, ?)", {s.member, kFriend, kFriend, s.member});
  }
  s.site->start(s.sitePort);
  s.sitePort = s.site->port();
  s.site->inject("/clientapi/m/getAd.do", {.body = onlyTheWebBanner(s.site->baseUrl())});
  if (s.brokerPort == 0) s.brokerPort = forumsite::liveprocess::freePort();
  s.live = std::make_unique<forumsite::LiveStack>(*s.site, s.folder.path() / "site" / "live", s.brokerPort);
}

void JourneyTest::stopSite() {
  stage->live.reset();
  stage->site.reset();
}

void JourneyTest::startClient() {
  startClientOn(stage->site->baseUrl(), stage->folder.path() / "client");
  if (HasFatalFailure()) return;
  // The first frame after the splash: the home tab's bar at the bottom.
  ASSERT_TRUE(shows(screens::kPublishTab, screens::kBlue, screens::kPublishTabPixels, 60s)) << "the tabs never showed";
}

void JourneyTest::startClientOn(const std::string& site, const std::filesystem::path& data) {
  auto& s = *stage;
  auto environment = s.desk.environment();
  environment.push_back("HOME=" + (s.folder.path() / "home").string());
  s.client = start({HV_CLIENT_PROGRAM, "--site", site, "--chat-port", std::to_string(s.brokerPort), "--data",
                    data.string()},
                   environment, s.folder.path() / "client.log");
  ASSERT_GT(s.client, 0);
  ASSERT_TRUE(s.desk.attach("hvforum", 60s)) << "the client's window never showed";
  s.shown = true;
}

void JourneyTest::stopClient() {
  stop(stage->client);
  stage->shown = false;
}

void JourneyTest::restartClient() {
  stopClient();
  startClient();
}

std::optional<int> JourneyTest::endClient(Ending how) {
  auto& s = *stage;
  if (how == Ending::Terminate) ::kill(s.client, SIGTERM);
  std::optional<int> status;
  // On a loaded machine the window's close message now and then never reaches the client (it sees no message at
  // all, and ends as soon as one comes): the close is asked again, as a window manager whose ✕ seems dead is.
  for (int close = 0; close < 3 && !status; ++close) {
    if (how == Ending::CloseWindow && !s.desk.closeWindow()) return std::nullopt;
    status = waitForEnd(s.client, kScreenBound / 3);
  }
  if (status) s.shown = false;
  return status;
}

std::optional<JourneyTest::Ended> JourneyTest::endClientTimed(Ending how) {
  auto& s = *stage;
  const auto asked = std::chrono::steady_clock::now();
  if (how == Ending::Terminate) ::kill(s.client, SIGTERM);
  if (how == Ending::CloseWindow && !s.desk.closeWindow()) return std::nullopt;
  const auto status = waitForEnd(s.client, kScreenBound);
  s.shown = false;
  if (!status) {
    stop(s.client);  // a run left behind would take the next start's message
    return std::nullopt;
  }
  return Ended{*status,
               std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked)};
}

void JourneyTest::tap(QPoint point) { stage->desk.tap(point.x(), point.y()); }

void JourneyTest::doubleTap(QPoint point, std::chrono::milliseconds gap) {
  stage->desk.doubleTap(point.x(), point.y(), gap);
}

// A screen still sliding in takes a tap where the field is passing, and a field not yet focused loses what is
// typed, or the field typed into the step before gets it: all seen on a loaded two-core machine. So each tap
// waits for the window to stand still, keys go only to the tapped field once it has the keyboard, and a field
// that does not show the text is tapped again, emptied once it has the keyboard, and read back empty before
// the text goes again.
void JourneyTest::typeInto(const screens::Field& field, const std::string& text) {
  std::optional<int> empty;  // the field's dark pixels before it was typed into, its caret shown
  for (int attempt = 0; attempt < 3; ++attempt) {
    standsStill();
    tap(field.tap);
    standsStill();
    const auto caret = caretOf(field.shows);
    if (!caret) continue;
    if (empty) {
      key("ctrl+a");
      key("BackSpace");
      if (!waitUntil([&] { return darkPixels(picture(), field.shows) <= *empty; }, 5s)) continue;
    }
    const int shown = darkPixels(picture(), field.shows) + *caret;
    empty = empty.value_or(shown);
    // Every glyph (or a password's dot) of the fields' size darkens a few pixels at the least.
    stage->desk.type(text);
    if (waitUntil([&] { return darkPixels(picture(), field.shows) >= shown + 6 * static_cast<int>(text.size()); },
                  5s)) {
      return;
    }
  }
  ADD_FAILURE() << "the field never showed \"" << text << "\"";
}

void JourneyTest::key(const std::string& name) { stage->desk.key(name); }

void JourneyTest::hold(QPoint point, std::chrono::milliseconds time) { stage->desk.hold(point.x(), point.y(), time); }

void JourneyTest::drag(QPoint from, QPoint to) { stage->desk.drag(from.x(), from.y(), to.x(), to.y()); }

void JourneyTest::handPush(const std::string& payload) {
  const auto file = stage->folder.path() / "push.json";
  std::ofstream(file) << payload;
  const Output handed = run({HV_CLIENT_PROGRAM, "--data", (stage->folder.path() / "client").string(), "--push",
                             file.string()},
                            stage->desk.environment());
  ASSERT_EQ(handed.status, 0) << handed.text;
}

QImage JourneyTest::picture() { return stage->desk.picture(); }

std::optional<std::string> JourneyTest::windowId() { return stage->desk.largestWindow(); }

std::optional<bool> JourneyTest::windowAsksForAPlace() { return stage->desk.asksForAPlace(); }

// Each picture takes a few tens of milliseconds to grab: with the poll's pause, one comes about every 100 ms.
std::vector<QImage> JourneyTest::film(const std::function<bool(const QImage&)>& done, std::chrono::milliseconds bound) {
  std::vector<QImage> frames;
  waitUntil(
      [&] {
        frames.push_back(picture());
        return done(frames.back());
      },
      bound);
  return frames;
}

void JourneyTest::keepPicture(const std::string& name) { keepPicture(name, picture()); }

void JourneyTest::keepPicture(const std::string& name, const QImage& picture) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const auto folder = std::filesystem::path(HV_JOURNEY_PICTURES);
  std::filesystem::create_directories(folder);
  picture.save(QString::fromStdString((folder / (std::string(test->name()) + "-" + name + ".png")).string()));
}

bool JourneyTest::asked(std::string_view urlKeyOrPath, std::size_t count, std::chrono::milliseconds bound) {
  return waitUntil([&] { return site().requestsTo(urlKeyOrPath).size() >= count; }, bound);
}

int JourneyTest::pixelsNear(const QRect& area, QColor colour) { return pixelsNear(picture(), area, colour); }

int JourneyTest::pixelsNear(const QImage& picture, const QRect& area, QColor colour) {
  return pixelsWhere(picture, area, [&](const QColor& seen) {
    const int distance = std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                         std::abs(seen.blue() - colour.blue());
    return distance <= 24;
  });
}

int JourneyTest::darkPixelsOf(const QRect& area) { return darkPixels(picture(), area); }

bool JourneyTest::shows(const QRect& area, QColor colour, int least, std::chrono::milliseconds bound) {
  return waitUntil([&] { return pixelsNear(area, colour) >= least; }, bound);
}

bool JourneyTest::hides(const QRect& area, QColor colour, std::chrono::milliseconds bound) {
  return waitUntil([&] { return pixelsNear(area, colour) == 0; }, bound);
}

bool JourneyTest::memberHasSession() {
  return !site().db().query("SELECT 1 FROM sessions WHERE uid = ?", {member()}).empty();
}

void JourneyTest::logIn() {
  const auto logins = site().requestsTo("URL_SUFFIX_LOGIN").size();
  tap(screens::tab(screens::kMineTab));
  ASSERT_TRUE(shows(screens::kLoginButtonArea, screens::kBlue)) << "no login screen";
  typeInto(screens::kLoginName, kMemberName);
  typeInto(screens::kLoginPassword, kMemberPassword);
  tap(screens::kLoginButton);
  ASSERT_TRUE(asked("URL_SUFFIX_LOGIN", logins + 1)) << "the login was not sent";
  ASSERT_TRUE(waitUntil([&] { return memberHasSession(); }, kScreenBound)) << "the site opened no session";
}

void JourneyTest::stayLoggedIn() {
  if (!memberHasSession()) logIn();
}

bool JourneyTest::settles(std::chrono::milliseconds bound) {
  const QRect belowStatusBar(0, 20, 375, 647);
  QImage before = picture().copy(belowStatusBar);
  return waitUntil(
      [&] {
        QImage now = picture().copy(belowStatusBar);
        const bool still = now == before;
        before = std::move(now);
        return still;
      },
      bound);
}

bool JourneyTest::opens(QPoint point, std::chrono::milliseconds bound) {
  const QImage bar = picture().copy(screens::kNavigationBar);
  tap(point);
  const bool changed = waitUntil([&] { return picture().copy(screens::kNavigationBar) != bar; }, bound);
  // The bar changes as the new screen starts to slide in: a tap before it stands lands where it was passing.
  standsStill();
  settles();
  return changed;
}

void JourneyTest::standsStill() {
  QImage last = picture();
  waitUntil(
      [&] {
        QImage now = picture();
        const bool still = now == last;
        last = std::move(now);
        return still;
      },
      std::chrono::seconds(3));
}

void JourneyTest::openTab(int index) {
  tap(screens::tab(index));
  settles();
}

// Each back waits for its screen to go before the next, so no tap lands on a screen still sliding out.
void JourneyTest::backToTabs() {
  for (int back = 0; back < 5; ++back) {
    if (pixelsNear(screens::kPublishTab, screens::kBlue) >= screens::kPublishTabPixels) return;
    opens(screens::kBack, 5s);
  }
  ADD_FAILURE() << "the tabs did not show again";
}

}  // namespace journey
