// What the readers of the palette formats share: the bytes of a file as they arrive, the
// first bytes the format check judges by, text split into lines in bounded memory, and the
// small parsers the text formats use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "palettefiles/PaletteFile.h"

// The first bytes of a file, at most kHeadSize of them. When the whole file fits, WholeFile
// is true and Size is the file's size.
struct FileHead {
    static constexpr std::size_t kHeadSize = 1024;
    const unsigned char* Bytes = nullptr;
    std::size_t Size = 0;
    bool WholeFile = false;
};

// A file's bytes from its start: first the head that was read for the format check, then the
// rest of the stream. A read error of the stream shows only where a reader asks for bytes
// past what was read before it.
class ByteSource {
public:
    // Reads the head from the stream, which is at the file's start.
    explicit ByteSource(std::FILE* stream);
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    FileHead Head() const { return FileHead{head_, headSize_, headAtEnd_}; }
    // Whether the head read met a read error, and so may not hold the whole head.
    bool HeadFailed() const { return headFailed_; }

    // Up to `size` more bytes; fewer only at the end of the file or on a read error.
    std::size_t Read(unsigned char* out, std::size_t size);
    // Passes over `size` bytes; false when the file ends (or fails) first.
    bool Skip(std::uint64_t size);
    // A read error met where bytes were asked for.
    bool Failed() const { return failed_; }
    // What a reader that found the file short or malformed says: ReadFailed when a read error
    // cut it short, else Unsupported.
    FileResult Refusal() const { return failed_ ? FileResult::ReadFailed : FileResult::Unsupported; }
    // Goes back to the file's start, for another format's reader; false when the stream
    // cannot be set back.
    bool Restart();
    // Bytes handed out so far, the head's included.
    std::uint64_t Position() const { return position_; }

private:
    std::FILE* stream_;
    unsigned char head_[FileHead::kHeadSize];
    std::size_t headSize_ = 0;
    bool headAtEnd_ = false;
    bool headFailed_ = false;
    std::uint64_t position_ = 0;
    bool failed_ = false;
};

// Text as lines: a line ends at CR LF, at a lone CR or at a lone LF, and the file's end ends
// the last line. A UTF-8 byte-order mark at the start is no part of the text. Each line keeps
// at most kMaxLine bytes (a longer one is cut there and marked), and the text ends after
// kMaxText bytes, so that no file makes the reader hold or walk more.
class TextLines {
public:
    static constexpr std::size_t kMaxLine = 512;
    static constexpr std::uint64_t kMaxText = 1u << 20;

    explicit TextLines(ByteSource& in);
    // The next line; false when the text has ended (or a read error ended it: Failed()).
    bool Next(std::string& line);
    // Whether the line Next gave last was longer than kMaxLine.
    bool Cut() const { return cut_; }
    bool Failed() const { return in_.Failed(); }

private:
    bool NextByte(unsigned char& c);
    ByteSource& in_;
    unsigned char buffer_[4096];
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    std::uint64_t taken_ = 0;
    bool started_ = false;
    bool ended_ = false;
    bool afterCR_ = false;
    bool cut_ = false;
};

// The head's text, for the text formats' detectors: the first line (without a byte-order
// mark) that is not blank and, when `isComment` is given, not a comment by it (it is handed
// the line trimmed). False when the head holds no such complete line.
bool FirstTextLine(const FileHead& head, bool (*isComment)(const std::string& trimmed), std::string& line);

// Whether the whole file is in the head and is text: no control characters but the blank
// ones (tab, line and page breaks) and DOS's end-of-file mark.
bool IsWholeText(const FileHead& head);

// The distinct colours of a picture in reading order: left to right, top to bottom, each where
// it first appears. The pixels may come in any order, each with its place in reading order.
class PictureColours {
public:
    static constexpr std::size_t kMost = 256;
    // A pixel of colour 0x00RRGGBB at `place`; false once the picture has more than kMost
    // colours.
    bool Add(std::uint32_t rgb, std::uint64_t place);
    // The colours, from entry 0 on.
    void Give(PaletteEntry (&entries)[256]) const;

private:
    std::size_t Slot(std::uint32_t rgb) const;
    static constexpr std::size_t kSlots = 1024;  // a hash table at most a quarter full
    std::uint32_t rgb_[kMost] = {};
    std::uint64_t first_[kMost] = {};
    std::size_t count_ = 0;
    std::int16_t slots_[kSlots] = {};  // an index into rgb_, plus one; 0 for an empty slot
    int last_ = -1;                    // the slot of the colour added last
};

// Pictures larger than this (in pixels, and in pixels a row) are not read for their colours,
// so that no file makes a reader walk more.
constexpr std::uint64_t kMostPicturePixels = std::uint64_t(1) << 24;
constexpr std::uint32_t kMostPictureWidth = 1u << 16;

// Leading and trailing blanks and tabs taken off.
std::string Trim(const std::string& text);
bool IsHexDigit(char c);
// Exactly `digits` hexadecimal digits from `at` (no more follow): their value.
bool ParseHexDigits(const std::string& text, std::size_t at, std::size_t digits, std::uint32_t& value);
bool StartsWithText(const FileHead& head, std::size_t offset, const char* text);
bool HasByteOrderMark(const FileHead& head);

inline std::uint32_t Big32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
inline std::uint16_t Big16(const unsigned char* p) { return std::uint16_t(p[0] << 8 | p[1]); }
inline std::uint32_t Little32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline std::uint16_t Little16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
