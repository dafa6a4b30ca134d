#pragma once
// Code page 866: the program's texts are CP866 byte strings; conversion to
// and from UTF-8 happens only at the terminal, key scripts, help and CSV.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point shown for a CP866 byte (control codes show their
// PC glyphs, as on the text screen).
char32_t Cp866ToUnicode(std::uint8_t code);
// The CP866 byte for a code point, or -1 when it has none.
int UnicodeToCp866(char32_t cp);

std::string ToUtf8(std::string_view cp866);
// Characters without a CP866 form become '?'; malformed UTF-8 bytes too.
std::string FromUtf8(std::string_view utf8);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes one code point at `pos`, advancing it; returns 0xFFFD for a bad
// sequence (advancing one byte).
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace platform
