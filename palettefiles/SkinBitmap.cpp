#include "palettefiles/SkinBitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "palettefiles/FormatSupport.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'
constexpr std::uint32_t kProfileLinked = 0x4C494E4B;    // 'LINK'

bool WindowsHeaderSize(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

void PutLittle32(unsigned char* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (8 * i));
}

FileResult ShortRead(std::FILE* in) { return std::ferror(in) ? FileResult::ReadFailed : FileResult::Unsupported; }

// The stream's size, or -1 when it cannot be told; the position is kept.
std::int64_t StreamSize(std::FILE* in) {
    const long at = std::ftell(in);
    if (at < 0 || std::fseek(in, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(in);
    if (std::fseek(in, at, SEEK_SET) != 0) return -1;
    return size;
}

bool SeekTo(std::FILE* in, std::uint64_t offset) {
    return offset <= std::uint64_t(std::numeric_limits<long>::max()) && std::fseek(in, long(offset), SEEK_SET) == 0;
}

// At most `limit` bytes of a stream, a buffer at a time.
class LimitedBytes {
public:
    LimitedBytes(std::FILE* in, std::uint64_t limit) : in_(in), left_(limit) {}
    bool Next(std::uint8_t& byte) {
        if (at_ == size_ && !Fill()) return false;
        byte = buffer_[at_++];
        return true;
    }
    bool Failed() const { return failed_; }

private:
    bool Fill() {
        if (left_ == 0) return false;
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof buffer_, left_));
        size_ = std::fread(buffer_, 1, want, in_);
        at_ = 0;
        left_ = size_ < want ? 0 : left_ - size_;
        if (size_ < want && std::ferror(in_)) failed_ = true;
        return size_ > 0;
    }
    std::FILE* in_;
    std::uint64_t left_;
    std::uint8_t buffer_[65536];
    std::size_t size_ = 0;
    std::size_t at_ = 0;
    bool failed_ = false;
};

// The picture row that the row stored `stored`-th (from 0) is.
std::int64_t PictureRow(const SkinLayout& layout, std::int64_t stored) {
    return layout.TopDown ? stored : layout.Height - 1 - stored;
}

// Walks RLE8 data: runs of one index, absolute runs of indices (padded to an even count),
// ends of line, moves and the end of the bitmap. Into `out` (Width x Height indices, rows from
// the top) when given; cut at the end of each row and of the picture. Ok once the end of the
// bitmap is marked or the last row is ended; Unsupported when the data ends before.
FileResult WalkRle8(LimitedBytes& in, const SkinLayout& layout, std::uint8_t* out) {
    const std::int64_t width = layout.Width;
    const std::int64_t height = layout.Height;
    std::int64_t x = 0;
    std::int64_t row = 0;
    const auto ended = [&in] { return in.Failed() ? FileResult::ReadFailed : FileResult::Unsupported; };
    // The pixels of row `row` from `x` that a run of `count` may fill.
    const auto room = [&](std::int64_t count) {
        return row < height && x < width ? std::min(count, width - x) : std::int64_t(0);
    };
    const auto rowStart = [&] { return out + PictureRow(layout, row) * width; };
    while (row < height) {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        if (!in.Next(first) || !in.Next(second)) return ended();
        if (first > 0) {
            const std::int64_t fill = room(first);
            if (out && fill > 0) std::memset(rowStart() + x, second, std::size_t(fill));
            x += first;
            continue;
        }
        switch (second) {
        case 0:  // end of line
            x = 0;
            ++row;
            break;
        case 1:  // end of bitmap
            return FileResult::Ok;
        case 2: {  // move right and down
            std::uint8_t right = 0;
            std::uint8_t down = 0;
            if (!in.Next(right) || !in.Next(down)) return ended();
            x += right;
            row += down;
            break;
        }
        default: {  // `second` indices as they are, then a pad byte to an even count
            const std::int64_t fill = room(second);
            for (int i = 0; i < second; ++i) {
                std::uint8_t index = 0;
                if (!in.Next(index)) return ended();
                if (out && i < fill) rowStart()[x + i] = index;
            }
            x += second;
            std::uint8_t pad = 0;
            if ((second & 1) && !in.Next(pad)) return ended();
            break;
        }
        }
    }
    return FileResult::Ok;
}

// Checks that the pixel data is all there: uncompressed rows within the file, or RLE8 data
// that ends as it should before the file does. With `out`, decodes it there too.
FileResult ReadPixelData(std::FILE* in, const SkinLayout& layout, std::int64_t fileSize, std::uint8_t* out) {
    if (layout.PixelOffset > std::uint64_t(fileSize)) return FileResult::Unsupported;
    const std::uint64_t available = std::uint64_t(fileSize) - layout.PixelOffset;
    if (!layout.Rle && layout.Stride() * std::uint64_t(layout.Height) > available) return FileResult::Unsupported;
    if (!out && !layout.Rle) return FileResult::Ok;
    if (!SeekTo(in, layout.PixelOffset)) return FileResult::ReadFailed;
    if (layout.Rle) {
        LimitedBytes bytes(in, available);
        return WalkRle8(bytes, layout, out);
    }
    std::vector<std::uint8_t> row(std::size_t(layout.Stride()));
    for (std::int64_t stored = 0; stored < layout.Height; ++stored) {
        if (std::fread(row.data(), 1, row.size(), in) != row.size()) return ShortRead(in);
        std::memcpy(out + PictureRow(layout, stored) * layout.Width, row.data(), std::size_t(layout.Width));
    }
    return FileResult::Ok;
}

bool WriteTable(std::FILE* out, const PaletteColor (&colors)[256]) {
    unsigned char table[256 * 4];
    for (std::size_t i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        table[4 * i] = e.Blue;
        table[4 * i + 1] = e.Green;
        table[4 * i + 2] = e.Red;
        table[4 * i + 3] = 0;
    }
    return std::fwrite(table, 1, sizeof table, out) == sizeof table;
}

}  // namespace

FileResult ReadSkinLayout(std::FILE* in, unsigned char (&head)[kSkinHeadSize], SkinLayout& layout) {
    if (std::fread(head, 1, kFileHeaderSize + 4, in) != kFileHeaderSize + 4) return ShortRead(in);
    if (head[0] != 'B' || head[1] != 'M') return FileResult::Unsupported;
    const unsigned char* info = head + kFileHeaderSize;
    const std::uint32_t infoSize = Little32(info);
    if (!WindowsHeaderSize(infoSize)) return FileResult::Unsupported;
    if (std::fread(head + kFileHeaderSize + 4, 1, infoSize - 4, in) != infoSize - 4) return ShortRead(in);

    const std::int32_t width = std::int32_t(Little32(info + 4));
    const std::int32_t height = std::int32_t(Little32(info + 8));
    const std::uint32_t compression = Little32(info + 16);
    const std::uint32_t used = Little32(info + 32);
    if (Little16(info + 12) != 1 || Little16(info + 14) != 8) return FileResult::Unsupported;
    if (compression != 0 && compression != kRle8) return FileResult::Unsupported;
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) return FileResult::Unsupported;
    if (used > 256) return FileResult::Unsupported;

    SkinLayout read;
    read.InfoSize = infoSize;
    read.Width = width;
    read.TopDown = height < 0;
    read.Height = read.TopDown ? -height : height;
    read.Rle = compression == kRle8;
    read.TableEntries = used == 0 ? 256 : used;
    read.PixelOffset = Little32(head + 10);
    if (read.PixelOffset < read.TableEnd()) return FileResult::Unsupported;
    layout = read;
    return FileResult::Ok;
}

FileResult ReadSkinPixels(std::FILE* in, SkinPixels& pixels) {
    unsigned char head[kSkinHeadSize];
    SkinLayout layout;
    const FileResult status = ReadSkinLayout(in, head, layout);
    if (status != FileResult::Ok) return status;
    if (layout.Width > kMaxSkinSide || layout.Height > kMaxSkinSide) return FileResult::Unsupported;
    const std::int64_t size = StreamSize(in);
    if (size < 0) return FileResult::ReadFailed;
    // Uncompressed rows past the file's end are refused before any room is made for them.
    if (ReadPixelData(in, layout, size, nullptr) != FileResult::Ok && !layout.Rle) return FileResult::Unsupported;
    std::vector<std::uint8_t> indices(std::size_t(layout.Width) * std::size_t(layout.Height), 0);
    const FileResult decoded = ReadPixelData(in, layout, size, indices.data());
    if (decoded != FileResult::Ok) return decoded;
    pixels.Width = layout.Width;
    pixels.Height = layout.Height;
    pixels.Indices = std::move(indices);
    return FileResult::Ok;
}

bool WritePaletteIntoSkin(std::FILE* out, const PaletteColor (&colors)[256], std::FILE* existing) {
    unsigned char head[kSkinHeadSize];
    SkinLayout layout;
    if (ReadSkinLayout(existing, head, layout) != FileResult::Ok) return false;
    const std::int64_t size = StreamSize(existing);
    if (size < 0 || ReadPixelData(existing, layout, size, nullptr) != FileResult::Ok) return false;

    // A short table grows to 256 entries; what follows it moves back by the difference.
    const std::uint32_t growth = (256 - layout.TableEntries) * 4;
    unsigned char* info = head + kFileHeaderSize;
    if (growth > 0) {
        const std::uint64_t newSize = std::uint64_t(size) + growth;
        if (newSize > std::numeric_limits<std::uint32_t>::max()) return false;
        PutLittle32(head + 2, std::uint32_t(newSize));
        PutLittle32(head + 10, layout.PixelOffset + growth);
        PutLittle32(info + 32, 256);
        // A colour profile (or a linked profile's name) is found by its offset from the info
        // header's start; one stored after the table moves with the rest.
        if (layout.InfoSize >= 124) {
            const std::uint32_t type = Little32(info + 56);
            const std::uint32_t offset = Little32(info + 112);
            const std::uint32_t length = Little32(info + 116);
            if ((type == kProfileEmbedded || type == kProfileLinked) && length > 0 &&
                offset >= layout.InfoSize + 4 * layout.TableEntries && offset <= 0xFFFFFFFFu - growth) {
                PutLittle32(info + 112, offset + growth);
            }
        }
    }
    const std::size_t headSize = kFileHeaderSize + layout.InfoSize;
    if (std::fwrite(head, 1, headSize, out) != headSize || !WriteTable(out, colors)) return false;
    if (!SeekTo(existing, layout.TableEnd())) return false;
    char buffer[65536];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, existing);
        if (got > 0 && std::fwrite(buffer, 1, got, out) != got) return false;
        if (got < sizeof buffer) return !std::ferror(existing);
    }
}

bool WriteSwatchSkin(std::FILE* out, const PaletteColor (&colors)[256]) {
    constexpr std::uint32_t kSide = 16;
    constexpr std::uint32_t kPixelOffset = kFileHeaderSize + 40 + 256 * 4;
    unsigned char head[kFileHeaderSize + 40] = {'B', 'M'};
    PutLittle32(head + 2, kPixelOffset + kSide * kSide);
    PutLittle32(head + 10, kPixelOffset);
    unsigned char* info = head + kFileHeaderSize;
    PutLittle32(info, 40);
    PutLittle32(info + 4, kSide);
    PutLittle32(info + 8, kSide);
    info[12] = 1;  // planes
    info[14] = 8;  // bits a pixel
    PutLittle32(info + 20, kSide * kSide);
    PutLittle32(info + 24, 2835);  // 72 pixels an inch
    PutLittle32(info + 28, 2835);
    PutLittle32(info + 32, 256);
    // Rows are stored from the bottom: the last row of indices first.
    unsigned char pixels[kSide * kSide];
    for (std::uint32_t stored = 0; stored < kSide; ++stored) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            pixels[stored * kSide + x] = static_cast<unsigned char>((kSide - 1 - stored) * kSide + x);
        }
    }
    return std::fwrite(head, 1, sizeof head, out) == sizeof head && WriteTable(out, colors) &&
           std::fwrite(pixels, 1, sizeof pixels, out) == sizeof pixels;
}
