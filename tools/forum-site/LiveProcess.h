#pragma once
// Helpers for the programs the live stack runs beside the site: each on a free loopback port, its output kept
// out of the caller's.
#include <string>
#include <sys/types.h>
#include <vector>

namespace forumsite::liveprocess {

int freePort();
bool accepts(int port);
// The program's process id, or -1 when no process could be made (a program that is not there ends at once
// with status 127). The program ends with the thread that started it.
pid_t spawn(const std::vector<std::string>& arguments);
// Waits, within a bound, until the program listens on the port; false when it does not.
bool waitUntilAccepting(pid_t pid, int port);
// Waits, within a bound, until nothing listens on the port (a program of a run that just ended may still be
// going); false when something still does.
bool waitUntilFree(int port);
// Ends the program and waits for it; the pid becomes -1.
void end(pid_t& pid);

}  // namespace forumsite::liveprocess
