// Text between the program and the NT family's wide-character functions. Inside the program
// text is UTF-8; a name the system gives that is not valid UTF-16 (an unpaired surrogate, which
// NTFS allows in a file name) is kept as WTF-8, its surrogate written as three bytes the way
// UTF-8 would write any other character, so the name comes back whole when handed back to the
// system. The conversions are the program's own: Windows 95 has no UTF-8 code page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// UTF-16 of UTF-8 or WTF-8 text, with no terminating null. A byte that begins no character
// (the text is neither) gives U+FFFD.
std::vector<char16_t> Utf16Of(const std::string& text);
// UTF-8 of UTF-16 text; an unpaired surrogate becomes its three WTF-8 bytes.
std::string Utf8Of(const char16_t* text, std::size_t length);
