// The Photoshop color table (.act): 256 colours of three bytes, red, green, blue; known by its
// size alone, 768 bytes, or 772 when four bytes follow: the number of colours and the index of
// the transparent one, big-endian (some programs write them little-endian).
#include "palettefiles/Formats.h"

namespace {

constexpr std::size_t kTableSize = 768;
constexpr std::size_t kWithCountSize = 772;

bool Detect(const FileHead& head) {
    return head.WholeFile && (head.Size == kTableSize || head.Size == kWithCountSize);
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char file[kWithCountSize];
    const std::size_t size = in.Read(file, sizeof file);
    if (in.Failed()) return FileResult::ReadFailed;
    std::size_t count = 256;
    if (size == kWithCountSize) {
        // Whichever byte order gives a count from 1 to 256.
        const std::size_t big = Big16(file + kTableSize);
        const std::size_t little = Little16(file + kTableSize);
        if (big >= 1 && big <= 256) {
            count = big;
        } else if (little >= 1 && little <= 256) {
            count = little;
        } else {
            return FileResult::Unsupported;
        }
    } else if (size != kTableSize) {
        return FileResult::Unsupported;
    }
    for (std::size_t i = 0; i < count; ++i) entries[i] = PaletteEntry{file[3 * i], file[3 * i + 1], file[3 * i + 2], 0};
    return FileResult::Ok;
}

bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE*, const std::string&) {
    unsigned char file[kTableSize];
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        file[3 * i] = e.Red;
        file[3 * i + 1] = e.Green;
        file[3 * i + 2] = e.Blue;
    }
    return std::fwrite(file, 1, sizeof file, out) == sizeof file;
}

}  // namespace

const PaletteFormatInfo ActFormat{
    .Name = "Photoshop color table",
    .FilterText = "Photoshop color table (*.act)",
    .FilterMask = "*.act",
    .Detect = Detect,
    .KnownBySize = true,
    .Read = Read,
    .Write = Write,
    .SaveText = "Photoshop color table (*.act)",
    .Extension = "act",
};
