/*
 * Follows ChartOutput from the choice of an encoding to the bytes, cells or PNG files that come
 * out of it. FakeTerminal plays the terminal: it hands back a fixed reply and keeps the last
 * picture shown, while TestFrame gives a 640x480 canvas whose colours are known by position. The
 * round-trip tests decode the output again and compare it with the frame pixel by pixel. A null
 * terminal selects the headless path, which writes numbered PNG files or just keeps the frame.
 */
#include "graphics/output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/encode.h"
#include "graphics/png_file.h"
#include "platform/headless_console.h"

#ifdef KALDIMO_HAVE_LIBSIXEL
#include <sixel.h>
#endif

namespace graphics {
namespace {

// A terminal that answers the detection query with a fixed reply and
// records what was shown.
class FakeTerminal : public platform::PictureTerminal {
 public:
  // The default of 30 rows and 80 columns with 8x16 pixel cells is exactly 640x480, the size of
  // the test frame.
  explicit FakeTerminal(std::string answer, platform::TerminalSize size = {30, 80, 8, 16})
      : answer_(std::move(answer)), size_(size) {}

  platform::TerminalSize Size() override { return size_; }
  // The whole reply arrives at once and the integer argument is ignored, so the result is simply
  // what the completion test says of that reply. Requests are kept so that a test can show that
  // none was made.
  bool Query(std::string_view request, const std::function<bool(std::string_view)>& complete, int,
             std::string& reply) override {
    queries.emplace_back(request);
    reply = answer_;
    return complete(reply);
  }
  // Each write replaces the one before. The round-trip tests therefore rely on the whole picture
  // arriving in a single call.
  void WriteRaw(std::string_view bytes) override { raw.assign(bytes); }
  void ShowCells(const std::vector<platform::PictureCell>& c, int r, int k) override {
    cells = c;
    rows = r;
    cols = k;
  }
  // Returns at once with a fixed key and keeps the cleanup bytes it was given, which is how the
  // kitty test sees the image being deleted.
  int WaitKey(std::string_view c) override {
    cleanup.assign(c);
    return 'x';
  }

  std::vector<std::string> queries;
  std::string raw, cleanup;
  std::vector<platform::PictureCell> cells;
  int rows = 0, cols = 0;

 private:
  std::string answer_;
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
  // The graphics answer alone does not end the wait. A terminal without kitty graphics may send
  // only the attributes reply, so that one, closed by its "c", marks the end.
  EXPECT_FALSE(DetectionReplyComplete("\x1b_Gi=31;OK\x1b\\"));
  EXPECT_TRUE(DetectionReplyComplete("\x1b_Gi=31;OK\x1b\\\x1b[?62;4c"));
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

TEST(ChartOutput, PictureFillsTheTerminalAsItsAspectAllows) {
  // 80x30 cells of 8x16 pixels: exactly 640x480.
  EXPECT_EQ(FitPicture({30, 80, 8, 16}).cols, 80);
  EXPECT_EQ(FitPicture({30, 80, 8, 16}).rows, 30);
  // A wide terminal: the height limits.
  const PictureCells wide = FitPicture({25, 200, 10, 20});
  EXPECT_EQ(wide.rows, 25);
  EXPECT_EQ(wide.cols, 66);
  // A tall one: the width limits.
  const PictureCells tall = FitPicture({60, 80, 10, 20});
  EXPECT_EQ(tall.cols, 80);
  EXPECT_EQ(tall.rows, 30);
  // Unknown cell pixels count as 1:2.
  EXPECT_EQ(FitPicture({25, 80, 0, 0}).cols, 66);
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

// The base64 payloads of a kitty transmission, decoded.
std::vector<std::uint8_t> KittyPayload(const std::string& bytes, int& w, int& h) {
  std::string b64;
  std::size_t pos = 0;
  w = h = 0;
  while ((pos = bytes.find("\x1b_G", pos)) != std::string::npos) {
    const std::size_t semi = bytes.find(';', pos);
    const std::size_t end = bytes.find("\x1b\\", pos);
    // A chunk without a payload has no ';' of its own, and the next one found would belong to a
    // later chunk. Taking the nearer of the two ends keeps the control part inside this chunk.
    const std::string control = bytes.substr(pos + 3, std::min(semi, end) - pos - 3);
    // Chunks whose control part starts differently fail on the literal text and leave w and h as
    // the earlier chunk set them.
    if (std::sscanf(control.c_str(), "a=T,f=32,s=%d,v=%d", &w, &h) == 2) {
    }
    if (semi != std::string::npos && semi < end) b64 += bytes.substr(semi + 1, end - semi - 1);
    pos = end + 2;
  }
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  unsigned buffer = 0;
  int bits = 0;
  for (char ch : b64) {
    // Each run may be padded by itself. Dropping the leftover bits lets the next run start on a
    // byte boundary.
    if (ch == '=') {  // the end of one padded run
      buffer = 0;
      bits = 0;
      continue;
    }
    const std::size_t v = kAlphabet.find(ch);
    if (v == std::string::npos) continue;
    // Six bits enter per character and a byte leaves once eight are there. For "TQ==", 19 and 16
    // give 1232 with 12 bits; shifted right by 4 that is 77, the letter M.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

TEST(ChartOutput, KittyRoundTripGivesTheFrameBack) {
  FakeTerminal t("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
  ChartOutput out(&t, "", std::nullopt);
  std::string reason;
  const Canvas frame = TestFrame();
  ASSERT_TRUE(out.Present(frame, reason));
  EXPECT_EQ(out.Chosen(), Encoding::kKitty);
  int w = 0, h = 0;
  const std::vector<std::uint8_t> rgba = KittyPayload(t.raw, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  ASSERT_EQ(rgba.size(), 640u * 480u * 4u);
  int same = 0;
  for (std::size_t i = 0; i < frame.Pixels().size(); ++i) {
    const Rgb& c = kPalette[frame.Pixels()[i]];
    // Alpha is not compared. Counting matches gives one failure with a total instead of up to
    // 307200 separate ones.
    same += rgba[i * 4] == c.r && rgba[i * 4 + 1] == c.g && rgba[i * 4 + 2] == c.b;
  }
  EXPECT_EQ(same, 640 * 480);
  platform::HeadlessConsole console;
  out.WaitKey(console);
  EXPECT_NE(t.cleanup.find("\x1b_Ga=d"), std::string::npos);  // the image is deleted after the key
}

#ifdef KALDIMO_HAVE_LIBSIXEL
TEST(ChartOutput, SixelRoundTripGivesTheFrameBack) {
  FakeTerminal t("\x1b[?62;4;22c");
  ChartOutput out(&t, "", std::nullopt);
  std::string reason;
  const Canvas frame = TestFrame();
  ASSERT_TRUE(out.Present(frame, reason));
  EXPECT_EQ(out.Chosen(), Encoding::kSixel);
  const std::size_t start = t.raw.find("\x1bP");
  ASSERT_NE(start, std::string::npos);
  std::string data = t.raw.substr(start);
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int w = 0, h = 0, ncolours = 0;
  ASSERT_EQ(sixel_decode_raw(reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()), &pixels,
                             &w, &h, &palette, &ncolours, nullptr),
            SIXEL_OK);
  ASSERT_EQ(w, 640);
  // Extra rows below the picture do no harm, as only the first 480 are compared.
  ASSERT_GE(h, 480);
  int same = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const unsigned char* p = palette + 3 * pixels[y * w + x];
      // Sixel colours are percentages: compare by the nearest palette colour.
      same += NearestPaletteColour(p[0] << 16 | p[1] << 8 | p[2]) == frame.At(x, y);
    }
  EXPECT_EQ(same, 640 * 480);
  // No allocator was passed to the decoder, so both buffers come from malloc and belong to the
  // caller.
  free(pixels);
  free(palette);
}
#endif

TEST(ChartOutput, SymbolsShowTheColoursOfTheFrame) {
  FakeTerminal t("\x1b[?62;22c", {25, 80, 0, 0});
  ChartOutput out(&t, "", std::nullopt);
  std::string reason;
  ASSERT_TRUE(out.Present(TestFrame(), reason));
  EXPECT_EQ(out.Chosen(), Encoding::kBlocks);
  ASSERT_EQ(t.rows, 25);
  ASSERT_EQ(t.cols, 66);
  ASSERT_EQ(t.cells.size(), 25u * 66u);
  // ANSI colour numbers: 9 is bright red, 12 bright blue.
  const auto colours = [&](int row, int col) {
    const platform::PictureCell& c = t.cells[static_cast<std::size_t>(row * 66 + col)];
    return std::pair{c.fg, c.bg};
  };
  // A block symbol may draw a colour as foreground or background, so either counts. The cells
  // probed lie well away from the seam near column 33 and the white line near row 12.
  const auto has = [](std::pair<std::uint8_t, std::uint8_t> p, int colour) {
    return p.first == colour || p.second == colour;
  };
  EXPECT_TRUE(has(colours(3, 5), 9));
  EXPECT_TRUE(has(colours(20, 60), 12));
}

}  // namespace
}  // namespace graphics
