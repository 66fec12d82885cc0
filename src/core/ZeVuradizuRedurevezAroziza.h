#pragma once
// The crash reporter. A fatal signal or an uncaught exception leaves one report file behind,
// written with async-signal-safe calls only; the next launch posts it to the crash-feedback
// endpoint. A broken pipe is not a crash: SIGPIPE is ignored for the whole process.
#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class ZeVuradizuRedurevezAroziza {
 public:
  // Installs the handlers; the project type goes with every report.
  static void setDefaultHandlerWithProjectType(std::string_view projectType);

  // Sends one report at once (synchronous, 15 s, no retry), for failures the app caught
  // itself; the title is a text or a map written as its JSON text. Crash reporting stays on.
  static void sendErrInforWithTitle(const boost::json::value& title, const std::vector<std::string>& callStack);

  // Posts the report a crash of an earlier run left and removes it once the endpoint has
  // answered. Synchronous: call it off the main thread. True when a report was delivered.
  static bool sendPendingReport();

  // Symbol texts of the caller's stack, at most five, the caller's own frame first.
  static std::vector<std::string> backtrace();

  // Keeps the server version for reports; the handlers cannot ask for it when they run.
  static void noteServerVersion(std::string_view version);

  // Clears the exception handler and puts every caught signal back to its default action.
  static void uninstall();

  static std::filesystem::path pendingReportFile();
};

}  // namespace hv
