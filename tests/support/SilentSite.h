#pragma once
// A site that takes every connection and every request, and never answers: a site stopped (SIGSTOP) or hung.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hvtest {

class SilentSite {
 public:
  SilentSite();  // listens on a free port of 127.0.0.1
  ~SilentSite();
  SilentSite(const SilentSite&) = delete;
  SilentSite& operator=(const SilentSite&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Connections taken so far (each holds a request nobody answers).
  int connections() const { return connections_; }

 private:
  void takeConnections();

  int listening_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::vector<int> taken_;
  std::thread thread_;
};

}  // namespace hvtest
