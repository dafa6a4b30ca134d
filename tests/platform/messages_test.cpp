// The message table: every text has a CP866 form, is converted once, and
// keeps the Latin letters that look Cyrillic where the trace file has them.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cp866.h"

namespace platform {
namespace {

Msg At(std::size_t i) { return static_cast<Msg>(i); }
constexpr std::size_t kCount = static_cast<std::size_t>(Msg::kCount);

TEST(MessageTable, EveryTextHasItsCp866FormWithoutLoss) {
  for (std::size_t i = 0; i < kCount; ++i) {
    const std::string_view utf8 = MessageUtf8(At(i));
    ASSERT_FALSE(utf8.empty()) << "message " << i;
    // A character with no CP866 code would come back as '?'.
    EXPECT_EQ(ToUtf8(Message(At(i))), utf8) << "message " << i;
    for (const char c : Message(At(i)))
      EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << "message " << i << ": " << utf8;
  }
}

TEST(MessageTable, ConvertedOnceAndHeldAsCp866Bytes) {
  const std::string& first = Message(Msg::kNoMemory);
  EXPECT_EQ(&first, &Message(Msg::kNoMemory));
  EXPECT_EQ(first, "\x8C\xA0\xAB\xAE \xAF\xA0\xAC\xEF\xE2\xA8.");  // Мало памяти.
}

struct LatinCase {
  Msg id;
  std::string_view latin;  // ASCII letters that stand in for Cyrillic ones
};

class LatinLookAlikes : public ::testing::TestWithParam<LatinCase> {};

TEST_P(LatinLookAlikes, StayLatin) {
  EXPECT_NE(Message(GetParam().id).find(GetParam().latin), std::string::npos)
      << MessageUtf8(GetParam().id);
}

INSTANTIATE_TEST_SUITE_P(TraceColumns, LatinLookAlikes,
                         ::testing::Values(LatinCase{Msg::kTraceGlobalColumns2, "T\x8D\x8E\x91T"},
                                           LatinCase{Msg::kTraceLocalColumns2, "\x91T\x9C"},
                                           LatinCase{Msg::kTraceEvalTotal, "o\xE2 "}));

}  // namespace
}  // namespace platform
