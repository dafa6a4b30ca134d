#include "graphics/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graphics/encode.h"
#include "graphics/png_file.h"
#include "graphics/placement.h"
#include "graphics/terminal_replies.h"
#include "platform/headless_console.h"

#include <sixel.h>

namespace graphics {
namespace {

// A terminal that answers the detection query with a fixed reply (and
// the other questions with `others`, device attributes appended) and
// records what was shown.
class FakeTerminal : public platform::PictureTerminal {
 public:
  explicit FakeTerminal(std::string answer, platform::TerminalSize size = {30, 80, 8, 16},
                        std::string others = "")
      : answer_(std::move(answer)), others_(std::move(others)), size_(size) {}

  platform::TerminalSize Size() override { return size_; }
  int Colours() override { return colours; }
  bool Query(std::string_view request, const std::function<bool(std::string_view)>& complete, int,
             std::string& reply) override {
    queries.emplace_back(request);
    const bool detection = request.find("\x1b_Gi=31") != std::string_view::npos;
    reply = detection ? answer_ : others_ + (answer_.empty() ? "" : "\x1b[?62;4c");
    return complete(reply);
  }
  void WriteRaw(std::string_view bytes) override { raw.assign(bytes); }
  void ShowCells(const std::vector<platform::PictureCell>& c, int r, int k, int t, int l) override {
    cells = c;
    rows = r;
    cols = k;
    top = t;
    left = l;
  }
  int WaitKey(std::string_view c) override {
    cleanup.assign(c);
    return 'x';
  }

  std::vector<std::string> queries;
  std::string raw, cleanup;
  std::vector<platform::PictureCell> cells;
  int rows = 0, cols = 0, top = -1, left = -1;
  int colours = 16;

 private:
  std::string answer_, others_;
  platform::TerminalSize size_;
};

// Left half light red, right half light blue, a white line across.
Canvas TestFrame() {
  Canvas c;
  // The canvas counts 12 as light red and 9 as light blue. ANSI numbers them the other way round,
  // which is why the symbols test looks for 9 on the left.
  c.SetFillStyle(1, 12);
  c.Bar(0, 0, 319, 479);
  c.SetFillStyle(1, 9);
  c.Bar(320, 0, 639, 479);
  c.SetColour(15);
  c.Line(0, 240, 639, 240);
  return c;
}

std::string TempDir() {
  // mkdtemp overwrites the X's in place, so the template must be a writable array. The result
  // points into that array and is copied into the returned string before the array goes away.
  char tmpl[] = "/tmp/kaldimo-charts-XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "/tmp";
}

TEST(ChartOutput, DetectionReadsKittyThenSixelFromTheReply) {
  EXPECT_EQ(EncodingFromReply("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c"), Encoding::kKitty);
  EXPECT_EQ(EncodingFromReply("\x1b[?62;4;6;22c"), Encoding::kSixel);
  EXPECT_EQ(EncodingFromReply("\x1b[?64;1;2;6;9;15;18;21;22c"), Encoding::kBlocks);  // 4 only as part of 64
  EXPECT_EQ(EncodingFromReply("\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?1;2c"), Encoding::kBlocks);
  EXPECT_EQ(EncodingFromReply(""), Encoding::kBlocks);  // no answer at all
  EXPECT_FALSE(ReplyComplete("\x1b_Gi=31;OK\x1b\\"));
  EXPECT_TRUE(ReplyComplete("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"));
}

TEST(ChartOutput, EnvironmentValueForcesAnEncoding) {
  EXPECT_EQ(ForcedEncoding("kitty"), Encoding::kKitty);
  EXPECT_EQ(ForcedEncoding("sixel"), Encoding::kSixel);
  EXPECT_EQ(ForcedEncoding("blocks"), Encoding::kBlocks);
  EXPECT_EQ(ForcedEncoding("sextants"), Encoding::kSextants);
  EXPECT_EQ(ForcedEncoding("braille"), Encoding::kBraille);
  // Both "auto" and an unset variable give no value, which leaves the choice to detection.
  EXPECT_FALSE(ForcedEncoding("auto").has_value());
  EXPECT_FALSE(ForcedEncoding(nullptr).has_value());

  // This reply would select kitty if it were asked for, so getting braille shows that the forced
  // value wins.
  FakeTerminal t("\x1b_Gi=31;OK\x1b\\\x1b[?62c");
  ChartOutput out(&t, "", Encoding::kBraille);
  std::string reason;
  ASSERT_TRUE(out.Present(TestFrame(), reason));
  EXPECT_TRUE(t.queries.empty());  // forced: the terminal is not asked
  EXPECT_EQ(out.Chosen(), Encoding::kBraille);
}

TEST(ChartOutput, SymbolPictureFillsTheTerminalAsItsAspectAllowsCentred) {
  struct Case {
    platform::TerminalSize size;
    CellPlacement expected;
  };
  const Case cases[] = {
      {{30, 80, 8, 16}, {80, 30, 0, 0}},     // exactly 640x480
      {{25, 200, 10, 20}, {66, 25, 67, 0}},  // wide: the height limits
      {{60, 80, 10, 20}, {80, 30, 0, 15}},   // tall: the width limits
      {{25, 80, 0, 0}, {66, 25, 7, 0}},      // cell pixels unknown count as 1:2
      {{48, 160, 0, 0}, {128, 48, 16, 0}},   // a larger terminal, a larger picture
  };
  for (const Case& c : cases) {
    const CellPlacement p = PlaceCells(c.size);
    EXPECT_EQ(p.cols, c.expected.cols) << c.size.cols << "x" << c.size.rows;
    EXPECT_EQ(p.rows, c.expected.rows) << c.size.cols << "x" << c.size.rows;
    EXPECT_EQ(p.col, c.expected.col) << c.size.cols << "x" << c.size.rows;
    EXPECT_EQ(p.row, c.expected.row) << c.size.cols << "x" << c.size.rows;
  }
}

TEST(ChartOutput, HeadlessWritesNumberedPngFilesThatReadBack) {
  const std::string dir = TempDir();
  ChartOutput out(nullptr, dir, std::nullopt);
  std::string reason;
  ASSERT_TRUE(out.Open(reason)) << reason;
  const Canvas frame = TestFrame();
  ASSERT_TRUE(out.Present(frame, reason)) << reason;
  ASSERT_TRUE(out.Present(frame, reason)) << reason;
  EXPECT_EQ(out.Frames(), 2);
  EXPECT_EQ(out.LastFrame(), frame.Pixels());
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPng(dir + "/chart-002.png", pixels, w, h));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // The file reads back as palette indices, one byte a pixel, so it compares directly with the
  // canvas.
  EXPECT_EQ(pixels, frame.Pixels());
  EXPECT_EQ(out.NextPngPath(), dir + "/chart-003.png");
  // rmdir removes only an empty directory, so the two files go first.
  std::remove((dir + "/chart-001.png").c_str());
  std::remove((dir + "/chart-002.png").c_str());
  rmdir(dir.c_str());
}

TEST(ChartOutput, HeadlessWithoutADirectoryKeepsTheFrameOnly) {
  ChartOutput out(nullptr, "", std::nullopt);
  std::string reason;
  ASSERT_TRUE(out.Open(reason));
  ASSERT_TRUE(out.Present(TestFrame(), reason));
  EXPECT_EQ(out.Frames(), 1);
  platform::HeadlessConsole console;
  console.Push('q');
  // Without a terminal the key comes from the console passed in.
  EXPECT_EQ(out.WaitKey(console), 'q');
}

TEST(ChartOutput, ADirectoryThatCannotBeWrittenFailsToOpen) {
  ChartOutput out(nullptr, "/nonexistent/charts", std::nullopt);
  std::string reason;
  EXPECT_FALSE(out.Open(reason));
  EXPECT_NE(reason.find("/nonexistent/charts"), std::string::npos);
}

// A frame with a one-pixel line of every colour on black, and a block of
// each: thin lines are what a sampled palette loses.
Canvas ThinLines() {
  Canvas c;
  for (int colour = 1; colour < 16; ++colour) {
    c.SetColour(colour);
    c.Line(10, 20 * colour, 629, 20 * colour);
    c.SetFillStyle(1, colour);
    c.Bar(40 * colour, 340, 40 * colour + 20, 360);
  }
  return c;
}

// The base64 payload of a kitty transmission, decoded, and its keys.
std::string KittyPayload(const std::string& bytes, std::string& keys) {
  std::string b64;
  std::size_t pos = 0;
  keys.clear();
  while ((pos = bytes.find("\x1b_G", pos)) != std::string::npos) {
    const std::size_t semi = bytes.find(';', pos);
    const std::size_t end = bytes.find("\x1b\\", pos);
    if (keys.empty()) keys = bytes.substr(pos + 3, std::min(semi, end) - pos - 3);
    if (semi != std::string::npos && semi < end) b64 += bytes.substr(semi + 1, end - semi - 1);
    pos = end + 2;
  }
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char ch : b64) {
    const std::size_t v = kAlphabet.find(ch);
    if (v == std::string::npos) continue;  // padding
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

// Palette indices of a picture `scale` times the canvas, compared with the
// canvas at every pixel: how many differ.
int Mismatches(const Canvas& frame, const std::vector<std::uint8_t>& pixels, int w, int h, int scale) {
  if (w != Canvas::kWidth * scale || h < Canvas::kHeight * scale) return -1;
  int wrong = 0;
  for (int y = 0; y < Canvas::kHeight * scale; ++y)
    for (int x = 0; x < w; ++x)
      wrong += pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] !=
               frame.At(x / scale, y / scale);
  return wrong;
}

TEST(ChartOutput, KittyRoundTripGivesTheFrameBackPixelForPixel) {
  FakeTerminal t("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", {30, 80, 8, 16});
  ChartOutput out(&t, "", std::nullopt);
  std::string reason;
  const Canvas frame = ThinLines();
  ASSERT_TRUE(out.Present(frame, reason));
  EXPECT_EQ(out.Chosen(), Encoding::kKitty);
  std::string keys;
  const std::string png = KittyPayload(t.raw, keys);
  EXPECT_NE(keys.find("a=T"), std::string::npos) << keys;
  EXPECT_NE(keys.find("q=2"), std::string::npos) << keys;  // no answers to arrive as keys
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadPngBytes(png, pixels, w, h));
  EXPECT_EQ(Mismatches(frame, pixels, w, h, 1), 0);
  platform::HeadlessConsole console;
  out.WaitKey(console);
  EXPECT_NE(t.cleanup.find("\x1b_Ga=d"), std::string::npos);  // the image is deleted after the key
}

// The sixel bytes decoded: palette indices mapped to our palette by the
// colours of the registers (sixel colours are percentages, so within a
// rounding step).
bool DecodeSixel(const std::string& raw, std::vector<std::uint8_t>& indices, int& w, int& h,
                 std::string& problem) {
  const std::size_t start = raw.find("\x1bP");
  if (start == std::string::npos) {
    problem = "no sixel introducer";
    return false;
  }
  std::string data = raw.substr(start);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int ncolours = 0;
  if (sixel_decode_raw(reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()), &pixels, &w,
                       &h, &palette, &ncolours, nullptr) != SIXEL_OK) {
    problem = "libsixel cannot decode it";
    return false;
  }
  std::vector<int> map(static_cast<std::size_t>(ncolours), -1);
  for (int i = 0; i < ncolours; ++i)
    for (int c = 0; c < 16; ++c) {
      const unsigned char* p = palette + 3 * i;
      if (std::abs(p[0] - kPalette[c].r) <= 3 && std::abs(p[1] - kPalette[c].g) <= 3 &&
          std::abs(p[2] - kPalette[c].b) <= 3)
        map[static_cast<std::size_t>(i)] = c;
    }
  indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const int m = map[pixels[i]];
    indices[i] = static_cast<std::uint8_t>(m < 0 ? 255 : m);
  }
  free(pixels);
  free(palette);
  return true;
}

TEST(ChartOutput, SixelCarriesEveryPixelInItsOwnPaletteColour) {
  FakeTerminal t("\x1b[?62;4;22c", {34, 100, 8, 17});
  ChartOutput out(&t, "", std::nullopt);
  std::string reason;
  const Canvas frame = ThinLines();
  ASSERT_TRUE(out.Present(frame, reason));
  EXPECT_EQ(out.Chosen(), Encoding::kSixel);
  std::vector<std::uint8_t> indices;
  int w = 0, h = 0;
  std::string problem;
  ASSERT_TRUE(DecodeSixel(t.raw, indices, w, h, problem)) << problem;
  EXPECT_EQ(Mismatches(frame, indices, w, h, 1), 0);
}

// Terminals of various sizes and largest graphics: the picture is the
// largest whole multiple of the canvas that fits both (or the canvas cut
// by a whole divisor), centred, and every pixel is the nearest canvas one.
TEST(ChartOutput, PixelPictureScalesByWholeFactorsWithinTheLargestGraphic) {
  struct Case {
    platform::TerminalSize size;
    std::string graphicsAnswer;  // to XTSMGRAPHICS
    int scale, divisor;
    int row, col;  // where the cursor is put, from 1
  };
  const Case cases[] = {
      {{34, 100, 8, 17}, "\x1b[?2;0;800;578S", 1, 1, 3, 11},      // 800x561 area: as it is
      {{34, 100, 8, 17}, "\x1b[?2;0;600;1000S", 1, 2, 10, 31},    // the largest graphic is narrower
      {{60, 200, 10, 20}, "", 2, 1, 6, 37},                       // 2000x1180: twice, centred
      {{60, 200, 10, 20}, "\x1b[?2;0;1000;1000S", 1, 1, 18, 69},  // but the terminal takes 1000 at most
      {{25, 80, 6, 13}, "", 1, 2, 3, 14},                         // 480x312: halved
  };
  for (const Case& c : cases) {
    FakeTerminal t("\x1b[?62;4;22c", c.size, c.graphicsAnswer);
    ChartOutput out(&t, "", std::nullopt);
    std::string reason;
    const Canvas frame = ThinLines();
    ASSERT_TRUE(out.Present(frame, reason));
    const std::string label = std::to_string(c.size.cols) + "x" + std::to_string(c.size.rows) + " " +
                              std::to_string(c.scale) + "/" + std::to_string(c.divisor);
    EXPECT_EQ(t.raw.rfind("\x1b[" + std::to_string(c.row) + ";" + std::to_string(c.col) + "H", 0), 0u)
        << label << ": " << t.raw.substr(0, 12);
    std::vector<std::uint8_t> indices;
    int w = 0, h = 0;
    std::string problem;
    ASSERT_TRUE(DecodeSixel(t.raw, indices, w, h, problem)) << label << ": " << problem;
    ASSERT_EQ(w, Canvas::kWidth * c.scale / c.divisor) << label;
    int wrong = 0;
    for (int y = 0; y < Canvas::kHeight * c.scale / c.divisor; ++y)
      for (int x = 0; x < w; ++x)
        wrong += indices[static_cast<std::size_t>(y * w + x)] !=
                 frame.At(x * c.divisor / c.scale, y * c.divisor / c.scale);
    EXPECT_EQ(wrong, 0) << label;
  }
}

TEST(ChartOutput, PlacementTable) {
  struct Case {
    PixelLimits limits;
    PixelPlacement expected;
  };
  const Case cases[] = {
      {{640, 480, 0, 0}, {1, 1, 640, 480, 0, 0, 0, 0}},
      {{1300, 1000, 0, 0}, {2, 1, 1280, 960, 1, 1, 0, 0}},
      {{1300, 1000, 1279, 2000}, {1, 1, 640, 480, 33, 13, 0, 0}},
      {{2000, 1500, 0, 0}, {3, 1, 1920, 1440, 4, 1, 0, 10}},
      {{639, 480, 0, 0}, {1, 2, 320, 240, 15, 6, 9, 0}},
      {{200, 100, 0, 0}, {1, 5, 128, 96, 3, 0, 6, 2}},
  };
  for (const Case& c : cases) {
    const PixelPlacement p = PlacePixels(c.limits, 10, 20);
    const std::string label = std::to_string(c.limits.areaWidth) + "x" + std::to_string(c.limits.areaHeight);
    EXPECT_EQ(p.scale, c.expected.scale) << label;
    EXPECT_EQ(p.divisor, c.expected.divisor) << label;
    EXPECT_EQ(p.width, c.expected.width) << label;
    EXPECT_EQ(p.height, c.expected.height) << label;
    EXPECT_EQ(p.col, c.expected.col) << label;
    EXPECT_EQ(p.row, c.expected.row) << label;
    EXPECT_EQ(p.xInCell, c.expected.xInCell) << label;
    EXPECT_EQ(p.yInCell, c.expected.yInCell) << label;
  }
}

TEST(ChartOutput, RepliesOfTheSizeQuestions) {
  int w = 0, h = 0;
  EXPECT_TRUE(ParseGraphicsSize("\x1b[?2;0;800;578S\x1b[?63;4c", w, h));
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 578);
  w = h = 7;
  EXPECT_FALSE(ParseGraphicsSize("\x1b[?2;3;0S\x1b[?63;4c", w, h));  // failure status
  EXPECT_FALSE(ParseGraphicsSize("\x1b[?63;4c", w, h));              // not answered
  EXPECT_FALSE(ParseGraphicsSize("\x1b[?2;0;-5;578S", w, h));
  EXPECT_EQ(w, 7);
  EXPECT_TRUE(ParseCellSize("\x1b[6;17;8t\x1b[?62c", w, h));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 17);
  EXPECT_FALSE(ParseCellSize("\x1b[6;9999;8t", w, h));
  // Every question ends with the device attributes, so an answer is whole
  // even from a terminal that ignores the question itself.
  for (std::string_view q : {DetectionQuery(), GraphicsSizeQuery(), CellSizeQuery()})
    EXPECT_TRUE(q.ends_with("\x1b[c")) << q.substr(1);
}

TEST(ChartOutput, TmuxPassthroughDoublesEscapesAndGoesInPieces) {
  EXPECT_EQ(TmuxPassthrough("\x1b[c"), "\x1bPtmux;\x1b\x1b[c\x1b\\");
  const std::string big(100000, 'x');
  const std::string wrapped = TmuxPassthrough(big);
  std::size_t pieces = 0, payload = 0;
  for (std::size_t at = 0; (at = wrapped.find("\x1bPtmux;", at)) != std::string::npos; at += 7) {
    ++pieces;
    const std::size_t end = wrapped.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    payload += end - at - 7;
  }
  EXPECT_GT(pieces, 1u);
  EXPECT_EQ(payload, big.size());
}

TEST(ChartOutput, InsideTmuxQuestionsAndPicturesGoThroughThePassthrough) {
  TerminalHints tmux;
  tmux.inTmux = true;
  {
    FakeTerminal t("\x1b[?63;1;2;4;6;22c", {34, 100, 8, 17});  // the terminal outside: sixel
    ChartOutput out(&t, "", std::nullopt, tmux);
    std::string reason;
    ASSERT_TRUE(out.Present(ThinLines(), reason));
    EXPECT_EQ(out.Chosen(), Encoding::kSixel);
    EXPECT_TRUE(out.Passthrough());
    ASSERT_FALSE(t.queries.empty());
    EXPECT_EQ(t.queries[0].rfind("\x1bPtmux;", 0), 0u);
    EXPECT_NE(t.raw.find("\x1bPtmux;\x1b\x1b[3;11H\x1b\x1bP"), std::string::npos);
  }
  {
    FakeTerminal t("", {25, 80, 0, 0});  // passthrough off: tmux drops the question
    ChartOutput out(&t, "", std::nullopt, tmux);
    std::string reason;
    ASSERT_TRUE(out.Present(ThinLines(), reason));
    EXPECT_EQ(out.Chosen(), Encoding::kBlocks);
    EXPECT_FALSE(out.Passthrough());
  }
  {
    TerminalHints kitty = tmux;
    kitty.kittyOutside = true;  // tmux keeps kitty's answer to itself
    FakeTerminal t("\x1b[?62;c", {34, 100, 9, 18});
    ChartOutput out(&t, "", std::nullopt, kitty);
    std::string reason;
    ASSERT_TRUE(out.Present(ThinLines(), reason));
    EXPECT_EQ(out.Chosen(), Encoding::kKitty);
    platform::HeadlessConsole console;
    out.WaitKey(console);
    EXPECT_EQ(t.cleanup, "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\");
  }
}

// tmux places the cursor in the program's pane; the terminal outside is
// told the same place on its own screen, moved by the pane's offset.
TEST(ChartOutput, InsideTmuxThePictureIsPlacedInTheProgramsPane) {
  struct Case {
    const char* label;
    std::optional<PaneOffset> pane;
    const char* outside;  // the cursor placed inside the passthrough
  } const cases[] = {
      {"pane at the top left", PaneOffset{0, 0}, "\x1b\x1b[3;11H"},
      {"right-hand pane", PaneOffset{61, 0}, "\x1b\x1b[3;72H"},
      {"lower pane", PaneOffset{0, 21}, "\x1b\x1b[24;11H"},
      {"lower right, status above", PaneOffset{50, 13}, "\x1b\x1b[16;61H"},
      {"offset not known", std::nullopt, "\x1b\x1b[3;11H"},
  };
  for (const Case& c : cases) {
    int asked = 0;
    TerminalHints tmux;
    tmux.inTmux = true;
    tmux.paneOffset = [&] {
      ++asked;
      return c.pane;
    };
    FakeTerminal t("\x1b[?63;1;2;4;6;22c", {34, 100, 8, 17});
    ChartOutput out(&t, "", std::nullopt, tmux);
    std::string reason;
    ASSERT_TRUE(out.Present(ThinLines(), reason));
    ASSERT_TRUE(out.Present(ThinLines(), reason));
    EXPECT_EQ(asked, 2) << c.label;  // anew for each picture: panes move
    // tmux's own cursor stays in the pane's coordinates.
    EXPECT_EQ(t.raw.rfind("\x1b[3;11H\x1bPtmux;", 0), 0u) << c.label;
    EXPECT_NE(t.raw.find(std::string("\x1bPtmux;") + c.outside + "\x1b\x1bP"), std::string::npos)
        << c.label;
  }
  // Without the passthrough nothing goes to the terminal outside, and tmux
  // is not asked.
  int asked = 0;
  TerminalHints tmux;
  tmux.inTmux = true;
  tmux.paneOffset = [&] {
    ++asked;
    return std::optional<PaneOffset>(PaneOffset{61, 0});
  };
  FakeTerminal dropped("", {25, 80, 0, 0});
  ChartOutput out(&dropped, "", std::nullopt, tmux);
  std::string reason;
  ASSERT_TRUE(out.Present(ThinLines(), reason));
  EXPECT_EQ(out.Chosen(), Encoding::kBlocks);
  EXPECT_TRUE(dropped.raw.empty());
  // Nor outside tmux, where the picture goes to the terminal itself.
  tmux.inTmux = false;
  FakeTerminal plain("", {34, 100, 8, 17});
  ChartOutput direct(&plain, "", Encoding::kSixel, tmux);
  ASSERT_TRUE(direct.Present(ThinLines(), reason));
  EXPECT_EQ(plain.raw.rfind("\x1b[3;11H\x1b[3;11H\x1bP", 0), 0u);
  EXPECT_EQ(asked, 0);
}

// Each palette colour comes out as its own terminal colour: an ANSI one in
// 16 colours, its own of the fixed 240 in 256 (none of the 16 there, whose
// look the terminal's theme sets).
TEST(ChartOutput, SymbolsShowEveryPaletteColourAsItsOwnTerminalColour) {
  // Wide bands of each colour: every cell inside one has it as the only colour.
  Canvas frame;
  for (int colour = 0; colour < 16; ++colour) {
    frame.SetFillStyle(1, colour);
    frame.Bar(0, colour * 30, 639, colour * 30 + 29);
  }
  for (int terminalColours : {16, 256}) {
    FakeTerminal t("\x1b[?62;22c", {48, 160, 0, 0});
    t.colours = terminalColours;
    ChartOutput out(&t, "", std::nullopt);
    std::string reason;
    ASSERT_TRUE(out.Present(frame, reason));
    EXPECT_EQ(out.Chosen(), Encoding::kBlocks);
    ASSERT_EQ(t.rows, 48);
    ASSERT_EQ(t.cols, 128);
    EXPECT_EQ(t.left, 16);  // centred
    EXPECT_EQ(t.top, 0);
    std::set<int> seen;
    for (int colour = 0; colour < 16; ++colour) {
      const int row = (colour * 30 + 15) * 48 / 480;
      const platform::PictureCell& c = t.cells[static_cast<std::size_t>(row * 128 + 64)];
      const std::uint8_t want = terminalColours == 16 ? AnsiColour(colour) : CubeColour(colour);
      const std::uint8_t got = c.ch == U' ' ? c.bg : c.fg == c.bg ? c.fg : (c.bg == want ? c.bg : c.fg);
      EXPECT_EQ(got, want) << terminalColours << " colours, palette colour " << colour << ": fg " << int(c.fg)
                           << " bg " << int(c.bg);
      seen.insert(got);
      if (terminalColours == 256) {
        EXPECT_GE(got, 16) << colour;
      }
    }
    EXPECT_EQ(seen.size(), 16u) << terminalColours;
  }
}

TEST(ChartOutput, SymbolsKeepThinLinesInTheirColours) {
  const Canvas frame = ThinLines();
  for (Encoding e : {Encoding::kBlocks, Encoding::kSextants, Encoding::kBraille}) {
    FakeTerminal t("\x1b[?62;22c", {48, 160, 0, 0});
    t.colours = e == Encoding::kBraille ? 256 : 16;
    ChartOutput out(&t, "", e);
    std::string reason;
    ASSERT_TRUE(out.Present(frame, reason));
    // Each line's colour shows in some cell of its band of rows.
    for (int colour = 1; colour < 16; ++colour) {
      const int row = 20 * colour * 48 / 480;
      bool seen = false;
      for (int r = std::max(row - 1, 0); r <= row + 1 && r < t.rows; ++r)
        for (int x = 0; x < t.cols; ++x) {
          const platform::PictureCell& c = t.cells[static_cast<std::size_t>(r * t.cols + x)];
          const std::uint8_t want = t.colours == 16 ? AnsiColour(colour) : CubeColour(colour);
          seen = seen || (c.ch != U' ' && c.fg == want) || c.bg == want;
        }
      EXPECT_TRUE(seen) << "encoding " << static_cast<int>(e) << " colour " << colour;
    }
  }
}

}  // namespace
}  // namespace graphics
