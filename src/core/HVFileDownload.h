#pragma once
// One address fetched into a file on the shared queue. The bytes go to a temporary file as they come, and an
// earlier download of the same address cut short continues from where its temporary file ends (a Range
// request) when the site still has the file that part began: the first answer's validator is kept beside the
// part and sent as If-Range, so a changed file comes whole, and a part without one starts again. The file
// takes its final name only once whole. Events reach the main thread until stop().
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/HVOperation.h"

namespace hv {

class HVFileDownload : public HVOperation, public std::enable_shared_from_this<HVFileDownload> {
 public:
  struct Events {
    std::function<void(std::optional<std::int64_t> total)> expected;  // the whole file's size, when the site says
    // The site sends the rest of the part kept, so the part may be read; never when it sends the file whole.
    std::function<void()> resumed;
    std::function<void(std::size_t bytes)> received;
    std::function<void()> finished;  // the file has its final name
    std::function<void(const std::string& error)> failed;
  };
  // No file grows past this: an address is not trusted to end.
  static constexpr std::int64_t kMostBytes = 16 << 20;

  static std::shared_ptr<HVFileDownload> start(std::string address, std::filesystem::path destination,
                                               std::filesystem::path temporary, Events events);
  // Ends the transfer; no event follows. The temporary file stays for a later download to continue. Main thread.
  void stop();

  void main() override;

 private:
  HVFileDownload(std::string address, std::filesystem::path destination, std::filesystem::path temporary,
                 Events events);
  enum class Outcome { Done, Failed, StartAgain };
  Outcome attempt(std::string& error);
  std::filesystem::path validatorFile() const;
  void forgetPart() const;
  void post(std::function<void(Events&)> event);

  const std::string address_;
  const std::filesystem::path destination_;
  const std::filesystem::path temporary_;
  Events events_;
  std::atomic<bool> stopped_{false};
};

}  // namespace hv
