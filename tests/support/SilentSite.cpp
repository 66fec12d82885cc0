/*
 * Listens on the loopback address and runs one thread that accepts connections and keeps them open
 * without reading or writing, so a client connects and then waits. A pipe ends that thread: the
 * destructor writes a byte, joins, and only then closes the descriptors, because the thread polls
 * them and fills taken_ without a lock.
 */
#include "support/SilentSite.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace hvtest {

SilentSite::SilentSite() {
  listening_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in address is still 0, so bind() takes a free one and getsockname() writes it back
  // for baseUrl().
  socklen_t length = sizeof address;
  if (listening_ < 0 || ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listening_, 64) != 0 || ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(stop_, O_CLOEXEC) != 0) {
    throw std::runtime_error("the silent site cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { takeConnections(); });
}

SilentSite::~SilentSite() {
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(stop_[1], &byte, 1);
  thread_.join();
  for (const int connection : taken_) ::close(connection);
  for (const int end : {listening_, stop_[0], stop_[1]}) ::close(end);
}

void SilentSite::takeConnections() {
  pollfd watched[2] = {{listening_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
  // The stop pipe is looked at before the listening socket, so a stop wins over connections still
  // waiting.
  while (::poll(watched, 2, -1) >= 0 && !(watched[1].revents & POLLIN)) {
    if (!(watched[0].revents & POLLIN)) continue;
    const int connection = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    taken_.push_back(connection);
    ++connections_;
  }
}

}  // namespace hvtest
