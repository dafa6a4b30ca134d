#pragma once
// The value field of a table file's number and formula records, in the
// build's real format: the 10-byte x87 layout (codecs/real80.h) with
// extended reals, the 6-byte layout (platform/real48.h) with 6-byte reals.
// Either is platform::Variant::kValueSize bytes.
#include <cstdint>
#include <string>

#include "platform/real.h"

namespace codecs {

// A value that is not finite is written as 0.
void AppendFileReal(std::string& out, platform::Real value);

// `finite` is set false for encodings of no finite number; the value is then 0.
platform::Real DecodeFileReal(const std::uint8_t* bytes, bool& finite);

}  // namespace codecs
