// The colour table of a Windows bitmap (.bmp) of 1, 4 or 8 bits a pixel: the palette of the
// skin a painter works on. The bitmap's info header is the 40-byte one or one of its larger
// successors (52, 56, 108 and 124 bytes), with four-byte table entries, or the 12-byte one of
// OS/2, with three-byte entries. Pixels are never decoded. A bitmap of more bits a pixel has
// no colour table to take.
//
// The program writes the palette into a skin, an 8-bit bitmap (SkinBitmap.h), keeping its
// pixels; a name that is not taken yet gets a new 16 x 16 skin of the 256 indices.
#include "palettefiles/Formats.h"
#include "palettefiles/SkinBitmap.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;

bool Detect(const FileHead& head) { return StartsWithText(head, 0, "BM"); }

bool WindowsHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

ReadStatus Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char header[kFileHeaderSize + 124];
    if (in.Read(header, kFileHeaderSize + 4) != kFileHeaderSize + 4) {
        return in.Failed() ? ReadStatus::ReadError : ReadStatus::Refused;
    }
    const std::uint32_t infoSize = Little32(header + kFileHeaderSize);
    const bool core = infoSize == kCoreHeaderSize;
    if (!core && !WindowsHeaderSize(infoSize)) return ReadStatus::Refused;
    if (in.Read(header + kFileHeaderSize + 4, infoSize - 4) != infoSize - 4) {
        return in.Failed() ? ReadStatus::ReadError : ReadStatus::Refused;
    }
    const unsigned char* info = header + kFileHeaderSize;
    const unsigned bits = core ? Little16(info + 10) : Little16(info + 14);
    if (bits != 1 && bits != 4 && bits != 8) return ReadStatus::Refused;
    const std::uint32_t most = 1u << bits;
    std::uint32_t count = most;
    if (!core) {
        const std::uint32_t used = Little32(info + 32);
        if (used > most) return ReadStatus::Refused;
        if (used != 0) count = used;
    }
    // The table follows the info header: blue, green, red (and a fourth byte but in OS/2's).
    const std::size_t entrySize = core ? 3 : 4;
    unsigned char table[256 * 4];
    if (in.Read(table, count * entrySize) != count * entrySize) {
        return in.Failed() ? ReadStatus::ReadError : ReadStatus::Refused;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = table + i * entrySize;
        entries[i] = PaletteEntry{e[2], e[1], e[0], 0};
    }
    return ReadStatus::Ok;
}

bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE* existing, const std::string&) {
    return existing ? WritePaletteIntoSkin(out, colors, existing) : WriteSwatchSkin(out, colors);
}

}  // namespace

const PaletteFormatInfo BmpFormat{PaletteFormat::Bmp, "Bitmap (*.bmp)", "*.bmp", Detect, false, Read, Write,
                                  "Skin bitmap (*.bmp)", "bmp"};
