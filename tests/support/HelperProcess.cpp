#include "support/HelperProcess.h"

#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hvtest {

pid_t startHelperProcess(std::string_view name, const Environment& environment) {
  // Everything exec needs is built before the fork: the child only calls exec.
  std::vector<std::string> arguments{"helper", "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=DISABLED_HelperProcess." + std::string(name)};
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  for (const auto& [key, value] : environment) variables.push_back(key + "=" + value);
  std::vector<char*> argv, envp;
  for (auto& argument : arguments) argv.push_back(argument.data());
  for (auto& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ::execve("/proc/self/exe", argv.data(), envp.data());
    ::_exit(127);
  }
  return child;
}

int waitForProcess(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

std::string helperSetting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace hvtest
