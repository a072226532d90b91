/*
 * Converts between UTF-8 or WTF-8 strings and UTF-16 units by hand. Utf16Of walks the bytes with
 * Decode and emits one unit or a surrogate pair per code point, and U+FFFD per undecodable byte.
 * Utf8Of joins valid surrogate pairs and writes each code point, lone surrogates included, in its
 * 1 to 4 byte form.
 */
#include "toolkit/WideText.h"

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The code point of the character at text[at], and its length in bytes; 0 when the bytes
// there begin no character. Surrogates are taken (WTF-8); overlong forms and values past
// U+10FFFF are not.
std::size_t Decode(const std::string& text, std::size_t at, char32_t& point) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are refused because every two-byte form they begin is overlong.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 needs a second byte of A0 or more to refuse overlong forms; ED keeps the full range,
    // which lets surrogates through.
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F0 needs 90 or more against overlong forms, and F4 stops at 8F so nothing passes U+10FFFF.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
  // For E2 82 AC the lead keeps 2, then 0x82, then 0x20AC.
  point = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (!Continuation(byte(k))) return 0;
    point = (point << 6) | (byte(k) & 0x3F);
  }
  return length;
}

bool High(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool Low(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::vector<char16_t> Utf16Of(const std::string& text) {
  std::vector<char16_t> units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t point = 0;
    const std::size_t length = Decode(text, at, point);
    if (length == 0) {
      units.push_back(Replacement);
      // Stepping one byte lets the next byte start over, so a cut-short E2 82 gives two U+FFFD.
      ++at;
      continue;
    }
    at += length;
    if (point >= 0x10000) {
      point -= 0x10000;
      // U+1F600 leaves 0xF600, giving units 0xD83D and 0xDE00.
      units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point));
    }
  }
  return units;
}

std::string Utf8Of(const char16_t* text, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t k = 0; k < length; ++k) {
    char32_t point = text[k];
    // Any other surrogate falls through as three bytes, so 0xD800 becomes ED A0 80.
    if (High(text[k]) && k + 1 < length && Low(text[k + 1])) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[k + 1] - 0xDC00);
      ++k;
    }
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (point >> 18));
      out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}
