/*
 * Checks how typed cell addresses and blocks are read and put in order. ParseTypedAddress must
 * take the whole line or give nothing, ParseTypedBlock reads two addresses around a colon without
 * reordering them, and Normalise then turns two opposite corners into upper left and lower right.
 * A CellPos is written column first, so B7 is {2, 7}.
 */
#include "commands/address_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sheet/sheet.h"

namespace {

using sheet::CellBlock;
using sheet::CellPos;

// The last row's number and the one past it, as typed.
const std::string kLast = std::to_string(sheet::kRows);
// Derived from sheet::kRows, so the cases on either side of the limit follow a change of the
// sheet's height.
const std::string kPast = std::to_string(sheet::kRows + 1);

struct AddressCase {
  std::string text;
  // Empty when the text must be refused.
  std::optional<CellPos> expected;
};

class TypedAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(TypedAddress, ReadsWholeLine) {
  const AddressCase& c = GetParam();
  EXPECT_EQ(commands::ParseTypedAddress(c.text), c.expected) << "text: '" << c.text << "'";
}

// The last case is split into two literals because a hex escape takes every hex digit after it:
// written as one, the 1 would become part of the character code.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedAddress,
    ::testing::Values(AddressCase{"b7", CellPos{2, 7}},          // lower case is fine
                      AddressCase{"B7", CellPos{2, 7}},
                      AddressCase{"A1", CellPos{1, 1}},
                      AddressCase{"L" + kLast, CellPos{12, sheet::kRows}},  // the far corner
                      AddressCase{"l" + kLast, CellPos{12, sheet::kRows}},
                      AddressCase{"A01", CellPos{1, 1}},         // a whole number with a zero
                      AddressCase{"m1", std::nullopt},           // column 13
                      AddressCase{"A" + kPast, std::nullopt},    // past the last row
                      AddressCase{"A0", std::nullopt},
                      AddressCase{"AA1", std::nullopt},          // 27, not A then A1
                      AddressCase{"AB1", std::nullopt},
                      AddressCase{"A", std::nullopt},            // no row
                      AddressCase{"", std::nullopt},
                      AddressCase{"1", std::nullopt},            // no column
                      AddressCase{"1A", std::nullopt},
                      AddressCase{"A1x", std::nullopt},          // trailing rubbish
                      AddressCase{"A 1", std::nullopt},
                      AddressCase{" A1", std::nullopt},
                      AddressCase{"A-1", std::nullopt},
                      AddressCase{"A99999999999999999999", std::nullopt},  // no overflow
                      AddressCase{"A65537", std::nullopt},      // would wrap to 1 in 16 bits
                      AddressCase{"\xA0" "1", std::nullopt}));   // a Cyrillic letter

TEST(TypedBlock, SplitsAtFirstColonAndKeepsTypedOrder) {
  EXPECT_EQ(commands::ParseTypedBlock("C5:A1"), (CellBlock{{3, 5}, {1, 1}}));
  EXPECT_EQ(commands::ParseTypedBlock("a1:l" + kLast), (CellBlock{{1, 1}, {12, sheet::kRows}}));
}

TEST(TypedBlock, RefusesAnyBadPart) {
  // "A1:B2:C3" fails on its second part: after the first colon "B2:C3" is left, which is no
  // address. "A1:M1" and "A0:B2" have the right form but one corner off the sheet.
  for (const char* text : {"A1C5", "A1", "A1:", ":A1", "A1:B2:C3", "A1:M1", "A0:B2", ""})
    EXPECT_FALSE(commands::ParseTypedBlock(text).has_value()) << text;
}

TEST(TypedBlock, NormaliseGivesUpperLeftFirst) {
  EXPECT_EQ(commands::Normalise(CellBlock{{3, 5}, {1, 1}}), (CellBlock{{1, 1}, {3, 5}}));
  // Columns and rows are exchanged independently.
  EXPECT_EQ(commands::Normalise(CellBlock{{3, 1}, {1, 5}}), (CellBlock{{1, 1}, {3, 5}}));
  // Here the columns 1 and 3 are already in order and only the rows 5 and 1 change places.
  EXPECT_EQ(commands::Normalise(CellBlock{{1, 5}, {3, 1}}), (CellBlock{{1, 1}, {3, 5}}));
  EXPECT_EQ(commands::Normalise(CellBlock{{2, 2}, {2, 2}}), (CellBlock{{2, 2}, {2, 2}}));
}

}  // namespace
