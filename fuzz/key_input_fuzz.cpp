// libFuzzer target for the key decoder and the key-script reader (built
// with -DKALDIMO_FUZZ=ON, see docs/fuzzing.md).
//
// Whatever the bytes: no crash, every decoded key is 1..255, a timeout
// always settles the decoder, and feeding the bytes one at a time or all at
// once gives the same keys. A script either parses into valid keys (and the
// idle marker) or reports an error with a line number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless_console.h"
#include "platform/key_decoder.h"
#include "platform/key_script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  platform::KeyDecoder whole;
  std::vector<int> a;
  whole.Feed(bytes, a);
  whole.Timeout(a);
  Check(!whole.Pending());
  for (int k : a) Check(k >= 1 && k <= 255);

  platform::KeyDecoder single;
  std::vector<int> b;
  for (std::uint8_t byte : bytes) single.Feed(byte, b);
  single.Timeout(b);
  Check(a == b);

  std::vector<int> keys;
  std::string error;
  if (platform::ParseKeyScript(bytes, keys, error)) {
    for (int k : keys) Check((k >= 1 && k <= 255) || k == platform::HeadlessConsole::kIdle);
  } else {
    Check(error.rfind("line ", 0) == 0);
  }
  return 0;
}
