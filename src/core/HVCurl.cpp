#include "core/HVCurl.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>

namespace hv {
namespace {

// Set up before main, on the only thread there is: set up by the first transfer on a worker, it could run while
// the exit tears down the TLS library under it.
struct CurlSetUp {
  CurlSetUp() { curl_global_init(CURL_GLOBAL_DEFAULT); }
} const curlSetUp;

// The sockets of every transfer set up to end with the run. A socket is shut down rather than closed when the run
// ends, so its number stays taken until its transfer lets it go, and a transfer waiting on it wakes at once.
class Sockets {
 public:
  static Sockets& shared() {
    static auto* sockets = new Sockets;  // transfers may outlive the exit's destructors
    return *sockets;
  }
  curl_socket_t open(const curl_sockaddr& address) {
    std::lock_guard lock(mutex_);
    if (ended_) return CURL_SOCKET_BAD;
    const int made = ::socket(address.family, address.socktype | SOCK_CLOEXEC, address.protocol);
    if (made < 0) return CURL_SOCKET_BAD;
    open_.insert(made);
    return made;
  }
  int close(curl_socket_t socket) {
    std::lock_guard lock(mutex_);
    open_.erase(socket);
    return ::close(socket);
  }
  void endAll() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    for (const curl_socket_t socket : open_) ::shutdown(socket, SHUT_RDWR);
  }
  bool ended() const { return ended_; }
  void allow() {
    std::lock_guard lock(mutex_);
    ended_ = false;
  }

 private:
  std::mutex mutex_;
  std::atomic<bool> ended_{false};
  std::set<curl_socket_t> open_;
};

curl_socket_t openSocket(void*, curlsocktype, curl_sockaddr* address) { return Sockets::shared().open(*address); }

int closeSocket(void*, curl_socket_t socket) { return Sockets::shared().close(socket); }

// Also ends what holds no socket yet: a name being looked up.
int goOn(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return HVCurlTransfersEnded() ? 1 : 0; }

}  // namespace

CURL* HVCurlEasyInit() { return curl_easy_init(); }

void HVCurlEndWithTheRun(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
  curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, goOn);
}

void HVCurlEndAllTransfers() { Sockets::shared().endAll(); }

bool HVCurlTransfersEnded() { return Sockets::shared().ended(); }

void HVCurlAllowTransfersForTesting() { Sockets::shared().allow(); }

}  // namespace hv
