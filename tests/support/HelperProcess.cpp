/*
 * Starts the test binary anew through fork and exec, and collects the copies by pid. Both uses, a
 * named helper and the current test on its own, go through startCopy(), and the pid it returns
 * must be handed to one of the waiting functions, which reaps the child. Settings travel to the
 * child as environment variables and are read there with helperSetting().
 */
#include "support/HelperProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hvtest {

namespace {

// Runs the program again with these gtest arguments, through the launcher when one is given.
pid_t startCopy(const std::vector<std::string>& gtestArguments, const Environment& environment,
                const std::vector<std::string>& launcher) {
  // Everything exec needs is built before the fork: the child only calls exec.
  std::vector<std::string> arguments = launcher;
  // A launcher needs the binary's real path, because /proc/self/exe would mean the launcher itself
  // once that runs. Without one, argv[0] is a mere label, as execve() gets the path separately.
  arguments.push_back(launcher.empty() ? "helper" : std::filesystem::read_symlink("/proc/self/exe").string());
  arguments.insert(arguments.end(), gtestArguments.begin(), gtestArguments.end());
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    // The "=" keeps variables whose names only begin alike: replacing HOME drops HOME=/root but
    // leaves HOMEPAGE=x.
    const auto replaced = std::any_of(environment.begin(), environment.end(), [&](const auto& added) {
      return variable.starts_with(added.first + "=");
    });
    if (!replaced) variables.emplace_back(variable);
  }
  for (const auto& [key, value] : environment) variables.push_back(key + "=" + value);
  // These pointers lead into the strings above, so neither list may change from here on; exec
  // needs both arrays to end in a null pointer.
  std::vector<char*> argv, envp;
  for (auto& argument : arguments) argv.push_back(argument.data());
  for (auto& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    if (launcher.empty()) {
      ::execve("/proc/self/exe", argv.data(), envp.data());
    } else {
      ::execvpe(argv[0], argv.data(), envp.data());
    }
    ::_exit(127);
  }
  return child;
}

}  // namespace

pid_t startHelperProcess(std::string_view name, const Environment& environment) {
  return startHelperProcess(name, environment, {});
}

pid_t startHelperProcess(std::string_view name, const Environment& environment,
                         const std::vector<std::string>& launcher) {
  return startCopy({"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_HelperProcess." + std::string(name)},
                   environment, launcher);
}

int waitForProcess(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::optional<int> waitForProcessWithin(pid_t pid, std::chrono::milliseconds bound) {
  // A process descriptor turns readable when the process ends, so poll() waits with a bound.
  const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  // Where no descriptor can be had, the wait goes on without the bound.
  if (descriptor < 0) return waitForProcess(pid);
  pollfd ended{descriptor, POLLIN, 0};
  int ready;
  while ((ready = ::poll(&ended, 1, static_cast<int>(bound.count()))) < 0 && errno == EINTR) {
  }
  ::close(descriptor);
  if (ready == 0) {
    ::kill(pid, SIGKILL);
    // A killed child still has to be reaped, or it would stay a zombie.
    waitForProcess(pid);
    return std::nullopt;
  }
  return waitForProcess(pid);
}

std::string helperSetting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool runsAlone() {
  const auto& unit = *::testing::UnitTest::GetInstance();
  const auto& test = *unit.current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  // This also stops the recursion: the copy started below is filtered to one test, so it goes on
  // here instead of starting another copy.
  if (unit.test_to_run_count() == 1) return true;
  const int status = waitForProcess(startCopy({"--gtest_filter=" + name}, {}, {}));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " failed on its own";
  return false;
}

}  // namespace hvtest
