// The program in real terminal emulators on a virtual X display (Xvfb):
// the keys typed through the X server (xdotool), the screen photographed
// (xwd), and the colours on the screen compared with the frames the program
// writes headless for the same keys: inside every bar and slice, along
// every curve, pixel for pixel at the picture's scale.
//
// KALDIMO_SCREENSHOTS=DIR keeps the photographs (DIR/<test>-<chart>.xwd).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
  }
};

// A chart frame as the program writes it headless.
bool ReadPngRgb(const fs::path& path, Image& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
  return png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
}

std::uint32_t Big32(const std::string& d, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

int MaskShift(std::uint32_t mask) {
  int s = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// An xwd photograph of a 24-bit TrueColor screen (its header is
// big-endian; its pixels are in the order the header gives).
bool ReadXwd(const std::string& d, Image& image, std::string& problem) {
  if (d.size() < 100) {
    problem = "no xwd header";
    return false;
  }
  const std::uint32_t headerSize = Big32(d, 0), format = Big32(d, 8), width = Big32(d, 16),
                      height = Big32(d, 20), byteOrder = Big32(d, 28), bitsPerPixel = Big32(d, 44),
                      bytesPerLine = Big32(d, 48), redMask = Big32(d, 56), greenMask = Big32(d, 60),
                      blueMask = Big32(d, 64), colours = Big32(d, 76);
  // 24-bit pixels come packed in 3 bytes (with a 32-bit window on the
  // screen, as kitty's), else in 4.
  const std::uint32_t stride = bitsPerPixel / 8;
  if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || bytesPerLine < width * stride) {
    problem = "not a 24-bit TrueColor ZPixmap";
    return false;
  }
  const std::size_t data = headerSize + colours * 12;
  if (d.size() < data + static_cast<std::size_t>(bytesPerLine) * height) {
    problem = "xwd data cut short";
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  const int rs = MaskShift(redMask), gs = MaskShift(greenMask), bs = MaskShift(blueMask);
  std::size_t out = 0;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = data + static_cast<std::size_t>(y) * bytesPerLine + x * stride;
      std::uint32_t v = 0;
      for (std::uint32_t b = 0; b < stride; ++b) {
        const std::uint32_t byte = static_cast<unsigned char>(d[at + b]);
        v |= byteOrder == 0 ? byte << (8 * b) : byte << (8 * (stride - 1 - b));
      }
      image.rgb[out++] = static_cast<std::uint8_t>((v & redMask) >> rs);
      image.rgb[out++] = static_cast<std::uint8_t>((v & greenMask) >> gs);
      image.rgb[out++] = static_cast<std::uint8_t>((v & blueMask) >> bs);
    }
  return true;
}

bool Dark(const std::uint8_t* p) { return p[0] < 24 && p[1] < 24 && p[2] < 24; }

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Empty() const { return x1 < 0; }
};

Box Lit(const Image& image) {
  Box b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (!Dark(image.At(x, y))) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// Where the frame is on the screen and how each of its colours came out.
struct Comparison {
  int scale = 0, left = 0, top = 0;
  std::map<int, std::pair<int, int>> colours;  // 0xRRGGBB -> (pixels, right on screen)
  int Right() const {
    int n = 0;
    for (const auto& entry : colours) n += entry.second.second;
    return n;
  }
  bool Whole() const {
    if (scale <= 0 || colours.empty()) return false;
    for (const auto& [colour, counts] : colours)
      if (counts.second != counts.first) return false;
    return true;
  }
  std::string Report() const {
    std::ostringstream s;
    s << "scale " << scale << " at " << left << "," << top << ";";
    for (const auto& [colour, counts] : colours) {
      char text[64];
      std::snprintf(text, sizeof text, " %06x: %d of %d", colour, counts.second, counts.first);
      s << text;
    }
    return s.str();
  }
};

// Sixel colours are percentages: a channel may differ by a rounding step.
bool Near(const std::uint8_t* a, const std::uint8_t* b) {
  return std::abs(a[0] - b[0]) <= 3 && std::abs(a[1] - b[1]) <= 3 && std::abs(a[2] - b[2]) <= 3;
}

// Where frame pixels land on the screen: the middle of their scaled
// squares.
struct Mapping {
  int scale;
  int left, top;
  int X(int x) const { return left + x * scale + scale / 2; }
  int Y(int y) const { return top + y * scale + scale / 2; }
};

bool Shows(const Image& frame, const Image& screen, const Mapping& m, int x, int y) {
  return Near(screen.At(m.X(x), m.Y(y)), frame.At(x, y));
}

Comparison CompareAt(const Image& frame, const Image& screen, const Mapping& m) {
  Comparison c{m.scale, m.left, m.top, {}};
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const std::uint8_t* want = frame.At(x, y);
      if (Dark(want)) continue;  // the background is everywhere around
      auto& counts = c.colours[want[0] << 16 | want[1] << 8 | want[2]];
      ++counts.first;
      counts.second += Shows(frame, screen, m, x, y);
    }
  return c;
}

struct Point {
  int x, y;
};

// The frame is looked for at whole scales: every screen pixel of the
// colour of the frame's first lit pixel is a candidate for it, kept when a
// spread of the frame's other lit pixels is found around it too.
Comparison Compare(const Image& frame, const Image& screen) {
  std::vector<Point> lit;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (!Dark(frame.At(x, y))) lit.push_back({x, y});
  Comparison best;
  if (lit.empty()) return best;
  std::vector<Point> samples;
  for (std::size_t i = 0; i < lit.size(); i += std::max<std::size_t>(lit.size() / 200, 1)) samples.push_back(lit[i]);
  const Point first = lit.front();
  const std::uint8_t* key = frame.At(first.x, first.y);
  for (int scale = 1; scale <= 3; ++scale) {
    const int w = frame.width * scale, h = frame.height * scale;
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x) {
        if (!Near(screen.At(x, y), key)) continue;
        Mapping m{scale, 0, 0};
        m.left = x - m.X(first.x);
        m.top = y - m.Y(first.y);
        if (m.left < 0 || m.top < 0 || m.left + w > screen.width || m.top + h > screen.height) continue;
        bool all = true;
        for (std::size_t i = 0; i < samples.size() && all; ++i) all = Shows(frame, screen, m, samples[i].x, samples[i].y);
        if (!all) continue;
        Comparison c = CompareAt(frame, screen, m);
        if (c.Whole()) return c;
        if (c.Right() > best.Right()) best = c;
      }
  }
  return best;
}

// A process of the test's own, stopped (by its id) when the test ends.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }
  // Runs argv with `keepFd` left open for it; false when it cannot start.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& dir,
             int keepFd = -1) {
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      ::setpgid(0, 0);
      if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
      for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::setpgid(pid_, pid_);
    return true;
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    for (int i = 0; i < 50 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(-pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  bool Running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// A virtual X display of its own: Xvfb picks a free display number and
// tells it (-displayfd), so parallel tests never share one.
class Display {
 public:
  bool Start(const std::string& screen, std::string& problem) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const bool started = xvfb_.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"},
                                     {}, {}, fds[1]);
    ::close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(15);
    while (started && Clock::now() < end && number.find('\n') == std::string::npos) {
      pollfd p{fds[0], POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[32];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      problem = "Xvfb did not start";
      return false;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  const std::string& Name() const { return name_; }
  // Runs the command on the display; its output goes to `output`.
  int Run(const std::string& command, const std::string& output = "/dev/null") const {
    return std::system(("DISPLAY=" + name_ + " " + command + " >" + Quote(output) + " 2>/dev/null").c_str());
  }

 private:
  Child xvfb_;
  std::string name_;
};

// The cells' size in pixels and the top left cell's corner on the screen.
struct Grid {
  int cellWidth, cellHeight, originX, originY;
};

std::vector<std::string> Xterm(const std::string& program) {
  // 100x34 cells of 8x17: 800x578 pixels, room for the canvas once.
  return {"xterm", "-ti", "vt340", "-fa", "DejaVu Sans Mono", "-fs", "10", "-geometry", "100x34+0+0",
          "-xrm", "XTerm*cursorBlink: false", "-e", program};
}

std::vector<std::string> Kitty(const std::string& program) {
  // 1400x1000 pixels: room for the canvas twice over.
  return {"kitty", "--config", "NONE", "-o", "initial_window_width=1400", "-o", "initial_window_height=1000",
          "-o", "remember_window_size=no", "-o", "window_padding_width=0", "-o", "cursor_blink_interval=0",
          "-o", "background=#000000", "-e", program};
}

struct Emulator {
  // The command line that runs `program` in the terminal, at the screen's
  // top left, and its environment.
  std::vector<std::string> (*command)(const std::string& program);
  std::vector<std::string> env;
  const char* screen;
  Grid grid;
};

// xterm's cells lie within its window's border and its own.
const Emulator kXterm{Xterm, {}, "1280x1024x24", {8, 17, 3, 3}};
// Software rendering: Xvfb has no graphics card. kitty centres the cells in
// its window.
const Emulator kKitty{Kitty, {"LIBGL_ALWAYS_SOFTWARE=1"}, "1600x1200x24", {9, 18, 2, 5}};

struct Terminal {
  const char* name;
  std::vector<const char*> programs;  // all needed
  const Emulator* emulator;
  int scale;    // the whole factor the terminal's size allows
  bool inTmux;  // the program runs in tmux in the terminal, passthrough allowed
  // tmux's split-window arguments that give the program a pane of its own
  // beside or below another; nullptr: the program's pane is the window.
  const char* split;
  bool statusAbove;  // tmux's status line above the window, else none
};

// Test listings name the terminal rather than dump its bytes.
void PrintTo(const Terminal& t, std::ostream* os) { *os << t.name; }

const Terminal kTerminals[] = {
    {"xterm", {"xterm"}, &kXterm, 1, false, nullptr, false},
    // tmux's status line off: the pane is the whole window.
    {"xterm_tmux", {"xterm", "tmux"}, &kXterm, 1, true, nullptr, false},
    // The program in the right-hand pane, 80 columns: room for the canvas once.
    {"xterm_tmux_right_pane", {"xterm", "tmux"}, &kXterm, 1, true, "-h -l 80", false},
    {"kitty", {"kitty"}, &kKitty, 2, false, nullptr, false},
    // tmux keeps kitty's answer to itself: kitty is known by the variable it
    // gives its children, which the tmux server started there hands on.
    {"kitty_tmux", {"kitty", "tmux"}, &kKitty, 2, true, nullptr, false},
    // The program in the lower pane, 30 rows: room for the canvas once.
    {"kitty_tmux_lower_pane", {"kitty", "tmux"}, &kKitty, 1, true, "-v -l 30", false},
    // And with tmux's status line above the window, which moves the pane
    // down; 27 rows, which leave less than a row to spare around the canvas.
    {"kitty_tmux_lower_pane_status_above", {"kitty", "tmux"}, &kKitty, 1, true, "-v -l 27", true},
};

class XTerminalCharts : public ::testing::TestWithParam<Terminal> {
 protected:
  void SetUp() override {
    for (const char* p : {"Xvfb", "xdotool", "xwd"})
      if (!Have(p)) GTEST_SKIP() << p << " is not installed (packages xvfb, xdotool, x11-apps)";
    for (const char* p : GetParam().programs)
      if (!Have(p)) GTEST_SKIP() << p << " is not installed";
    dir_ = fs::temp_directory_path() / ("kaldimo-x11-" + std::string(GetParam().name) + "-" +
                                        std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "frames");
    fs::create_directories(dir_ / "state");
  }
  void TearDown() override {
    // tmux's server leaves the terminal's process group: it is ended through its socket.
    if (!socket_.empty()) std::system(("tmux -L " + socket_ + " kill-server >/dev/null 2>&1").c_str());
    WaitForProgram();
    if (!dir_.empty()) RemoveDir();
  }
  // The program, hung up with the terminal or tmux, writes its unsaved
  // table into the state directory before it ends: the directory goes once
  // it has ended (run.sh leaves the pid of the time limit, which ends with
  // it), or after ten seconds.
  void WaitForProgram() {
    std::ifstream in(dir_ / "pid");
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return;
    for (int i = 0; i < 100 && Running(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Ended once it is gone or a zombie nobody has reaped yet.
  static bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
  }
  // The program, hung up when its server ends, may still be keeping its
  // table in the state directory while the directory goes: it is removed
  // again until nothing is left in it, for at most five seconds.
  void RemoveDir() {
    std::error_code ec;
    for (int i = 0; i < 50; ++i) {
      fs::remove_all(dir_, ec);
      if (!fs::exists(dir_, ec)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << dir_ << " could not be removed: " << ec.message();
  }

  // The script the terminal runs: the program under a time limit, inside a
  // tmux server of the test's own when the terminal has one.
  std::string Script() {
    const fs::path run = dir_ / "run.sh";
    std::ofstream(run) << "#!/bin/sh\necho $$ > " << Quote((dir_ / "pid").string())
                       << "\nexec timeout 120 " << Quote(KALDIMO_BINARY) << "\n";
    fs::permissions(run, fs::perms::owner_all);
    if (!GetParam().inTmux) return run.string();
    socket_ = "kaldimo-x11-" + std::to_string(::getpid());
    const fs::path conf = dir_ / "tmux.conf", outer = dir_ / "tmux.sh";
    std::ofstream(conf) << "set -g allow-passthrough on\n"
                        << (GetParam().statusAbove ? "set -g status-position top\n"
                                                   : "set -g status off\n");
    std::ofstream out(outer);
    out << "#!/bin/sh\nexec tmux -L " << socket_ << " -f " << Quote(conf.string())
        << " new-session ";
    // The other pane shows nothing; the program's, made last, has the keys.
    if (GetParam().split != nullptr)
      out << Quote("exec sleep 600") << " \\; split-window " << GetParam().split << " ";
    out << Quote(run.string()) << "\n";
    out.close();
    fs::permissions(outer, fs::perms::owner_all);
    return outer.string();
  }

  // The frames of the example's charts as the program draws them headless.
  std::vector<Image> ExampleFrames() {
    const std::string command = Quote(KALDIMO_BINARY) + " --keys " +
                                Quote(std::string(KALDIMO_SOURCE_DIR) + "/examples/charts.keys") +
                                " --chart-dir " + Quote((dir_ / "frames").string()) + " >/dev/null 2>&1 </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<Image> frames(3);
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(ReadPngRgb(dir_ / "frames" / ("chart-00" + std::to_string(i + 1) + ".png"), frames[i]));
    return frames;
  }

  bool Photograph(const Display& x, Image& screen, std::string& problem) {
    const fs::path file = dir_ / "screen.xwd";
    if (x.Run("xwd -root -silent", file.string()) != 0) {
      problem = "xwd failed";
      return false;
    }
    return ReadXwd(ReadFile(file), screen, problem);
  }

  void Keep(const std::string& chart) {
    const char* keep = std::getenv("KALDIMO_SCREENSHOTS");
    if (keep == nullptr || *keep == '\0') return;
    std::error_code ignored;
    fs::copy_file(dir_ / "screen.xwd", fs::path(keep) / (std::string(GetParam().name) + "-" + chart + ".xwd"),
                  fs::copy_options::overwrite_existing, ignored);
  }

  // Photographs the screen until the frame is on it whole, or time is up.
  Comparison WaitForFrame(const Display& x, const Image& frame, std::string& problem) {
    Comparison last;
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
      Image screen;
      if (Photograph(x, screen, problem)) {
        last = Compare(frame, screen);
        if (last.Whole()) return last;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return last;
  }

  // The program's pane on the screen, in pixels, as tmux tells it.
  bool PaneBox(Box& box) {
    const std::string command = "tmux -L " + socket_ +
                                " display-message -p '#{pane_left} #{pane_top} " +
                                "#{pane_width} #{pane_height}' 2>/dev/null";
    const int statusLines = GetParam().statusAbove ? 1 : 0;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    int left = -1, top = -1, width = -1, height = -1;
    const bool read = std::fscanf(pipe, "%d %d %d %d", &left, &top, &width, &height) == 4;
    ::pclose(pipe);
    if (!read) return false;
    const Grid& g = GetParam().emulator->grid;
    box.x0 = g.originX + left * g.cellWidth;
    box.y0 = g.originY + (statusLines + top) * g.cellHeight;
    box.x1 = g.originX + (left + width) * g.cellWidth - 1;
    box.y1 = g.originY + (statusLines + top + height) * g.cellHeight - 1;
    return true;
  }

  fs::path dir_;
  std::string socket_;
};

// xdotool sends its keys to the window under the pointer (there is no
// window manager to give the focus).
std::string Type(const std::string& keys) { return "xdotool mousemove 300 300 " + keys; }

TEST_P(XTerminalCharts, ExampleChartsShowInTheirPaletteColours) {
  const Terminal& t = GetParam();
  const std::vector<Image> frames = ExampleFrames();
  ASSERT_FALSE(HasFailure());
  Display x;
  std::string problem;
  if (!x.Start(t.emulator->screen, problem)) GTEST_SKIP() << problem;
  std::vector<std::string> env = t.emulator->env;
  env.push_back("DISPLAY=" + x.Name());
  env.push_back("XDG_STATE_HOME=" + (dir_ / "state").string());
  // A recovery file in the machine's temporary directory would be told at
  // the start and take the keys.
  std::filesystem::create_directories(dir_ / "tmp");
  env.push_back("TMPDIR=" + (dir_ / "tmp").string());
  env.push_back("TERM_PROGRAM=");
  env.push_back("TMUX=");
  Child terminal;
  ASSERT_TRUE(terminal.Start(t.emulator->command(Script()), env, dir_));
  // The title screen: something lit.
  const auto end = Clock::now() + std::chrono::seconds(20);
  Image screen;
  while (Clock::now() < end && (!Photograph(x, screen, problem) || Lit(screen).Empty()))
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  if (!terminal.Running()) GTEST_SKIP() << t.name << " cannot start on Xvfb";
  ASSERT_FALSE(Lit(screen).Empty()) << t.name << " shows nothing " << problem;

  // "type" takes the rest of the line unless told how many words it has.
  const auto type = [](const std::string& text) {
    return " type --args 1 " + (text[0] == '-' ? "-- " + text : text);
  };
  std::string data = "key x";
  const char* cells[] = {"A1", "1", "A2", "2", "A3", "3", "A4", "4", "A5", "5", "A6", "6",
                         "B1", "1", "B2", "4", "B3", "2", "B4", "5", "B5", "3", "B6", "6",
                         "C1", "1000", "C2", "300", "C3", "200", "C4", "800", "C5", "500", "C6", "-100"};
  for (std::size_t i = 0; i < std::size(cells); i += 2)
    data += " key F5" + type(cells[i]) + " key Return" + type(cells[i + 1]) + " key Return";
  ASSERT_EQ(x.Run(Type(data + " key Home")), 0);

  const struct {
    const char* name;
    const char* keys;
  } charts[] = {
      {"bar", "type --args 1 /VBb1:b6 key Return"},
      {"pie", "key Escape type --args 1 /VPb1:b6 key Return"},
      {"xy", "key Escape type --args 1 /VXa1:a6 key Return type --args 1 b1:b6 key Return type --args 1 YYc1:c6 "
             "key Return type --args 1 YN"},
  };
  for (std::size_t i = 0; i < std::size(charts); ++i) {
    ASSERT_EQ(x.Run(Type(charts[i].keys)), 0);
    const Comparison c = WaitForFrame(x, frames[i], problem);
    Keep(charts[i].name);
    EXPECT_TRUE(c.Whole()) << t.name << " " << charts[i].name << ": " << c.Report() << " " << problem;
    EXPECT_EQ(c.scale, t.scale) << t.name << " " << charts[i].name;
    // In a split window the picture stands in the program's pane.
    if (t.split == nullptr || !c.Whole()) continue;
    Box pane;
    ASSERT_TRUE(PaneBox(pane)) << "tmux does not tell the pane";
    const Box picture{c.left, c.top, c.left + frames[i].width * c.scale - 1,
                      c.top + frames[i].height * c.scale - 1};
    EXPECT_TRUE(picture.x0 >= pane.x0 && picture.y0 >= pane.y0 && picture.x1 <= pane.x1 &&
                picture.y1 <= pane.y1)
        << t.name << " " << charts[i].name << ": the picture at " << picture.x0 << "," << picture.y0
        << " to " << picture.x1 << "," << picture.y1 << ", the pane " << pane.x0 << "," << pane.y0
        << " to " << pane.x1 << "," << pane.y1;
  }
  x.Run(Type("key Escape type --args 1 /QN"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, XTerminalCharts, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<Terminal>& p) { return std::string(p.param.name); });

}  // namespace
