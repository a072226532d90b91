// The program's own conversion between its UTF-8 text and the NT family's UTF-16: names in any
// script, and names that are not valid UTF-16 (an unpaired surrogate, which NTFS allows and
// Explorer shows), come back exactly as the system gave them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/WideText.h"

namespace {

struct TextCase {
  const char* Name;
  std::u16string Utf16;
  std::string Utf8;
};

TEST(WideText, NamesRoundTripThroughUtf8Unchanged) {
  const TextCase cases[] = {
      {"ASCII", u"C:\\skins\\red.pal", "C:\\skins\\red.pal"},
      {"two-byte characters", u"Палитры", "\xD0\x9F\xD0\xB0\xD0\xBB\xD0\xB8\xD1\x82\xD1\x80\xD1\x8B"},
      {"three-byte characters", u"調色板", "\xE8\xAA\xBF\xE8\x89\xB2\xE6\x9D\xBF"},
      {"a character beyond the basic plane", u"\U0001F3A8.pal", "\xF0\x9F\x8E\xA8.pal"},
      {"an unpaired high surrogate", std::u16string{u'a', char16_t(0xD83C), u'b'}, "a\xED\xA0\xBC" "b"},
      {"an unpaired low surrogate", std::u16string{char16_t(0xDFA8), u'.'}, "\xED\xBE\xA8."},
      {"a high surrogate last", std::u16string{u'x', char16_t(0xDBFF)}, "x\xED\xAF\xBF"},
      {"a low surrogate before a high one",
       std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Utf8Of(c.Utf16.data(), c.Utf16.size()), c.Utf8);
    const std::vector<char16_t> back = Utf16Of(c.Utf8);
    EXPECT_EQ(std::u16string(back.begin(), back.end()), c.Utf16);
  }
}

// Bytes that are no UTF-8 never come from the system side; should any reach it, each byte
// that begins no character stands for one replacement character.
TEST(WideText, BytesThatAreNoCharacterBecomeReplacementCharacters) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::u16string Utf16;
  } cases[] = {
      {"a continuation byte alone", "a\x80" "b", u"a\uFFFD" "b"},
      {"a character cut short", "\xE8\xAA", u"\uFFFD\uFFFD"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<char16_t> units = Utf16Of(c.Bytes);
    EXPECT_EQ(std::u16string(units.begin(), units.end()), c.Utf16);
  }
}

}  // namespace
