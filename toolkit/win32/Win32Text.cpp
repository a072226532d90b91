// The real side of the system seam: text. Inside the program every text is UTF-8; here it
// becomes UTF-16 for the wide-character functions of the NT family, or the system's code page
// for the single-byte ("A") functions the 9x family has.
#include "toolkit/win32/Win32System.h"

namespace win32side {

namespace {

bool Ascii(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

WideText ToWide(const std::string& text, UINT codePage) {
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  WideText wide(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
  if (length > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string FromWide(const wchar_t* text, int length, UINT codePage) {
  const int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(codePage, 0, text, length, &narrow[0], size, nullptr, nullptr);
  return narrow;
}

}  // namespace

bool UnicodeSystem() { return self && self->PlatformId() == VER_PLATFORM_WIN32_NT; }

WideText Wide(const std::string& utf8) { return ToWide(utf8, CP_UTF8); }

std::string Utf8(const wchar_t* text) { return text ? FromWide(text, static_cast<int>(wcslen(text)), CP_UTF8) : ""; }

// Plain ASCII is the same in every code page and goes through untouched.
std::string ToAnsi(const std::string& utf8) {
  if (Ascii(utf8)) return utf8;
  const WideText wide = Wide(utf8);
  return FromWide(wide.data(), static_cast<int>(wide.size() - 1), CP_ACP);
}

std::string FromAnsi(const std::string& ansi) {
  if (Ascii(ansi)) return ansi;
  const WideText wide = ToWide(ansi, CP_ACP);
  return FromWide(wide.data(), static_cast<int>(wide.size() - 1), CP_UTF8);
}

FARPROC SystemProcedure(const char* library, const char* name) {
  HMODULE module = GetModuleHandleA(library);
  if (!module) module = LoadLibraryA(library);
  return module ? GetProcAddress(module, name) : nullptr;
}

}  // namespace win32side
