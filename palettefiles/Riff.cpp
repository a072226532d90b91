// The RIFF palette: read by its fixed layout whatever the rest of the file holds, and written
// as exactly 1048 bytes.
#include <algorithm>
#include <cstring>

#include "palettefiles/Formats.h"

namespace {

constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kRiffFileSize = kHeaderSize + 256 * 4;  // 1048

// The value of 32 bits read as a two's-complement signed integer.
std::int64_t Signed32(std::uint32_t bits) {
    return bits < 0x80000000u ? std::int64_t(bits) : std::int64_t(bits) - 0x100000000LL;
}

bool Detect(const FileHead& head) { return StartsWithText(head, 0, "RIFF"); }

// The RIFF chunk's size is the file's, less its tag and size.
bool TakesWhole(const FileHead& head) { return head.Size >= 8 && Little32(head.Bytes + 4) + std::uint64_t(8) == head.Size; }

// The data size at offset 16 and the entries from offset 24. The entries taken are
// (size - 4) / 4, at most 256: a data size of 1028 or more takes all, one below 8 takes none;
// the rest stay black. Bytes past the end of the file read as 0.
FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char file[kRiffFileSize] = {};
    in.Read(file, sizeof file);
    if (in.Failed()) return FileResult::ReadFailed;
    const std::int64_t count = std::clamp<std::int64_t>((Signed32(Little32(file + 16)) - 4) / 4, 0, 256);
    for (std::int64_t i = 0; i < count; ++i) {
        const unsigned char* entry = file + kHeaderSize + 4 * i;
        entries[i] = PaletteEntry{entry[0], entry[1], entry[2], 0};
    }
    return FileResult::Ok;
}

bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE*, const std::string&) {
    return WritePaletteStream(out, colors);
}

}  // namespace

bool WritePaletteStream(std::FILE* stream, const PaletteColor (&colors)[256]) {
    static const unsigned char header[kHeaderSize] = {
        'R', 'I', 'F', 'F', 0x10, 0x04, 0x00, 0x00,  // RIFF tag, size 1040 (file length less 8)
        'P', 'A', 'L', ' ', 'd',  'a',  't',  'a',   // form type, data chunk tag
        0x04, 0x04, 0x00, 0x00,                      // data chunk size 1028
        0x00, 0x03, 0x00, 0x01,                      // version 0x0300, 256 entries
    };
    unsigned char bytes[kRiffFileSize];
    std::memcpy(bytes, header, kHeaderSize);
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry entry = ColorToEntry(colors[i]);
        unsigned char* out = bytes + kHeaderSize + 4 * i;
        out[0] = entry.Red;
        out[1] = entry.Green;
        out[2] = entry.Blue;
        out[3] = 0;
    }
    return std::fwrite(bytes, 1, sizeof bytes, stream) == sizeof bytes && std::fflush(stream) == 0;
}

const PaletteFormatInfo RiffFormat{
    .Name = "RIFF palette",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = TakesWhole,
    .Write = Write,
    .SaveText = "Palette (*.pal)",
    .Extension = "pal",
};
