// Where secrets go at start: the desktop's secret service when it answers on the session bus
// without asking the member anything, else the file store. Each start runs in a child process with a bus of its own: a private bus
// with a headless secret service, or an address where no bus answers.
#include "core/HVFileSecretStore.h"
#include "core/HVPaths.h"
#include "core/HVSecretStore.h"
#include "core/HVUserData.h"

#include "support/HelperProcess.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace hv {
namespace {

HVFileSecretStore fileStore() {
  return HVFileSecretStore([] { return HVPaths::keychainDirectory(); });
}

// The start as the app makes it: the store is chosen, then the session is read.
TEST(DISABLED_HelperProcess, SecretStoreStart) {
  const auto root = hvtest::helperSetting("HV_HELPER_ROOT");
  if (root.empty()) GTEST_SKIP();
  HVPaths::setRootForTesting(root);
  hvtest::LogLines log;
  HVSecretStore::chooseAtStart();
  auto& session = HVUserData::sharedInstance();
  if (hvtest::helperSetting("HV_HELPER_EXPECT") == "file") {
    EXPECT_EQ(log.count("No secret service answers on the session bus: secrets are kept in " + root), 1u);
    EXPECT_FALSE(HVSecretStore::previousStore());
    session.noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec");
    EXPECT_TRUE(fileStore().load("session.key"));
    if (hvtest::helperSetting("HV_HELPER_NO_SERVICE") == "1") {
      // Nothing was started on demand for the look.
      const int owned = std::system(
          "gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
          "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets | grep -q false");
      EXPECT_EQ(owned, 0) << "a secret service was started on demand";
    }
    return;
  }
  EXPECT_EQ(log.count("Secrets are kept in the desktop's secret service"), 1u);
  EXPECT_EQ(log.count("Removed 1 leftover secret file(s)"), 1u);
  // The session sealed under the file's key opened once and now lives under the service's key.
  EXPECT_EQ(session.currentUserValue("token"), "tok");
  EXPECT_EQ(session.currentUserValue("passWord"), "p");
  EXPECT_EQ(log.count("sealed again under a key of the desktop's secret service"), 1u);
  EXPECT_TRUE(fileStore().names().empty());
  EXPECT_TRUE(HVSecretStore::instance().load("session.key"));
  EXPECT_EQ(HVUserData::readKeyChainPassWord(), "DEVICE-1");
  session.reloadFromFile();  // as the next start reads it
  EXPECT_EQ(session.currentUserValue("token"), "tok");
}

bool onPath(const char* program) {
  const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

class SecretStoreChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HVPaths::setRootForTesting(root_.path());
    HVUserData::sharedInstance().reloadFromFile();
  }
  void TearDown() override {
    HVUserData::sharedInstance().resetForTesting();
    HVPaths::setRootForTesting(std::nullopt);
  }

  // The start in a child whose session bus is given by the launcher and environment.
  int startInChild(const std::string& expect, hvtest::Environment environment,
                   const std::vector<std::string>& launcher = {}) {
    environment.insert(environment.end(), {{"HV_HELPER_ROOT", root_.path().string()}, {"HV_HELPER_EXPECT", expect}});
    const pid_t child = hvtest::startHelperProcess("SecretStoreStart", environment, launcher);
    return hvtest::waitForProcessWithin(child, std::chrono::seconds(60)).value_or(-1);
  }

  hvtest::TempDir root_;
};

TEST_F(SecretStoreChoiceTest, WithoutASecretServiceTheFileStoreKeepsTheKeyAndSaysSo) {
  const auto status =
      startInChild("file", {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root_.path() / "no-bus").string()}});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed: " << status;
}

// Each of these would have the desktop ask for a password (create a keyring, unlock one) or start a bus or a
// service; the start must go on with the file store instead. The private bus is a daemon of the test's own,
// able to start the desktop's secret service on demand as a desktop's bus is.
TEST_F(SecretStoreChoiceTest, ALockedOrMissingKeyringOrNoBusLeavesTheStartToTheFileStore) {
  for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "gdbus"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed";
  }
  const auto desktop = root_.path() / "desktop";
  std::filesystem::create_directories(desktop / "run");
  ::chmod((desktop / "run").c_str(), 0700);
  const auto config = root_.path() / "bus.conf";
  std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << root_.path().string()
                        << "</listen><standard_session_servicedirs/><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>";
  const auto privateBus = [&](const std::string& script) {
    return std::vector<std::string>{"dbus-run-session", "--config-file=" + config.string(), "--", "sh", "-c",
                                    script + "exec \"$@\"", "private-bus"};
  };
  const hvtest::Environment home{{"HOME", desktop.string()},
                                 {"XDG_DATA_HOME", (desktop / "data").string()},
                                 {"XDG_RUNTIME_DIR", (desktop / "run").string()},
                                 {"DISPLAY", ""}};
  struct Case {
    const char* name;
    std::vector<std::string> launcher;
    hvtest::Environment environment;
  };
  const std::string startKeyring =
      "printf hv | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "
      "gdbus wait --session --timeout 30 org.freedesktop.secrets && ";
  const std::vector<Case> cases = {
      {"a private bus whose secret service would start on demand", privateBus(""), {{"HV_HELPER_NO_SERVICE", "1"}}},
      {"a running service whose keyring is locked",
       privateBus(startKeyring +
                  "gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets "
                  "--method org.freedesktop.Secret.Service.Lock \"['/org/freedesktop/secrets/collection/login']\" "
                  ">/dev/null && "),
       {}},
      {"no bus at all", {}, {{"DBUS_SESSION_BUS_ADDRESS", ""}}},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    auto environment = home;
    environment.insert(environment.end(), each.environment.begin(), each.environment.end());
    const auto status = startInChild("file", environment, each.launcher);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed: " << status;
    std::filesystem::remove_all(HVPaths::keychainDirectory());
  }
}

TEST_F(SecretStoreChoiceTest, TheDesktopServiceTakesOverAFileKeyOnceAndKeepsItsOwn) {
  for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "gdbus"}) {
    if (!onPath(program)) GTEST_SKIP() << program << " is not installed";
  }
  // A run without the service: the session sealed under a key in the file store.
  auto& session = HVUserData::sharedInstance();
  ASSERT_TRUE(session.noNotificationSetUserName("u", "p", "7", std::nullopt, "tok", "sec"));
  ASSERT_TRUE(HVUserData::saveKeyChainPassWord("DEVICE-1"));
  std::ofstream(HVPaths::keychainDirectory() / ".secrets.json.Ab12Cd") << "{\"session.key\":\"killed write\"}";

  // The next start finds a secret service on a private bus, its keyring under the test root.
  const auto desktop = root_.path() / "desktop";
  std::filesystem::create_directories(desktop / "run");
  ::chmod((desktop / "run").c_str(), 0700);
  const std::vector<std::string> privateBus{
      "dbus-run-session",
      "--",
      "sh",
      "-c",
      "printf hv | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "
      "gdbus wait --session --timeout 30 org.freedesktop.secrets && exec \"$@\"",
      "private-bus"};
  const auto status = startInChild("desktop",
                                   {{"HOME", desktop.string()},
                                    {"XDG_DATA_HOME", (desktop / "data").string()},
                                    {"XDG_RUNTIME_DIR", (desktop / "run").string()}},
                                   privateBus);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed: " << status;

  // The data folder alone no longer opens the session's secrets.
  EXPECT_TRUE(fileStore().names().empty());
  session.reloadFromFile();
  EXPECT_EQ(session.currentUid(), "7");
  EXPECT_FALSE(session.currentUserValue("token"));
  EXPECT_FALSE(std::filesystem::exists(HVPaths::keychainDirectory() / ".secrets.json.Ab12Cd"));
}

}  // namespace
}  // namespace hv
