/*
 * Asks tmux where a pane lies by running its display-message command and parsing the one line it
 * prints. AskPaneOffset checks the pane id, starts the child with its output on a pipe, reads to
 * the end of that output, collects the child and only then parses. Reading and waiting share one
 * deadline, so the time-out covers them together.
 */
#include "graphics/tmux_pane.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

// Handed to the child whole, so that tmux finds the server through the same variables as this
// program.
extern char** environ;

namespace graphics {
namespace {

using Clock = std::chrono::steady_clock;

// Panes and status lines beyond these are taken for junk.
constexpr int kLargestOffset = 10000;
constexpr int kMostStatusLines = 5;
// tmux's answer is one short line; more is junk.
constexpr std::size_t kLongestAnswer = 128;

// Decimal digits only, at most `limit`.
std::optional<int> Number(std::string_view text, int limit) {
  if (text.empty()) return std::nullopt;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
    // Checked after each digit, so a long string of digits is refused before n can overflow.
    if (n > limit) return std::nullopt;
  }
  return static_cast<int>(n);
}

// The status option: off, on (one line) or a count of lines.
std::optional<int> StatusLines(std::string_view status) {
  if (status == "off") return 0;
  if (status == "on") return 1;
  const std::optional<int> n = Number(status, kMostStatusLines);
  // 0 and 1 are refused as numbers, since those states are spelt "off" and "on"; "2" to "5" pass.
  if (!n || *n < 2) return std::nullopt;
  return n;
}

// Empty words are kept: two spaces in a row give an extra word, which makes the count in
// ParsePaneOffset fail. The views point into `text`, which must outlive them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

bool Spawn(const char* pane, int out, pid_t& pid) {
  const std::string format(PaneOffsetFormat());
  const char* argv[] = {"tmux", "display-message", "-p", "-t", pane, format.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  // The dup2 copy on descriptor 1 stays open across exec, while the pipe's own descriptors, made
  // with O_CLOEXEC, close there.
  bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_adddup2(&actions, out, 1) == 0 &&
               posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
  // posix_spawnp copies the strings before the child runs.
  ready = ready && posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv),
                                environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ready;
}

int MsLeft(Clock::time_point end) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads until the end of the output; false when it does not come in time
// or there is too much of it.
bool ReadAll(int fd, Clock::time_point end, std::string& out) {
  for (;;) {
    // Worked out afresh on each pass, so that signals and small reads cannot stretch the deadline.
    const int left = MsLeft(end);
    if (left == 0) return false;
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of output comes once every write end is closed, which is why AskPaneOffset closes its
    // own before reading.
    if (n == 0) return true;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > kLongestAnswer) return false;
  }
}

// The child's success once it has ended; a child still running at `end`
// is killed and counts as failed.
bool Reap(pid_t pid, Clock::time_point end, bool wanted) {
  int status = 0;
  // `wanted` is false when the reading failed: the child's status no longer matters, and it is
  // killed without waiting.
  while (wanted && MsLeft(end) > 0) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends soon; without it the child would stay
  // behind as a zombie.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

}  // namespace

std::string_view PaneOffsetFormat() {
  return "#{pane_left} #{pane_top} #{status-position} #{status}";
}

std::optional<PaneOffset> ParsePaneOffset(std::string_view answer) {
  if (answer.ends_with('\n')) answer.remove_suffix(1);
  const std::vector<std::string_view> words = Words(answer);
  if (words.size() != 4) return std::nullopt;
  const std::optional<int> left = Number(words[0], kLargestOffset),
                           top = Number(words[1], kLargestOffset);
  const std::optional<int> status = StatusLines(words[3]);
  if (!left || !top || !status || (words[2] != "top" && words[2] != "bottom")) return std::nullopt;
  // "40 12 top 2" gives column 40 and row 14; with "bottom" the status lines lie below the window
  // and the row stays 12.
  return PaneOffset{*left, *top + (words[2] == "top" ? *status : 0)};
}

bool IsPaneId(std::string_view pane) {
  // Starting with '%', the id cannot be taken by tmux for an option.
  return pane.size() >= 2 && pane[0] == '%' && Number(pane.substr(1), 1 << 30).has_value();
}

std::optional<PaneOffset> AskPaneOffset(const std::string& pane, int timeoutMs) {
  if (!IsPaneId(pane)) return std::nullopt;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = -1;
  const bool started = Spawn(pane.c_str(), fds[1], pid);
  ::close(fds[1]);
  if (!started) {
    ::close(fds[0]);
    return std::nullopt;
  }
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string answer;
  const bool read = ReadAll(fds[0], end, answer);
  ::close(fds[0]);
  // Called even after a failed read, since the child has to be collected on every path once it has
  // started.
  if (!Reap(pid, end, read)) return std::nullopt;
  return ParsePaneOffset(answer);
}

}  // namespace graphics
