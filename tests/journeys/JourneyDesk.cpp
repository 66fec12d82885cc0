/*
 * Spawns programs through one helper, reads what they print through pipes under a deadline, and
 * drives a private X server for the journeys. Constructing a desk starts the server and learns its
 * display number; attach() then stores the id of a window, which the pointer, keyboard, close,
 * hint and picture methods use, so it has to succeed before them. Input goes out as xdotool runs,
 * while the close message and the size hints go over a direct xcb connection. Process ids are
 * passed by reference to the ending functions, which set them to -1 once the process is reaped.
 */
#include "journeys/JourneyDesk.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace journey {
namespace {

using Clock = std::chrono::steady_clock;

// Copies this process's variables except those that `added` sets, then appends `added`, so no name
// it sets appears twice with the old value first.
std::vector<std::string> withVariables(const std::vector<std::string>& added) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable(*entry);
    // The name keeps its '=': an added "DISPLAY=:5" drops "DISPLAY=:0" but leaves "DISPLAY_NAME=x"
    // alone.
    const auto name = variable.substr(0, variable.find('=') + 1);
    bool replaced = false;
    for (const auto& value : added) replaced = replaced || value.starts_with(name);
    if (!replaced) variables.push_back(variable);
  }
  variables.insert(variables.end(), added.begin(), added.end());
  return variables;
}

// Spawns with stdin from /dev/null, stdout to `out` (or /dev/null), stderr to `err` (or /dev/null) and
// `extra` as descriptor 3 when given; the signal mask cleared, as the site's threads block its stop signals.
pid_t spawnWith(const std::vector<std::string>& arguments, const std::vector<std::string>& environment, int out,
                int err, int extra = -1) {
  // argv and envp hold bare pointers into these strings and into `arguments`, so neither may
  // change or go away before posix_spawnp returns.
  std::vector<std::string> variables = withVariables(environment);
  std::vector<char*> argv, envp;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  for (auto& variable : variables) envp.push_back(variable.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  if (out >= 0) {
    // The copy made by dup2 stays open across exec, while the caller's own descriptor, opened
    // close-on-exec, does not reach the program.
    posix_spawn_file_actions_adddup2(&files, out, 1);
  } else {
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  }
  if (err >= 0) {
    posix_spawn_file_actions_adddup2(&files, err, 2);
  } else {
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  }
  if (extra >= 0) posix_spawn_file_actions_adddup2(&files, extra, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // With the attributes' default group of 0 the child leads a process group of its own, so a
  // Ctrl+C in the terminal that runs the tests does not hit it directly.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &files, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawnp returns the error number instead of setting errno; callers only see -1.
  return failed != 0 ? -1 : pid;
}

// Reads what the descriptor gives until it closes or the deadline passes.
std::string readUntil(int descriptor, Clock::time_point deadline, const std::function<bool(const std::string&)>& enough) {
  std::string text;
  char buffer[65536];
  // `enough` is asked before each read, with all the text so far, so it can match something that
  // arrived in pieces.
  while (!enough(text)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{descriptor, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    // A signal cut the wait short: going round again works out the time left anew, so
    // interruptions do not extend the deadline.
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    const auto got = ::read(descriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 means that no write end is open any more, which is why the callers close their
    // own copy of it right after spawning.
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// Polls without blocking, and looks at least once even when the deadline has already passed. A
// result means the process is reaped and its pid must not be used again. None means it still runs
// or cannot be waited for.
std::optional<int> waitWithin(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    // A program ended by SIGTERM (15) gives 143, as a shell reports it.
    if (ended == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// An X window dump of a true-colour screen with three or four bytes a pixel, the lowest byte first: what
// Xvfb's 24-bit screen gives, read in place of a picture format the grabber would spend most of its time
// encoding.
QImage screenOf(const std::string& dump) {
  // The header is a row of big-endian 32-bit numbers: index 4 is bytes 16 to 19, and 00 00 03 20
  // there reads as 800. Past the end it gives 0, so an empty dump fails the format check below.
  const auto field = [&](int index) -> std::uint32_t {
    const auto at = static_cast<std::size_t>(index) * 4;
    if (dump.size() < at + 4) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(dump.data() + at);
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
  };
  constexpr int kHeaderSize = 0, kFormat = 2, kWidth = 4, kHeight = 5, kByteOrder = 7, kBitsPerPixel = 11,
                kBytesPerLine = 12, kColours = 19;
  constexpr std::uint32_t kZPixmap = 2, kLowestByteFirst = 0, kColourEntryBytes = 12;
  const std::uint64_t width = field(kWidth), height = field(kHeight), line = field(kBytesPerLine),
                      pixelBytes = field(kBitsPerPixel) / 8;
  // The pixels come after the header and the colour table: a header of 104 bytes with 256 colours
  // puts them at 104 + 256 * 12 = 3176.
  const std::uint64_t start = std::uint64_t(field(kHeaderSize)) + std::uint64_t(field(kColours)) * kColourEntryBytes;
  // These checks have to come before the QImage, which reads the memory it is given without
  // knowing the dump's size. A line may be longer than its pixels need, never shorter: 800 pixels
  // of 4 bytes need 3200.
  if (field(kFormat) != kZPixmap || field(kByteOrder) != kLowestByteFirst || (pixelBytes != 3 && pixelBytes != 4) ||
      width == 0 || height == 0 || width > 8192 || height > 8192 || line < width * pixelBytes ||
      dump.size() < start + line * height) {
    return {};
  }
  const QImage view(reinterpret_cast<const uchar*>(dump.data() + start), int(width), int(height),
                    qsizetype(line), pixelBytes == 4 ? QImage::Format_RGB32 : QImage::Format_BGR888);
  // A picture already in RGB32 is not converted and still points into `dump`, so the caller must
  // copy what it wants while the dump is alive, as picture() does.
  return view.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// One deadline covers both the reading and the wait for the end. The status also stays -1 when the
// program could not be started, and text read before a timeout is kept.
Output run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           std::chrono::milliseconds bound) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
  const pid_t pid = spawnWith(arguments, environment, pipe[1], -1);
  ::close(pipe[1]);
  if (pid < 0) {
    ::close(pipe[0]);
    return {};
  }
  const auto deadline = Clock::now() + bound;
  Output output;
  output.text = readUntil(pipe[0], deadline, [](const std::string&) { return false; });
  ::close(pipe[0]);
  if (const auto status = waitWithin(pid, deadline)) {
    output.status = *status;
  } else {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  return output;
}

pid_t start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::filesystem::path& log) {
  // Appending keeps the output of earlier runs in the same log. If the log cannot be opened, the
  // descriptor is -1 and the output goes to /dev/null.
  const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const pid_t pid = spawnWith(arguments, environment, file, file);
  if (file >= 0) ::close(file);
  return pid;
}

void stop(pid_t& pid, std::chrono::milliseconds bound) {
  // This guard matters: kill() with -1 would signal every process the user may signal.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (!waitWithin(pid, Clock::now() + bound)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

std::optional<int> waitForEnd(pid_t& pid, std::chrono::milliseconds bound) {
  if (pid <= 0) return std::nullopt;
  const auto status = waitWithin(pid, Clock::now() + bound);
  // The pid is kept while the program still runs, so that a later stop() can end it.
  if (status) pid = -1;
  return status;
}

// `done` is asked at least once, even with a bound of zero. The clock is looked at only between
// calls, so a slow `done` can overrun the bound.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

Desk::Desk() {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the X server");
  // The server picks a free display number and writes it to descriptor 3 once it takes clients.
  server_ = spawnWith({"Xvfb", "-displayfd", "3", "-screen", "0", "800x800x24", "-nolisten", "tcp", "-noreset"}, {},
                      -1, -1, pipe[1]);
  ::close(pipe[1]);
  // The server keeps running with its output open, so the newline ends the read; it also shows
  // that the number is whole, not the "1" of "12".
  const auto text = readUntil(pipe[0], Clock::now() + std::chrono::seconds(30),
                              [](const std::string& read) { return read.find('\n') != std::string::npos; });
  ::close(pipe[0]);
  if (server_ < 0 || text.find('\n') == std::string::npos) {
    // A constructor that throws gets no destructor call, so the server is stopped here.
    stop(server_);
    throw std::runtime_error("the X server (Xvfb) did not start");
  }
  number_ = std::stoi(text);
}

Desk::~Desk() { stop(server_); }

std::vector<std::string> Desk::environment() const {
  // These replace what the surrounding desktop session set, so the programs open their windows on
  // this server.
  return {"DISPLAY=" + display(), "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY="};
}

Output Desk::xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  return run(arguments, environment());
}

// By the program's class: the window has no title of its own, and the name the toolkit gives it is one that
// xdotool's name search does not read.
std::optional<std::string> Desk::largestWindow() {
  const auto output = xdotool({"search", "--onlyvisible", "--class", windowClass_});
  if (output.status != 0) return std::nullopt;
  std::optional<std::string> largest;
  long largestArea = 0;
  for (std::size_t at = 0; at < output.text.size();) {
    const auto end = output.text.find('\n', at);
    const auto id = output.text.substr(at, end - at);
    at = end == std::string::npos ? output.text.size() : end + 1;
    // A window that went away since the search has no geometry and is skipped. Of two windows of
    // equal area the first one listed stays.
    if (const auto area = geometryOf(id); area && long(area->width()) * area->height() > largestArea) {
      largestArea = long(area->width()) * area->height();
      largest = id;
    }
  }
  return largest;
}

bool Desk::attach(const std::string& windowClass, std::chrono::milliseconds bound) {
  windowClass_ = windowClass;
  return waitUntil(
      [&] {
        const auto found = largestWindow();
        // The id is fixed here; later calls to largestWindow() do not change it, so taps keep
        // going to this window even when another becomes the largest.
        if (found) window_ = *found;
        return found.has_value();
      },
      bound);
}

Output Desk::onWindow(const std::vector<std::string>& arguments) {
  auto filled = arguments;
  for (auto& argument : filled) {
    // Only an argument that is exactly "{window}" is replaced, not one that contains it.
    if (argument == "{window}") argument = window_;
  }
  return xdotool(filled);
}

std::optional<QRect> Desk::geometryOf(const std::string& window) {
  const auto shell = xdotool({"getwindowgeometry", "--shell", window});
  if (shell.status != 0) return std::nullopt;
  std::map<std::string, int> values;
  for (std::size_t at = 0; at < shell.text.size();) {
    const auto end = shell.text.find('\n', at);
    const auto line = shell.text.substr(at, end - at);
    const auto equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
    at = end == std::string::npos ? shell.text.size() : end + 1;
  }
  // A key missing from the output reads as 0, so output without a size gives none.
  if (values["WIDTH"] <= 0 || values["HEIGHT"] <= 0) return std::nullopt;
  return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

void Desk::tap(int x, int y) {
  onWindow({"mousemove", "--window", "{window}", std::to_string(x), std::to_string(y), "click", "1"});
}

void Desk::doubleTap(int x, int y, std::chrono::milliseconds gap) {
  onWindow({"mousemove", "--window", "{window}", std::to_string(x), std::to_string(y), "click", "1", "sleep",
            std::to_string(static_cast<double>(gap.count()) / 1000), "click", "1"});
}

void Desk::drag(int x, int y, int toX, int toY) {
  onWindow({"mousemove", "--window", "{window}", std::to_string(x), std::to_string(y), "mousedown", "1"});
  constexpr int kSteps = 8;
  for (int step = 1; step <= kSteps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target: from 100 to 130
    // the first step is 100 + 30 / 8 = 103 and the eighth is 130.
    onWindow({"mousemove", "--window", "{window}", std::to_string(x + (toX - x) * step / kSteps),
              std::to_string(y + (toY - y) * step / kSteps)});
  }
  xdotool({"mouseup", "1"});
}

void Desk::hold(int x, int y, std::chrono::milliseconds time) {
  // One run does the press, the sleep and the release, so starting a second program does not
  // lengthen the hold. 250 ms is passed as "0.250000" seconds.
  onWindow({"mousemove", "--window", "{window}", std::to_string(x), std::to_string(y), "mousedown", "1", "sleep",
            std::to_string(static_cast<double>(time.count()) / 1000), "mouseup", "1"});
}

// Keys go where the pointer is (an X server without a window manager gives the focus to the pointer's
// window), as events sent to a window are ones the toolkit ignores.
void Desk::type(const std::string& text) {
  onWindow({"mousemove", "--window", "{window}", "187", "300", "type", "--delay", "20", text});
}

bool Desk::closeWindow() {
  xcb_connection_t* server = xcb_connect(display().c_str(), nullptr);
  const auto atom = [server](const std::string& name) {
    // The reply is allocated by xcb and belongs to the caller, hence the free. The 0 asks the
    // server to create the atom if it does not exist yet.
    auto* reply = xcb_intern_atom_reply(
        server, xcb_intern_atom(server, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  bool sent = false;
  // xcb_connect gives a connection object even on failure, so the error is asked for here and the
  // disconnect below runs on either path.
  if (!xcb_connection_has_error(server) && !window_.empty()) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(std::stoul(window_));
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(server, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // The request waits in a buffer until flushed. True means it was written to the server, not
    // that the program acted on it.
    sent = xcb_flush(server) > 0;
  }
  xcb_disconnect(server);
  return sent;
}

std::optional<bool> Desk::asksForAPlace() {
  // The flags of WM_SIZE_HINTS that give a position: USPosition, PPosition.
  constexpr std::uint32_t kPositionFlags = 1 | 4;
  xcb_connection_t* server = xcb_connect(display().c_str(), nullptr);
  std::optional<bool> asks;
  if (!xcb_connection_has_error(server) && !window_.empty()) {
    const auto window = static_cast<xcb_window_t>(std::stoul(window_));
    // Reads one 32-bit unit from the start of the property, which is its flags field. A window
    // without hints gives a length of 0, and so no answer.
    auto* reply = xcb_get_property_reply(
        server, xcb_get_property(server, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 1), nullptr);
    if (reply && xcb_get_property_value_length(reply) >= 4) {
      std::uint32_t flags = 0;
      std::memcpy(&flags, xcb_get_property_value(reply), sizeof flags);
      // Flags of 4 or 5 give true; 16, a minimum size alone, gives false.
      asks = (flags & kPositionFlags) != 0;
    }
    std::free(reply);
  }
  xcb_disconnect(server);
  return asks;
}

void Desk::key(const std::string& name) {
  onWindow({"mousemove", "--window", "{window}", "187", "300", "key", name});
}

QImage Desk::picture() {
  const auto area = geometryOf(window_);
  if (!area) return {};
  const auto shot = run({"xwd", "-display", display(), "-root", "-silent"}, {});
  // The dump is of the whole root window, so the window's screen position is also its place in the
  // picture. An unreadable dump gives a null image, and a copy of that is null too.
  return screenOf(shot.text).copy(*area);
}

}  // namespace journey
