/*
 * Turns one sheet number into its stored bytes and back, in whichever real format the build uses.
 * The two public functions fix the rule for values that are not finite and leave the layout to the
 * overload of `Append` or `Decode` that matches `platform::Real`.
 */
#include "codecs/file_real.h"

#include <cstring>

#include "codecs/real80.h"
#include "platform/real48.h"

namespace codecs {
namespace {

// One overload per number type; the build's `Real` picks its own.
[[maybe_unused]] void Append(std::string& out, long double v) {
  const Real80 b = EncodeReal80(v);
  out.append(reinterpret_cast<const char*>(b.data()), b.size());
}

[[maybe_unused]] void Append(std::string& out, platform::Real48 v) {
  const platform::Real48::Bytes b = v.ToBytes();
  out.append(reinterpret_cast<const char*>(b.data()), b.size());
}

[[maybe_unused]] void Decode(const std::uint8_t* bytes, bool& finite, long double& v) { v = DecodeReal80(bytes, finite); }

// Every 6-byte pattern is a number.
[[maybe_unused]] void Decode(const std::uint8_t* bytes, bool& finite, platform::Real48& v) {
  platform::Real48::Bytes b;
  std::memcpy(b.data(), bytes, b.size());
  v = platform::Real48::FromBytes(b);
  finite = true;
}

}  // namespace

void AppendFileReal(std::string& out, platform::Real value) {
  // Storing 0 here keeps the output readable, since with extended reals the decoder reports an
  // infinity or NaN as not finite.
  Append(out, platform::IsFinite(value) ? value : platform::Real(0));
}

platform::Real DecodeFileReal(const std::uint8_t* bytes, bool& finite) {
  platform::Real v{};
  Decode(bytes, finite, v);
  return v;
}

}  // namespace codecs
