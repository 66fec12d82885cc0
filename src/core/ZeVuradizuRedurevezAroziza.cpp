#include "core/ZeVuradizuRedurevezAroziza.h"

#include "core/HVCrashFrames.h"
#include "core/HVCrashReport.h"
#include "core/HVAtomicFile.h"
#include "core/HVFileManagerHelper.h"
#include "core/HVHttpTransport.h"
#include "core/HVJson.h"
#include "core/HVPaths.h"
#include "core/HVSignalStack.h"
#include "core/VIDAZ_Data.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <typeinfo>

namespace hv {
namespace {

// SIGTERM is how a desktop session ends a program, SIGPIPE a closed socket, and SIGKILL
// cannot be caught: none of them is a crash.
constexpr int kFatalSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP};
constexpr int kMaxFrames = 128;
constexpr double kSendTimeOut = 15;

// Everything the handlers touch is prepared here beforehand, so they never allocate.
struct HandlerState {
  char reportPath[PATH_MAX] = {};
  char temporaryPath[PATH_MAX] = {};
  std::string projectType;
  std::string header;  // the first two lines of a report: marker and context
  std::atomic<const char*> serverVersion{"(null)"};
  std::atomic<int> reports{0};
};

HandlerState& state() {
  static HandlerState instance;
  return instance;
}

// Versions stay alive for the whole run: a handler may be reading an older one.
void keepServerVersion(const std::optional<std::string>& version) {
  static std::mutex mutex;
  static std::deque<std::string> versions;
  if (!version) {
    state().serverVersion = "(null)";
    return;
  }
  std::string oneLine = *version;
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  std::lock_guard lock(mutex);
  versions.push_back(std::move(oneLine));
  state().serverVersion = versions.back().c_str();
}

void writeText(int fd, const char* text) { HVCrashFrames::writeAll(fd, text); }

void writeDecimal(int fd, int value) {
  char digits[16];
  int i = sizeof digits;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[--i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  if (value < 0) digits[--i] = '-';
  HVCrashFrames::writeAll(fd, {digits + i, sizeof digits - static_cast<std::size_t>(i)});
}

// Async-signal-safe: open, write, fsync, close and rename only. The cause line is written by
// the callback, then the frames as modules and offsets, then the finished file replaces any
// older report at once.
template <class WriteCause>
void writeReport(void* const* frames, int frameCount, WriteCause writeCause) {
  auto& s = state();
  const int fd = ::open(s.temporaryPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  HVCrashFrames::writeAll(fd, s.header);
  writeText(fd, s.serverVersion.load());
  writeText(fd, "\n");
  writeCause(fd);
  writeText(fd, "\n");
  HVCrashFrames::write(fd, frames, frameCount);
  ::fsync(fd);
  ::close(fd);
  ::rename(s.temporaryPath, s.reportPath);
}

// A fault while the one report is being taken (in the reporter itself, or on another thread)
// ends the process at once the way the signal would have without a handler.
[[noreturn]] void endWithDefaultAction(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(128 + signal);
}

void onSignal(int signal, siginfo_t*, void* context) {
  if (state().reports.fetch_add(1) != 0) endWithDefaultAction(signal);
  void* frames[kMaxFrames];
  const int frameCount = HVCrashFrames::walk(context, frames, kMaxFrames);
  writeReport(frames, frameCount, [signal](int fd) {
    writeText(fd, "signal ");
    writeDecimal(fd, signal);
  });
  ZeVuradizuRedurevezAroziza::uninstall();
  ::raise(signal);
}

std::string currentExceptionJson() {
  boost::json::object exception{{"name", "unknown"}, {"reason", ""}};
  if (const std::type_info* type = abi::__cxa_current_exception_type()) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                     &std::free);
    exception["name"] = status == 0 && name ? name.get() : type->name();
  }
  try {
    if (auto current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::exception& e) {
    exception["reason"] = e.what();
  } catch (...) {
  }
  return boost::json::serialize(exception);
}

// Not a signal handler: the unwinder may run here. A second entry (or a fault while the
// report is built, which reaches onSignal) ends the process without a report.
[[noreturn]] void onTerminate() {
  if (state().reports.fetch_add(1) != 0) {
    ZeVuradizuRedurevezAroziza::uninstall();
    std::abort();
  }
  void* frames[kMaxFrames];
  const int frameCount = ::backtrace(frames, kMaxFrames);
  const std::string exception = currentExceptionJson();
  writeReport(frames, frameCount, [&exception](int fd) {
    writeText(fd, "exception ");
    HVCrashFrames::writeAll(fd, exception);
  });
  ZeVuradizuRedurevezAroziza::uninstall();
  std::abort();
}

void copyPath(char (&target)[PATH_MAX], const std::filesystem::path& path) {
  std::strncpy(target, path.c_str(), PATH_MAX - 1);
}

void send(const HVCrashReport& report, bool* answered) {
  const auto address = VIDAZ_Data::sharedVIDAZ_Data().crashReportAddress();
  if (!address) return;
  const auto reply = HVHttpTransport::postForm(*address, report.formFields(), kSendTimeOut, 0);
  if (answered) *answered = reply.has_value();
}

}  // namespace

void ZeVuradizuRedurevezAroziza::setDefaultHandlerWithProjectType(std::string_view projectType) {
  auto& s = state();
  const auto file = pendingReportFile();
  HVFileManagerHelper::createDirectoryAtPath(file.parent_path());
  copyPath(s.reportPath, file);
  copyPath(s.temporaryPath, file.string() + ".partial");
  s.projectType = projectType;
  s.header = "HVCRASH 1\n" + boost::json::serialize(HVCrashReport::currentContext(projectType)) + "\n";
  keepServerVersion(VIDAZ_Data::sharedVIDAZ_Data().serverVersionPHP());
  s.reports = 0;

  // The first backtrace loads the unwinder, which allocates; do it now rather than in the
  // terminate handler.
  void* warmUp[1];
  ::backtrace(warmUp, 1);
  HVCrashFrames::prepare();
  HVSignalStack::installOnThisThread();

  std::set_terminate(onTerminate);
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const int signal : kFatalSignals) ::sigaction(signal, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);
}

void ZeVuradizuRedurevezAroziza::uninstall() {
  std::set_terminate(nullptr);
  for (const int signal : kFatalSignals) ::signal(signal, SIG_DFL);
}

void ZeVuradizuRedurevezAroziza::noteServerVersion(std::string_view version) {
  keepServerVersion(std::string(version));
}

void ZeVuradizuRedurevezAroziza::sendErrInforWithTitle(const boost::json::value& title,
                                                        const std::vector<std::string>& callStack) {
  const auto version = VIDAZ_Data::sharedVIDAZ_Data().serverVersionPHP();
  const std::string titleText = title.is_string() ? std::string(title.as_string()) : prettyJson(title);
  const HVCrashReport report{HVCrashReport::currentContext(state().projectType), version.value_or("(null)"), titleText,
                             callStack};
  send(report, nullptr);
}

bool ZeVuradizuRedurevezAroziza::sendPendingReport() {
  const auto file = pendingReportFile();
  const auto text = HVAtomicFile::read(file);
  if (!text) return false;
  const auto report = HVCrashReport::parse(*text);
  bool answered = false;
  if (report) send(*report, &answered);
  // A report that cannot be read never will be; one the endpoint missed waits for the next launch.
  if (!report || answered) std::filesystem::remove(file);
  return answered;
}

std::vector<std::string> ZeVuradizuRedurevezAroziza::backtrace() {
  void* frames[kMaxFrames];
  const int frameCount = ::backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, frameCount), &std::free);
  std::vector<std::string> stack;
  for (int i = 1; symbols && i < frameCount && stack.size() < 5; ++i) stack.emplace_back(symbols.get()[i]);
  return stack;
}

std::filesystem::path ZeVuradizuRedurevezAroziza::pendingReportFile() {
  return HVPaths::libraryDirectory() / "CrashReport" / "report.txt";
}

}  // namespace hv
