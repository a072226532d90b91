// The real side of the system seam: text. Inside the program every text is UTF-8 (WTF-8 for a
// name that is not valid UTF-16); here it becomes UTF-16 for the wide-character functions of
// the NT family, or the system's code page for the single-byte ("A") functions the 9x family
// has. UTF-8 is converted by the program's own code (toolkit/WideText.h): Windows 95's
// conversion functions know no UTF-8 code page.
#include "toolkit/win32/Win32System.h"

#include "toolkit/WideText.h"

namespace win32side {

namespace {

bool Ascii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16 units");

std::string FromWide(const wchar_t* text, std::size_t length) {
  return Utf8Of(reinterpret_cast<const char16_t*>(text), length);
}

}  // namespace

bool UnicodeSystem() { return self && self->PlatformId() == VER_PLATFORM_WIN32_NT; }

WideText Wide(const std::string& utf8) {
  const std::vector<char16_t> units = Utf16Of(utf8);
  WideText wide(units.size() + 1, L'\0');
  for (std::size_t k = 0; k < units.size(); ++k) wide[k] = static_cast<wchar_t>(units[k]);
  return wide;
}

std::string Utf8(const wchar_t* text) { return text ? FromWide(text, wcslen(text)) : ""; }

// Plain ASCII is the same in every code page and goes through untouched.
std::string ToAnsi(const std::string& utf8) {
  if (Ascii(utf8)) return utf8;
  const WideText wide = Wide(utf8);
  const int length = static_cast<int>(wide.size() - 1);
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), length, &ansi[0], size, nullptr, nullptr);
  return ansi;
}

std::string FromAnsi(const std::string& ansi) {
  if (Ascii(ansi)) return ansi;
  const int length = static_cast<int>(ansi.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  WideText wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), size);
  return FromWide(wide.data(), wide.size());
}

FARPROC SystemProcedure(const char* library, const char* name) {
  HMODULE module = GetModuleHandleA(library);
  if (!module) module = LoadLibraryA(library);
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace win32side
