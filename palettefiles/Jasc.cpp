// The JASC text palette: "JASC" at the start (or after a UTF-8 byte-order mark), a version
// line, the count N on line 3, then one entry a line. Never refused; like the other text
// formats, only the first TextLines::kMaxText bytes are read, the file ending there.
#include <algorithm>
#include <cstring>

#include "palettefiles/Formats.h"

namespace {

// The value of 32 bits read as a two's-complement signed integer.
std::int64_t Signed32(std::uint32_t bits) {
    return bits < 0x80000000u ? std::int64_t(bits) : std::int64_t(bits) - 0x100000000LL;
}

// A number of a JASC palette, fed one character at a time: leading white space, an optional
// sign, then decimal digits up to the first other character. Without digits it is 0; it wraps
// like a 32-bit integer.
class Number {
public:
    void Put(unsigned char c) {
        switch (stage_) {
        case Stage::Leading:
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') return;
            stage_ = Stage::Digits;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                return;
            }
            [[fallthrough]];
        case Stage::Digits:
            if (c >= '0' && c <= '9') {
                value_ = value_ * 10u + std::uint32_t(c - '0');
                return;
            }
            stage_ = Stage::Done;
            return;
        case Stage::Done:
            return;
        }
    }

    // The 32 bits of the number, two's complement when negative.
    std::uint32_t Bits() const { return negative_ ? 0u - value_ : value_; }

private:
    enum class Stage { Leading, Digits, Done };
    Stage stage_ = Stage::Leading;
    std::uint32_t value_ = 0;
    bool negative_ = false;
};

// Reads a JASC text palette as its bytes arrive. Lines end at CR LF, at a lone CR or at a lone
// LF (so LF CR is two breaks). Line 3 holds the count N; line k + 4 holds entry k, whose red,
// green and blue are the first three fields of the line (a field is a run of characters other
// than blank and tab), each a Number cut to its low eight bits; a missing field is 0. Reading
// stops at the end of line N + 3 (at most 259), so memory and time never depend on what
// follows. The entries must start out black.
class JascReader {
public:
    explicit JascReader(PaletteEntry (&entries)[256]) : entries_(entries) {}

    bool WantsMore() const { return line_ <= lastLine_; }

    void Put(const unsigned char* bytes, std::size_t size) {
        for (std::size_t i = 0; i < size && WantsMore(); ++i) Put(bytes[i]);
    }

    // Feeds the file from its start; false on a read error before the last usable line ended.
    bool ReadAll(ByteSource& in) {
        unsigned char buffer[4096];
        bool first = true;
        std::uint64_t taken = 0;
        while (WantsMore()) {
            if (taken >= TextLines::kMaxText) {
                EndLine();  // the text ends here, as a file would
                break;
            }
            const std::size_t got = in.Read(buffer, sizeof buffer);
            taken += got;
            const std::size_t mark = first && got >= 3 && std::memcmp(buffer, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
            first = false;
            Put(buffer + mark, got - mark);  // the byte-order mark is no part of line 1
            if (got < sizeof buffer && WantsMore()) {
                if (in.Failed()) return false;
                EndLine();  // the file ends the line it ends in; later lines are empty
                break;
            }
        }
        return true;
    }

private:
    void Put(unsigned char c) {
        if (c == '\n' && afterCR_) {  // second half of a CR LF break
            afterCR_ = false;
            return;
        }
        afterCR_ = c == '\r';
        if (c == '\r' || c == '\n') {
            EndLine();
            return;
        }
        if (line_ < 3) return;
        if (line_ == 3) {
            numbers_[0].Put(c);
            return;
        }
        if (c == ' ' || c == '\t') {
            if (inField_) {
                inField_ = false;
                ++field_;
            }
            return;
        }
        if (field_ < 3) {
            inField_ = true;
            numbers_[field_].Put(c);
        }
    }

    void EndLine() {
        if (line_ == 3) {
            lastLine_ = 3 + std::uint32_t(std::clamp<std::int64_t>(Signed32(numbers_[0].Bits()), 0, 256));
        } else if (line_ > 3) {
            PaletteEntry& entry = entries_[line_ - 4];
            entry.Red = std::uint8_t(numbers_[0].Bits());
            entry.Green = std::uint8_t(numbers_[1].Bits());
            entry.Blue = std::uint8_t(numbers_[2].Bits());
        }
        ++line_;
        std::fill(std::begin(numbers_), std::end(numbers_), Number{});
        field_ = 0;
        inField_ = false;
    }

    PaletteEntry (&entries_)[256];
    std::uint32_t line_ = 1;      // the line being read, counted from 1
    std::uint32_t lastLine_ = 3;  // line N + 3 once line 3 is read
    bool afterCR_ = false;
    Number numbers_[3];  // the fields of an entry line; the count uses the first
    int field_ = 0;      // the field being read, or the next one to start
    bool inField_ = false;
};

bool Detect(const FileHead& head) {
    return StartsWithText(head, 0, "JASC") || (HasByteOrderMark(head) && StartsWithText(head, 3, "JASC"));
}

// A text whose third line is a number: the version line and the count, as JASC palettes begin.
bool TakesWhole(const FileHead& head) {
    if (!IsWholeText(head)) return false;
    std::size_t at = 0;
    for (int line = 1; line < 3; ++line) {
        while (at < head.Size && head.Bytes[at] != '\r' && head.Bytes[at] != '\n') ++at;
        if (at + 1 < head.Size && head.Bytes[at] == '\r' && head.Bytes[at + 1] == '\n') ++at;
        ++at;
    }
    std::size_t end = at;
    while (end < head.Size && head.Bytes[end] != '\r' && head.Bytes[end] != '\n') ++end;
    if (at >= end) return false;
    const std::string count = Trim(std::string(reinterpret_cast<const char*>(head.Bytes) + at, end - at));
    return !count.empty() && count.find_first_not_of("0123456789") == std::string::npos;
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    JascReader jasc(entries);
    return jasc.ReadAll(in) ? FileResult::Ok : FileResult::ReadFailed;
}

// As Paint Shop Pro writes it: lines ended by CR LF, the count 256, "R G B" a line.
bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE*, const std::string&) {
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    for (const PaletteColor c : colors) {
        const PaletteEntry e = ColorToEntry(c);
        text += std::to_string(e.Red) + " " + std::to_string(e.Green) + " " + std::to_string(e.Blue) + "\r\n";
    }
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

const PaletteFormatInfo JascFormat{
    .Name = "JASC palette",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = TakesWhole,
    .Write = Write,
    .SaveText = "JASC palette (*.pal)",
    .Extension = "pal",
    .FuzzName = "jasc",
};
