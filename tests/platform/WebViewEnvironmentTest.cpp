#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/WebView.h"
#include "support/HelperProcess.h"

extern char** environ;

namespace {

std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable(*entry);
    const auto equals = variable.find('=');
    variables[variable.substr(0, equals)] = equals == std::string::npos ? "" : variable.substr(equals + 1);
  }
  return variables;
}

// The engine readied as the client's main() readies it for a window. Every program the client starts from then
// on (a link handed to the desktop, a browser started that way) inherits what the environment holds after it.
TEST(DISABLED_HelperProcess, EngineReadiedForAWindow) {
  const auto member = environment();
  ui::WebView::prepareEngine();
  // As root the engine runs without its sandbox, a switch it takes from the environment only.
  const std::set<std::string> sandbox = {"QTWEBENGINE_DISABLE_SANDBOX", "QTWEBENGINE_CHROMIUM_FLAGS"};
  std::vector<std::string> added;
  for (const auto& [name, value] : environment()) {
    if (::geteuid() == 0 && sandbox.contains(name)) continue;
    const auto before = member.find(name);
    if (before == member.end() || before->second != value) added.push_back(name + "=" + value);
  }
  EXPECT_EQ(added, std::vector<std::string>{});
}

TEST(WebViewEnvironmentTest, TheProgramsTheClientStartsInAWindowGetTheMembersEnvironment) {
  const int status =
      hvtest::waitForProcess(hvtest::startHelperProcess("EngineReadiedForAWindow", {{"QT_QPA_PLATFORM", "xcb"}}));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the client added to the environment its children inherit";
}

}  // namespace
