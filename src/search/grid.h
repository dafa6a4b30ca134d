#pragma once
// The search grid: argument i takes the 2^k_i values a_i + m * h_i, and a
// grid point of all arguments is also a Gray-coded bit string. Arguments
// are numbered from 1 here as in the methods' steps (argument i lives in
// element i - 1); bits from 1 (bit p in element p).
#include "search/search_state.h"

namespace search {

// h_i = (b_i - a_i) / (2^k_i - 1), or 0 for k_i <= 0, for i = 1..n.
void ComputeGridSteps(SearchWork& work, int n);
// L = k_1 + ... + k_n.
int TotalBitCount(const SearchWork& work, int n);
// L2, the least power of two not below `totalBits` (1 for 1 or less).
int PatternSpanFor(int totalBits);

// Moves coordinate i of trialPoint down onto its grid: the highest grid
// value not above it, a_i below the grid, the top value above it. The
// halving of d = b_i + h_i - a_i (summed left to right as written) is the
// one EncodeBits and DecodeBits use, so the three agree to the last bit.
void SnapOne(SearchWork& work, int i);
void SnapToGrid(SearchWork& work, int n);

// trialPoint -> bits 1..L of bitString; a coordinate off the grid is coded
// as the grid value SnapOne would give it.
void EncodeBits(SearchWork& work, int n);
// What the bits of argument i before bit `from` fix of its decoding (the
// window search changes only bits from its window on, many times over).
struct DecodeHead {
  int arg = 0;      // i, from 1; 0: nothing fixed
  int count = 0;    // the bits before `from`
  unsigned digits = 0;
  Real sum = 0;     // the decoded sum after their digits
};
// p is the first bit of argument i.
DecodeHead DecodeHeadOf(const SearchWork& work, int i, int p, int from);

// Bits from `p` on -> coordinates i1..i2 of trialPoint; p is the first bit
// of argument i1. A head of argument i1 stands for its first bits, which
// must be those it was made from.
void DecodeBits(SearchWork& work, int i1, int i2, int p, const DecodeHead& head = {});

// Inverts pattern d (1 <= d <= 2c - 1) of the window of nominal length c (a
// power of two) starting at bit p, cut at bit `totalBits`. Level 1 is the
// whole window, level 2 every second bit from offset 1, level j >= 3 runs
// of 2^(j-2) bits from offset 2^(j-2) every 2^(j-1); the digits of d, from
// the one of weight c down, select the levels.
void FlipPattern(SearchWork& work, int d, int c, int p, int totalBits);

}  // namespace search
