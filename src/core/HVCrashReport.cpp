/*
 * Turns the text left by a crashed run into a report, and the report into form fields.
 * currentContext collects what the running app knows about itself as a flat object of texts. parse
 * reads a file laid out as marker, context, server version, cause and then one raw frame per line,
 * and the cause decides how title and stack are built. formFields looks the context up by the keys
 * currentContext uses, so a key renamed in one must be renamed in the other.
 */
#include "core/HVCrashReport.h"

#include "core/HVCrashFrames.h"
#include "core/HVJson.h"
#include "core/HVResources.h"
#include "core/VIDAZ_Data.h"

#include <cstdlib>
#include <sstream>
#include <sys/utsname.h>

namespace hv {
namespace {

// Frames of the reporter itself that head a stack taken in the terminate handler; a signal's
// stack starts at the interrupted instruction.
constexpr std::size_t kTerminateHandlerFrames = 4;
constexpr std::size_t kSignalFramesKept = 5;

// An unreadable file gives textOf's text for null, so the context can still be built.
std::string resourceText(std::string_view file, std::string_view key) {
  const auto json = HVResources::readJson(file);
  return json ? textOf(hv_getObjectForKey(&*json, key)) : textOf(nullptr);
}

std::vector<std::string> linesOf(std::istream& in) {
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> framesFrom(const std::vector<std::string>& lines, std::size_t skip, std::size_t keep) {
  std::vector<std::string> frames;
  // A skip beyond the end gives an empty stack: 3 lines with skip 4 never enter the loop.
  for (std::size_t i = skip; i < lines.size() && frames.size() < keep; ++i) {
    frames.push_back(HVCrashFrames::symbolise(lines[i]));
  }
  return frames;
}

// The title is itself JSON text and repeats the symbolised frames.
std::string signalTitle(int signal, const std::vector<std::string>& frames) {
  boost::json::array addresses(frames.begin(), frames.end());
  return prettyJson(boost::json::object{{"UncaughtExceptionHandlerSignalKey", signal},
                                        {"UncaughtExceptionHandlerAddressesKey", std::move(addresses)}});
}

}  // namespace

boost::json::object HVCrashReport::currentContext(std::string_view projectType) {
  auto& table = VIDAZ_Data::sharedVIDAZ_Data();
  const auto holvan = boost::json::value(table.holvanInfoDic());
  // Zeroed first because the result of uname is not checked: after a failure its fields read as
  // empty texts.
  struct utsname system {};
  ::uname(&system);
  const bool brevant = textOf(hv_getObjectForKey(holvan, "forum_PoweredBy")) == "brevant";
  return {{"appName", resourceText("Info.json", "CFBundleDisplayName")},
          {"appVersion", resourceText("Info.json", "CFBundleVersion")},
          {"appKey", resourceText("Station-Setting.json", "ForumKey")},
          {"projectType", projectType},
          {"projectVersion", textOf(hv_getObjectForKey(holvan, "projectVersion"))},
          {"phoneSystemVersion", std::string(system.sysname) + " " + system.release},
          {"phoneType", system.machine},
          {"site", textOf(hv_getObjectForKey(holvan, "holvanRequestDominUrl"))},
          {"platform", brevant ? "brevant" : "holvan"}};
}

std::optional<HVCrashReport> HVCrashReport::parse(std::string_view fileText) {
  std::istringstream in{std::string(fileText)};
  const auto lines = linesOf(in);
  // Four lines are the least a report has; the stack after them may be empty, and begin() + 4
  // below relies on this test.
  if (lines.size() < 4 || lines[0] != "HVCRASH 1") return std::nullopt;
  auto context = parseJson(lines[1]);
  if (!context || !context->is_object()) return std::nullopt;
  HVCrashReport report{std::move(context->as_object()), lines[2], {}, {}};
  const std::vector<std::string> rest(lines.begin() + 4, lines.end());
  const std::string& cause = lines[3];
  if (cause.starts_with("signal ")) {
    report.callStack = framesFrom(rest, 0, kSignalFramesKept);
    // 7 is the length of "signal ", so "signal 11" gives 11; text that is no number gives 0. The
    // title needs the frames, so they are made first.
    report.title = signalTitle(std::atoi(cause.c_str() + 7), report.callStack);
    return report;
  }
  if (cause.starts_with("exception ")) {
    const auto exception = parseJson(cause.substr(10));
    if (!exception) return std::nullopt;
    report.title = "exception_name:" + textOf(hv_getObjectForKey(*exception, "name")) +
                   " reason:" + textOf(hv_getObjectForKey(*exception, "reason"));
    // rest.size() as the limit means no limit: of 12 raw frames the last 8 stay.
    report.callStack = framesFrom(rest, kTerminateHandlerFrames, rest.size());
    return report;
  }
  return std::nullopt;
}

boost::json::object HVCrashReport::formFields() const {
  const auto field = [this](std::string_view key) { return textOf(context.if_contains(key)); };
  // With site S, platform holvan, version (null) and title T this reads "S | holvan-(null) | T".
  const std::string mainInfo = field("site") + " | " + field("platform") + "-" + serverVersion + " | " + title;
  boost::json::array stack(callStack.begin(), callStack.end());
  return {{"mainInfo", mainInfo},
          {"stackTraceInfo", prettyJson(stack)},
          {"platType", "5"},
          {"appName", field("appName")},
          {"appVersion", field("appVersion")},
          {"appKey", field("appKey")},
          {"userId", ""},
          {"projectType", field("projectType")},
          {"projectVersion", field("projectVersion")},
          {"phoneSystemVersion", field("phoneSystemVersion")},
          {"phoneType", field("phoneType")}};
}

}  // namespace hv
