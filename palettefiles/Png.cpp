// The colours of a PNG image (.png), as Lospec offers palettes. An indexed image gives its PLTE
// chunk, found by walking the chunks from the start (their lengths checked against the file,
// their CRCs not), with nothing decompressed; one without a PLTE before its image data is
// refused. An RGB or RGBA image (8 or 16 bits a channel, interlaced or not) gives the distinct
// colours of its pixels in reading order when there are at most 256 of them (16-bit channels
// and the alpha are not used); zlib inflates its image data. Greyscale images are refused.
#include "palettefiles/Formats.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// No more chunks, nor more bytes of them, are passed over looking for the palette or the
// image data.
constexpr int kMostChunks = 1000;
constexpr std::uint64_t kMostSkipped = 16u << 20;
constexpr unsigned kRgb = 2;
constexpr unsigned kRgba = 6;

bool Detect(const FileHead& head) {
    return head.Size >= sizeof kSignature && std::memcmp(head.Bytes, kSignature, sizeof kSignature) == 0;
}

bool IsType(const unsigned char* head, const char* type) { return std::memcmp(head + 4, type, 4) == 0; }

struct Header {
    std::uint32_t Width = 0, Height = 0;
    unsigned Depth = 0, ColourType = 0, Compression = 0, Filter = 0, Interlace = 0;
};

// The image data of the consecutive IDAT chunks, inflated as it is asked for. It reads no more
// than `mostInput` bytes of compressed data.
class ImageData {
public:
    ImageData(ByteSource& in, std::uint32_t firstLength, std::uint64_t mostInput)
        : in_(in), chunkLeft_(firstLength), inputLeft_(mostInput) {
        ok_ = inflateInit(&stream_) == Z_OK;
    }
    ~ImageData() { inflateEnd(&stream_); }
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    // Exactly `size` bytes; false when the data ends first or is malformed.
    bool Inflate(unsigned char* out, std::size_t size) {
        stream_.next_out = out;
        stream_.avail_out = uInt(size);
        while (ok_ && stream_.avail_out > 0) {
            if (stream_.avail_in == 0 && !Refill()) return false;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) return stream_.avail_out == 0;
            if (result != Z_OK && !(result == Z_BUF_ERROR && stream_.avail_in == 0)) return false;
        }
        return ok_;
    }

private:
    bool Refill() {
        while (chunkLeft_ == 0) {
            unsigned char head[12];  // the last chunk's CRC, the next one's length and type
            if (++chunks_ > kMostChunks * 64 || in_.Read(head, sizeof head) != sizeof head) return false;
            if (!IsType(head + 4, "IDAT")) return false;
            chunkLeft_ = Big32(head + 4);
        }
        const std::size_t want = std::size_t(std::min<std::uint64_t>(std::min<std::uint32_t>(chunkLeft_, sizeof input_),
                                                                      inputLeft_));
        if (want == 0) return false;
        const std::size_t got = in_.Read(input_, want);
        if (got != want) return false;
        chunkLeft_ -= std::uint32_t(got);
        inputLeft_ -= got;
        stream_.next_in = input_;
        stream_.avail_in = uInt(got);
        return true;
    }

    ByteSource& in_;
    z_stream stream_{};
    bool ok_ = false;
    std::uint32_t chunkLeft_;
    std::uint64_t inputLeft_;
    int chunks_ = 0;
    unsigned char input_[16384];
};

unsigned char Paeth(unsigned char a, unsigned char b, unsigned char c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes a row's filter, given the row above it as it was unfiltered (zeros for the first).
bool Unfilter(unsigned filter, unsigned char* row, const unsigned char* above, std::size_t size, std::size_t bpp) {
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char left = i >= bpp ? row[i - bpp] : 0;
        const unsigned char upLeft = i >= bpp ? above[i - bpp] : 0;
        switch (filter) {
        case 0: break;
        case 1: row[i] = std::uint8_t(row[i] + left); break;
        case 2: row[i] = std::uint8_t(row[i] + above[i]); break;
        case 3: row[i] = std::uint8_t(row[i] + (unsigned(left) + above[i]) / 2); break;
        case 4: row[i] = std::uint8_t(row[i] + Paeth(left, above[i], upLeft)); break;
        default: return false;
        }
    }
    return true;
}

FileResult ReadPixels(ByteSource& in, const Header& h, std::uint32_t firstLength, PaletteEntry (&entries)[256]) {
    const std::size_t channels = h.ColourType == kRgba ? 4 : 3;
    const std::size_t bpp = channels * h.Depth / 8;
    const std::uint64_t rawSize = (std::uint64_t(h.Width) * bpp + 1) * h.Height;
    ImageData data(in, firstLength, rawSize * 2 + 65536);
    // Adam7's passes: the first column and row of each, and its steps.
    static const std::uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const std::uint32_t kWhole[1][4] = {{0, 0, 1, 1}};
    const std::uint32_t(*passes)[4] = h.Interlace ? kPasses : kWhole;
    const int passCount = h.Interlace ? 7 : 1;
    std::vector<unsigned char> row(std::size_t(h.Width) * bpp + 1), above(row.size());
    PictureColours colours;
    for (int pass = 0; pass < passCount; ++pass) {
        const std::uint32_t x0 = passes[pass][0], y0 = passes[pass][1], dx = passes[pass][2], dy = passes[pass][3];
        if (h.Width <= x0 || h.Height <= y0) continue;
        const std::uint32_t width = (h.Width - x0 + dx - 1) / dx;
        const std::size_t size = std::size_t(width) * bpp;
        std::fill(above.begin(), above.end(), 0);
        for (std::uint32_t y = y0; y < h.Height; y += dy) {
            if (!data.Inflate(row.data(), size + 1)) return in.Refusal();
            if (!Unfilter(row[0], row.data() + 1, above.data() + 1, size, bpp)) return FileResult::Unsupported;
            const unsigned char* p = row.data() + 1;
            const std::size_t step = h.Depth / 8;  // 16-bit channels by their high bytes
            for (std::uint32_t i = 0, x = x0; i < width; ++i, x += dx, p += bpp) {
                const std::uint32_t rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[step]) << 8 | p[2 * step];
                if (!colours.Add(rgb, std::uint64_t(y) * h.Width + x)) return FileResult::Unsupported;
            }
            row.swap(above);
        }
    }
    colours.Give(entries);
    return FileResult::Ok;
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char bytes[768];
    if (in.Read(bytes, sizeof kSignature) != sizeof kSignature) return in.Refusal();
    unsigned char head[8];
    // The header chunk leads: the picture's size and kind.
    if (in.Read(head, sizeof head) != sizeof head) return in.Refusal();
    if (!IsType(head, "IHDR") || Big32(head) != 13) return FileResult::Unsupported;
    if (in.Read(bytes, 13 + 4) != 13 + 4) return in.Refusal();
    Header h;
    h.Width = Big32(bytes);
    h.Height = Big32(bytes + 4);
    h.Depth = bytes[8];
    h.ColourType = bytes[9];
    h.Compression = bytes[10];
    h.Filter = bytes[11];
    h.Interlace = bytes[12];
    const bool truecolour = h.ColourType == kRgb || h.ColourType == kRgba;
    if (truecolour && ((h.Depth != 8 && h.Depth != 16) || h.Compression != 0 || h.Filter != 0 || h.Interlace > 1 ||
                       h.Width < 1 || h.Height < 1 || h.Width > kMostPictureWidth ||
                       std::uint64_t(h.Width) * h.Height > kMostPicturePixels)) {
        return FileResult::Unsupported;
    }
    std::uint64_t skipped = 0;
    for (int chunk = 1; chunk < kMostChunks; ++chunk) {
        if (in.Read(head, sizeof head) != sizeof head) return in.Refusal();
        const std::uint32_t length = Big32(head);
        if (length > 0x7FFFFFFFu || IsType(head, "IHDR")) return FileResult::Unsupported;
        if (IsType(head, "IDAT")) return truecolour ? ReadPixels(in, h, length, entries) : FileResult::Unsupported;
        if (IsType(head, "IEND")) return FileResult::Unsupported;
        if (!truecolour && IsType(head, "PLTE")) {
            if (length == 0 || length % 3 != 0 || length > 768) return FileResult::Unsupported;
            if (in.Read(bytes, length) != length) return in.Refusal();
            for (std::uint32_t i = 0; i < length / 3; ++i) {
                entries[i] = PaletteEntry{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 0};
            }
            return FileResult::Ok;
        }
        skipped += length + 4u;  // the data and the CRC
        if (skipped > kMostSkipped || !in.Skip(std::uint64_t(length) + 4)) return in.Refusal();
    }
    return FileResult::Unsupported;
}

}  // namespace

const PaletteFormatInfo PngFormat{
    .Name = "PNG image",
    .FilterText = "PNG image (*.png)",
    .FilterMask = "*.png",
    .Detect = Detect,
    .Read = Read,
    .Extension = "png",
};
