/*
 * Fetches an address into a temporary file and renames that to the destination once it is whole,
 * going on from an earlier part where the site allows it. start queues the work; main claims the
 * temporary file and makes up to two attempts. In attempt the headers decide between appending,
 * writing anew and giving up, and the blocks are then written as they come. A validator file
 * beside the part records which version of the site's file the bytes belong to. Events go out
 * through post, which drops them after a stop.
 */
#include "core/HVFileDownload.h"

#include <charconv>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

#include "core/HVHttpTransport.h"
#include "core/HVOperationQueue.h"
#include "core/MainThread.h"

namespace hv {

namespace {

namespace fs = std::filesystem;

// The whole text must be a number from 0 up: "200" passes, while "", "*", "12x", "-5" and a value
// too large give nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// "bytes 100-199/200", or "bytes */200" when the range was refused.
struct ContentRange {
  std::optional<std::int64_t> first, total;
};

ContentRange contentRangeOf(const HVHttpTransport::ReplyHeaders& headers) {
  ContentRange range;
  const auto found = headers.find("content-range");
  if (found == headers.end()) return range;
  std::string_view value = found->second;
  if (!value.starts_with("bytes ")) return range;
  value.remove_prefix(6);
  const auto slash = value.find('/');
  if (slash == std::string_view::npos) return range;
  range.total = wholeNumber(value.substr(slash + 1));
  range.first = wholeNumber(value.substr(0, std::min(value.find('-'), slash)));
  return range;
}

std::optional<std::string> readValidator(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string value;
  if (!in || !std::getline(in, value) || value.empty()) return std::nullopt;
  return value;
}

// Without a value the old file must go, or a later attempt would resume new bytes under an
// outdated validator.
void keepValidator(const fs::path& file, const std::optional<std::string>& value) {
  std::error_code ignored;
  if (!value) {
    fs::remove(file, ignored);
    return;
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << *value;
}

std::optional<std::int64_t> contentLengthOf(const HVHttpTransport::ReplyHeaders& headers) {
  const auto found = headers.find("content-length");
  return found == headers.end() ? std::nullopt : wholeNumber(found->second);
}

// One writer per temporary file: a download stopped a moment ago may still be writing its last block when the
// next one for the same address starts.
class FileClaims {
 public:
  static FileClaims& shared() {
    static FileClaims claims;
    return claims;
  }
  // Waits without a time limit, so each claim needs its release.
  void claim(const fs::path& file) {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return !held_.contains(file); });
    held_.insert(file);
  }
  void release(const fs::path& file) {
    {
      std::lock_guard lock(mutex_);
      held_.erase(file);
    }
    // Waiters may want different files; waking just one could pick a waiter whose file is still
    // held.
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::set<fs::path> held_;
};

}  // namespace

HVFileDownload::HVFileDownload(std::string address, fs::path destination, fs::path temporary, Events events)
    : address_(std::move(address)),
      destination_(std::move(destination)),
      temporary_(std::move(temporary)),
      events_(std::move(events)) {}

std::shared_ptr<HVFileDownload> HVFileDownload::start(std::string address, fs::path destination, fs::path temporary,
                                                      Events events) {
  std::shared_ptr<HVFileDownload> download(
      new HVFileDownload(std::move(address), std::move(destination), std::move(temporary), std::move(events)));
  HVOperationQueue::GlobalQueue().addOperation(download);
  return download;
}

void HVFileDownload::stop() {
  // One flag serves three readers: the transfer through request.cancelled, the block callback and
  // the events already posted.
  stopped_.store(true);
  cancel();
}

void HVFileDownload::post(std::function<void(Events&)> event) {
  MainThread::instance().post([self = shared_from_this(), event = std::move(event)] {
    // Tested when the event runs, not when it is posted, so one queued before a stop is dropped
    // too. The captured self keeps the download alive until then.
    if (!self->stopped_.load()) event(self->events_);
  });
}

fs::path HVFileDownload::validatorFile() const {
  fs::path file = temporary_;
  file += ".validator";
  return file;
}

void HVFileDownload::forgetPart() const {
  std::error_code ignored;
  fs::remove(temporary_, ignored);
  fs::remove(validatorFile(), ignored);
}

void HVFileDownload::main() {
  FileClaims::shared().claim(temporary_);
  std::string error;
  auto outcome = attempt(error);
  if (outcome == Outcome::StartAgain) {
    // What was kept does not fit the site's file (it changed, or the part is damaged): all of it again.
    forgetPart();
    error.clear();
    outcome = attempt(error);
    // A second request to start again, possible when the part could not be removed, becomes a
    // failure instead of a loop.
    if (outcome == Outcome::StartAgain) {
      outcome = Outcome::Failed;
      error = "the site's ranges do not fit its file";
    }
  }
  // Released before the outcome is posted, so a download of the same file begun from an event need
  // not wait for this one.
  FileClaims::shared().release(temporary_);
  if (outcome == Outcome::Done) {
    post([](Events& events) {
      if (events.finished) events.finished();
    });
  } else {
    post([error](Events& events) {
      if (events.failed) events.failed(error);
    });
  }
}

HVFileDownload::Outcome HVFileDownload::attempt(std::string& error) {
  std::error_code ec;
  const auto kept = fs::is_regular_file(temporary_, ec) ? fs::file_size(temporary_, ec) : 0;
  // If the size cannot be read the part counts as empty.
  std::int64_t have = ec ? 0 : static_cast<std::int64_t>(kept);
  const auto validator = have > 0 ? readValidator(validatorFile()) : std::nullopt;
  // Nothing tells whether the site's file is still the one the part began: all of it again.
  if (!validator) have = 0;
  std::optional<std::int64_t> total;
  bool startAgain = false;
  bool alreadyWhole = false;
  std::ofstream out;

  HVHttpTransport::StreamedGet request;
  request.address = address_;
  // The validator goes along as the If-Range condition: a site whose file is unchanged answers 206
  // with the rest, one whose file changed answers 200 with all of it.
  if (have > 0) {
    request.from = have;
    request.ifRange = validator;
  }
  request.cancelled = &stopped_;
  request.headersSeen = [&](long status, const HVHttpTransport::ReplyHeaders& headers) {
    if (status == 206 && have > 0) {
      const auto range = contentRangeOf(headers);
      // A site that let the condition pass by sends another file's rest under that file's validator.
      const auto now = HVHttpTransport::rangeValidator(headers);
      // Sets the flag and returns false in one go. With 100 bytes kept, "bytes 100-199/200" fits;
      // "bytes 0-199/200" or a missing range does not. A reply without a validator is accepted on
      // its range alone.
      if (range.first != have || (now && now != validator)) return !(startAgain = true);
      total = range.total;
    } else if (status == 200) {
      // The whole file, not the rest: the part goes first, so its bytes never stay under the new validator.
      forgetPart();
      have = 0;
      total = contentLengthOf(headers);
      // Stored before the first block, so a transfer cut off later leaves a part that can be
      // resumed.
      keepValidator(validatorFile(), HVHttpTransport::rangeValidator(headers));
    } else if (status == 416 && have > 0) {
      alreadyWhole = contentRangeOf(headers).total == have;
      startAgain = !alreadyWhole;
      return false;
    } else {
      error = "HTTP " + std::to_string(status);
      return false;
    }
    if (total && *total > kMostBytes) {
      error = "the file is too large";
      return false;
    }
    // By now have is the number of kept bytes that count: above 0 they are appended to, at 0
    // whatever the file holds is cut away.
    out.open(temporary_, std::ios::binary | (have > 0 ? std::ios::app : std::ios::trunc));
    if (!out) {
      error = "cannot write " + temporary_.string();
      return false;
    }
    post([total](Events& events) {
      if (events.expected) events.expected(total);
    });
    if (have > 0) {
      post([](Events& events) {
        if (events.resumed) events.resumed();
      });
    }
    return true;
  };
  request.block = [&](std::string_view block) {
    if (stopped_.load()) return false;
    // With a total of 200 and 150 bytes written, a block of 50 passes and one of 51 is refused.
    // When the site gave no total, kMostBytes alone is the limit.
    if (have + static_cast<std::int64_t>(block.size()) > std::min(total.value_or(kMostBytes), kMostBytes)) {
      error = "the file is larger than announced";
      return false;
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Flushed for each block so that a failed write shows here, before the bytes are counted and
    // reported.
    out.flush();
    if (!out) {
      error = "cannot write " + temporary_.string();
      return false;
    }
    have += static_cast<std::int64_t>(block.size());
    post([bytes = block.size()](Events& events) {
      if (events.received) events.received(bytes);
    });
    return true;
  };
  const auto result = HVHttpTransport::streamGet(request);
  out.close();
  // Asked first, since a stop also breaks off the transfer and would look like an ordinary error.
  // The part and its validator stay for a later resume.
  if (stopped_.load()) {
    error = "stopped";
    return Outcome::Failed;
  }
  if (startAgain) return Outcome::StartAgain;
  if (!error.empty()) return Outcome::Failed;
  // For a part found whole the headers callback ended the transfer itself, so the result says
  // nothing about the file.
  if (!alreadyWhole) {
    if (!result.complete) {
      error = result.error;
      return Outcome::Failed;
    }
    if (total && have != *total) {
      error = "the file came short";
      return Outcome::Failed;
    }
  }
  // The destination changes only here, after the checks. If the rename fails, the part and its
  // validator stay, and a later attempt can find the part already whole.
  fs::rename(temporary_, destination_, ec);
  if (ec) {
    error = ec.message();
    return Outcome::Failed;
  }
  fs::remove(validatorFile(), ec);
  return Outcome::Done;
}

}  // namespace hv
