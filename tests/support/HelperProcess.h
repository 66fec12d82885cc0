#pragma once
// Runs part of a test in a fresh copy of the test program. A plain fork of a test that has
// threads (a running site, the queue) can inherit locks those threads held, so the child
// execs at once and runs only the helper test DISABLED_HelperProcess.<name>.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace hvtest {

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the helper with these variables added to the environment (replacing any of the same
// name); returns its pid.
pid_t startHelperProcess(std::string_view name, const Environment& environment);
// The same through a launcher: a program (found on PATH) and its arguments, to which the
// helper's command line is appended.
pid_t startHelperProcess(std::string_view name, const Environment& environment,
                         const std::vector<std::string>& launcher);
// Waits for the process to end; returns its wait status.
int waitForProcess(pid_t pid);
// The same with a bound: a process still running after it is killed and gives nothing.
std::optional<int> waitForProcessWithin(pid_t pid, std::chrono::milliseconds bound);
// A variable of the helper's environment; the empty text when unset.
std::string helperSetting(const char* name);

// A check that something is not loaded yet holds only where no earlier test of the process loaded it. Run on
// its own, as ctest runs each test, the current test goes on here; after others, it runs again on its own in a
// fresh copy of the program, whose result becomes this test's. True where the test goes on.
bool runsAlone();

}  // namespace hvtest
