// The colours of a Windows bitmap (.bmp). A bitmap of 1, 4 or 8 bits a pixel gives its colour
// table: the palette of the skin a painter works on; a table longer than 256 entries, or than
// the bit depth needs, gives its first 256. A bitmap of 24 or 32 bits a pixel (uncompressed, or
// 32 bits with bit fields) has no table: it gives the distinct colours of its pixels in reading
// order, when there are at most 256 of them. The info header is the 40-byte one, one of its
// larger successors (52, 56, 108 and 124 bytes) or OS/2 2.x's 64-byte one, with four-byte
// table entries, or the 12-byte one of OS/2 1.x, with three-byte entries.
//
// The program writes the palette into a skin, an 8-bit bitmap (SkinBitmap.h), keeping its
// pixels; a name that is not taken yet gets a new 16 x 16 skin of the 256 indices.
#include <vector>

#include "palettefiles/Formats.h"
#include "palettefiles/SkinBitmap.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

bool Detect(const FileHead& head) { return StartsWithText(head, 0, "BM"); }

// The file header's size of the file is the file's.
bool TakesWhole(const FileHead& head) { return head.Size >= 6 && Little32(head.Bytes + 2) == head.Size; }

bool WindowsHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

// One channel of a pixel by its bit mask, scaled to eight bits. False for a mask whose bits
// are not one run.
class Channel {
public:
    bool Set(std::uint32_t mask) {
        mask_ = mask;
        shift_ = 0;
        bits_ = 0;
        if (mask == 0) return true;
        while (!(mask >> shift_ & 1)) ++shift_;
        while (shift_ + bits_ < 32 && (mask >> (shift_ + bits_) & 1)) ++bits_;
        return (mask >> shift_) == (bits_ == 32 ? 0xFFFFFFFFu : (1u << bits_) - 1);
    }
    std::uint32_t Of(std::uint32_t pixel) const {
        if (bits_ == 0) return 0;
        const std::uint32_t value = (pixel & mask_) >> shift_;
        if (bits_ >= 8) return value >> (bits_ - 8);
        return value * 255 / ((1u << bits_) - 1);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
};

FileResult ReadTable(ByteSource& in, bool core, std::uint32_t count, PaletteEntry (&entries)[256]) {
    // The table follows the info header: blue, green, red (and a fourth byte but in OS/2 1.x's).
    const std::size_t entrySize = core ? 3 : 4;
    unsigned char table[256 * 4];
    if (in.Read(table, count * entrySize) != count * entrySize) return in.Refusal();
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = table + i * entrySize;
        entries[i] = PaletteEntry{e[2], e[1], e[0], 0};
    }
    return FileResult::Ok;
}

FileResult ReadPixels(ByteSource& in, const unsigned char* file, bool core, PaletteEntry (&entries)[256]) {
    const unsigned char* info = file + kFileHeaderSize;
    const std::uint32_t infoSize = Little32(info);
    const unsigned bits = core ? Little16(info + 10) : Little16(info + 14);
    const std::uint32_t compression = core ? kRgb : Little32(info + 16);
    const std::int64_t width = core ? Little16(info + 4) : std::int32_t(Little32(info + 4));
    const std::int64_t height = core ? Little16(info + 6) : std::int32_t(Little32(info + 8));
    const bool topDown = height < 0;
    const std::uint64_t rows = std::uint64_t(topDown ? -height : height);
    if (width < 1 || rows < 1 || width > kMostPictureWidth || std::uint64_t(width) * rows > kMostPicturePixels) {
        return FileResult::Unsupported;
    }
    Channel red, green, blue;
    if (compression == kRgb) {
        red.Set(0xFF0000);
        green.Set(0xFF00);
        blue.Set(0xFF);
    } else if (bits == 32 && infoSize != 64 && (compression == kBitFields || compression == kAlphaBitFields)) {
        // The masks close the later headers, or follow the 40-byte one.
        unsigned char masks[12];
        if (infoSize >= 52) {
            std::copy(info + 40, info + 52, masks);
        } else if (in.Read(masks, sizeof masks) != sizeof masks ||
                   (compression == kAlphaBitFields && !in.Skip(4))) {
            return in.Refusal();
        }
        if (!red.Set(Little32(masks)) || !green.Set(Little32(masks + 4)) || !blue.Set(Little32(masks + 8))) {
            return FileResult::Unsupported;
        }
    } else {
        return FileResult::Unsupported;
    }
    // The pixels start where the file header says, after any colour table.
    const std::uint32_t offset = Little32(file + 10);
    if (offset < in.Position() || !in.Skip(offset - in.Position())) return in.Refusal();

    const std::size_t bytesPerPixel = bits / 8;
    const std::size_t stride = (std::size_t(width) * bytesPerPixel + 3) / 4 * 4;
    std::vector<unsigned char> row(stride);
    PictureColours colours;
    for (std::uint64_t stored = 0; stored < rows; ++stored) {
        if (in.Read(row.data(), stride) != stride) return in.Refusal();
        const std::uint64_t y = topDown ? stored : rows - 1 - stored;
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            const unsigned char* p = row.data() + x * bytesPerPixel;
            const std::uint32_t pixel = bits == 24 ? (std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0])
                                                   : Little32(p);
            const std::uint32_t rgb = red.Of(pixel) << 16 | green.Of(pixel) << 8 | blue.Of(pixel);
            if (!colours.Add(rgb, y * std::uint64_t(width) + x)) return FileResult::Unsupported;
        }
    }
    colours.Give(entries);
    return FileResult::Ok;
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char file[kFileHeaderSize + 124];
    if (in.Read(file, kFileHeaderSize + 4) != kFileHeaderSize + 4) return in.Refusal();
    const std::uint32_t infoSize = Little32(file + kFileHeaderSize);
    const bool core = infoSize == kCoreHeaderSize;
    if (!core && !WindowsHeaderSize(infoSize)) return FileResult::Unsupported;
    if (in.Read(file + kFileHeaderSize + 4, infoSize - 4) != infoSize - 4) return in.Refusal();
    const unsigned char* info = file + kFileHeaderSize;
    const unsigned bits = core ? Little16(info + 10) : Little16(info + 14);
    if (bits == 24 || bits == 32) return ReadPixels(in, file, core, entries);
    if (bits != 1 && bits != 4 && bits != 8) return FileResult::Unsupported;
    std::uint32_t count = 1u << bits;
    if (!core && Little32(info + 32) != 0) count = std::min<std::uint32_t>(Little32(info + 32), 256);
    return ReadTable(in, core, count, entries);
}

bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE* existing, const std::string&) {
    return existing ? WritePaletteIntoSkin(out, colors, existing) : WriteSwatchSkin(out, colors);
}

}  // namespace

const PaletteFormatInfo BmpFormat{
    .Name = "bitmap",
    .FilterText = "Bitmap (*.bmp)",
    .FilterMask = "*.bmp",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = TakesWhole,
    .Write = Write,
    .SaveText = "Skin bitmap (*.bmp)",
    .Extension = "bmp",
};
