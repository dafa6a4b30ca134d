#include "platform/key_decoder.h"

#include "platform/cp866.h"
#include "platform/keys.h"

namespace platform {
namespace {

constexpr std::size_t kMaxParams = 16;  // longer sequences are not keys

// "ESC [ n ~" (and rxvt's "^" / "$" / "@" forms): the key numbered n.
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return key::kHome;  // 7 and 8: rxvt
    case 2: return key::kIns;
    case 3: return key::kDel;
    case 4: case 8: return key::kEnd;
    case 5: return key::kPgUp;
    case 6: return key::kPgDn;
    case 11: return key::kF1;
    case 12: return key::kF2;
    case 13: return key::kF3;
    case 14: return key::kF4;
    case 15: return key::kF5;
    case 17: return key::kF6;
    case 18: return key::kF7;
    case 19: return key::kF8;
    case 20: return key::kF9;
    case 21: return key::kF10;
    default: return 0;
  }
}

// The key of a cursor-type final letter shared by CSI and SS3. Ctrl turns
// Left and Right into word moves; the PC keyboard has no other modified
// cursor key the program knows, so other modifiers give the plain key.
int CursorKey(char final, bool ctrl) {
  switch (final) {
    case 'A': return key::kUp;
    case 'B': return key::kDown;
    case 'C': return ctrl ? key::kCtrlRight : key::kRight;
    case 'D': return ctrl ? key::kCtrlLeft : key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'P': return key::kF1;
    case 'Q': return key::kF2;
    case 'R': return key::kF3;
    case 'S': return key::kF4;
    default: return 0;
  }
}

// The keypad in application mode (SS3 + letter) types what its caps say.
int KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
  switch (final) {
    case 'M': return key::kEnter;
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return 0;
  }
}

bool IsLetter(std::uint8_t b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }

}  // namespace

void KeyDecoder::Reset() {
  state_ = State::kGround;
  params_.clear();
  overlong_ = false;
  utf8Left_ = 0;
}

void KeyDecoder::Feed(const std::string& bytes, std::vector<int>& keys) {
  for (char c : bytes) Feed(static_cast<std::uint8_t>(c), keys);
}

void KeyDecoder::Feed(std::uint8_t byte, std::vector<int>& keys) {
  switch (state_) {
    case State::kGround: return Ground(byte, keys);
    case State::kEscape: return Escape(byte, keys);
    case State::kCsi: return Csi(byte, keys);
    case State::kSs3: return Ss3(byte, keys);
    case State::kUtf8: return Utf8(byte, keys);
    case State::kLinuxFn:
      // The Linux console's F1..F5: "ESC [ [ A" .. "ESC [ [ E".
      if (byte >= 'A' && byte <= 'E') keys.push_back(key::kF1 + (byte - 'A'));
      Reset();
      return;
  }
}

void KeyDecoder::Timeout(std::vector<int>& keys) {
  if (state_ == State::kEscape) keys.push_back(key::kEsc);
  if (state_ == State::kSs3 && params_.empty()) keys.push_back(key::AltLetter('O'));
  Reset();
}

void KeyDecoder::Ground(std::uint8_t byte, std::vector<int>& keys) {
  if (byte == 0x1B) {
    state_ = State::kEscape;
    return;
  }
  if (byte == 127 || byte == 8) return keys.push_back(key::kBackspace);
  if (byte == 10 || byte == 13) return keys.push_back(key::kEnter);
  if (byte == 0) return;  // Ctrl+Space: 0 is no key of its own
  if (byte < 0x80) return keys.push_back(byte);
  // A UTF-8 lead byte; C0, C1 and F5.. can only start overlong or
  // out-of-range forms, and stray continuation bytes are noise.
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Left_ = 1, codePoint_ = byte & 0x1F, utf8Min_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Left_ = 2, codePoint_ = byte & 0x0F, utf8Min_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Left_ = 3, codePoint_ = byte & 0x07, utf8Min_ = 0x10000;
  } else {
    return;
  }
  state_ = State::kUtf8;
}

void KeyDecoder::Utf8(std::uint8_t byte, std::vector<int>& keys) {
  if ((byte & 0xC0) != 0x80) {  // cut short: drop it, the byte starts afresh
    Reset();
    return Ground(byte, keys);
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  if (--utf8Left_ > 0) return;
  const char32_t cp = codePoint_;
  Reset();
  if (cp < utf8Min_ || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return;
  const int code = UnicodeToCp866(cp);
  if (code > 0) keys.push_back(code);  // characters CP866 lacks are no key
}

void KeyDecoder::Escape(std::uint8_t byte, std::vector<int>& keys) {
  if (byte == '[') {
    state_ = State::kCsi;
    return;
  }
  if (byte == 'O') {
    state_ = State::kSs3;
    return;
  }
  if (byte == 0x1B) {  // Esc pressed twice: the first one is complete
    keys.push_back(key::kEsc);
    return;
  }
  if (IsLetter(byte)) {
    keys.push_back(key::AltLetter(static_cast<char>(byte)));
    Reset();
    return;
  }
  // Esc followed quickly by some other key: both keys.
  keys.push_back(key::kEsc);
  Reset();
  Ground(byte, keys);
}

int KeyDecoder::Param(int index, int absent) const {
  std::size_t pos = 0;
  for (int i = 0; i < index; ++i) {
    pos = params_.find(';', pos);
    if (pos == std::string::npos) return absent;
    ++pos;
  }
  int value = 0;
  bool any = false;
  while (pos < params_.size() && params_[pos] >= '0' && params_[pos] <= '9') {
    if (value < 100000) value = value * 10 + (params_[pos] - '0');
    any = true;
    ++pos;
  }
  return any ? value : absent;
}

void KeyDecoder::Csi(std::uint8_t byte, std::vector<int>& keys) {
  if (byte == '[' && params_.empty() && !overlong_) {
    state_ = State::kLinuxFn;
    return;
  }
  // rxvt ends its Shift+editing keys with "$", which is otherwise an
  // intermediate byte: after a lone number it finishes the key.
  if (byte == '$' && !overlong_ && !params_.empty() &&
      params_.find_first_not_of("0123456789") == std::string::npos) {
    const int k = TildeKey(Param(0, 0));
    Reset();
    if (k != 0) keys.push_back(k);
    return;
  }
  if (byte >= 0x20 && byte <= 0x3F) {  // parameter and intermediate bytes
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(byte));
    else
      overlong_ = true;
    return;
  }
  if (byte < 0x40 || byte > 0x7E) {  // not a sequence after all
    Reset();
    return Ground(byte, keys);
  }
  // Private markers (mouse, replies to queries) and intermediates make
  // sequences that are no key.
  const bool plain = !overlong_ && params_.find_first_not_of("0123456789;") == std::string::npos;
  const char final = static_cast<char>(byte);
  int k = 0;
  if (plain) {
    const int modifier = Param(1, 1);
    const bool ctrl = modifier >= 2 && ((modifier - 1) & 4) != 0;
    switch (final) {
      case '~': case '@': k = TildeKey(Param(0, 0)); break;
      case '^': k = TildeKey(Param(0, 0)); break;  // rxvt: Ctrl held
      case 'a': k = key::kUp; break;               // rxvt: Shift held
      case 'b': k = key::kDown; break;
      case 'c': k = key::kRight; break;
      case 'd': k = key::kLeft; break;
      default: k = CursorKey(final, ctrl); break;
    }
  }
  Reset();
  if (k != 0) keys.push_back(k);
}

void KeyDecoder::Ss3(std::uint8_t byte, std::vector<int>& keys) {
  if ((byte >= '0' && byte <= '9') || byte == ';') {  // old xterm: "ESC O 5 D"
    if (params_.size() < kMaxParams)
      params_.push_back(static_cast<char>(byte));
    else
      overlong_ = true;
    return;
  }
  if (byte < 0x40 || byte > 0x7E) {
    Reset();
    return Ground(byte, keys);
  }
  const char final = static_cast<char>(byte);
  int k = 0;
  if (!overlong_) {
    const int modifier = params_.empty() ? 1 : Param(params_.find(';') == std::string::npos ? 0 : 1, 1);
    const bool ctrl = modifier >= 2 && ((modifier - 1) & 4) != 0;
    switch (final) {
      case 'a': k = key::kUp; break;  // rxvt: Ctrl held
      case 'b': k = key::kDown; break;
      case 'c': k = key::kCtrlRight; break;
      case 'd': k = key::kCtrlLeft; break;
      default:
        k = CursorKey(final, ctrl);
        if (k == 0 && params_.empty()) k = KeypadKey(final);
        break;
    }
  }
  Reset();
  if (k != 0) keys.push_back(k);
}

}  // namespace platform
