// The palette of an indexed PNG image (.png), as Lospec offers palettes: its PLTE chunk, found
// by walking the chunks from the start (their lengths checked against the file, their CRCs
// not), with nothing decompressed. A PNG without a PLTE before its image data is refused.
#include "palettefiles/Formats.h"

#include <cstring>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// No more chunks, nor more bytes of them, are passed over looking for the palette.
constexpr int kMostChunks = 1000;
constexpr std::uint64_t kMostSkipped = 16u << 20;

bool Detect(const FileHead& head) {
    return head.Size >= sizeof kSignature && std::memcmp(head.Bytes, kSignature, sizeof kSignature) == 0;
}

ReadStatus Refuse(const ByteSource& in) { return in.Failed() ? ReadStatus::ReadError : ReadStatus::Refused; }

ReadStatus Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char bytes[768];
    if (in.Read(bytes, sizeof kSignature) != sizeof kSignature) return Refuse(in);
    std::uint64_t skipped = 0;
    for (int chunk = 0; chunk < kMostChunks; ++chunk) {
        unsigned char head[8];
        if (in.Read(head, sizeof head) != sizeof head) return Refuse(in);
        const std::uint32_t length = Big32(head);
        if (length > 0x7FFFFFFFu) return ReadStatus::Refused;
        const bool first = chunk == 0;
        if (first != (std::memcmp(head + 4, "IHDR", 4) == 0)) return ReadStatus::Refused;  // IHDR leads, once
        if (first && length != 13) return ReadStatus::Refused;
        if (std::memcmp(head + 4, "PLTE", 4) == 0) {
            if (length == 0 || length % 3 != 0 || length > 768) return ReadStatus::Refused;
            if (in.Read(bytes, length) != length) return Refuse(in);
            for (std::uint32_t i = 0; i < length / 3; ++i) {
                entries[i] = PaletteEntry{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2], 0};
            }
            return ReadStatus::Ok;
        }
        if (std::memcmp(head + 4, "IDAT", 4) == 0 || std::memcmp(head + 4, "IEND", 4) == 0) return ReadStatus::Refused;
        skipped += length + 4u;  // the data and the CRC
        if (skipped > kMostSkipped || !in.Skip(std::uint64_t(length) + 4)) return Refuse(in);
    }
    return ReadStatus::Refused;
}

}  // namespace

const PaletteFormatInfo PngFormat{PaletteFormat::Png, "PNG image (*.png)", "*.png", Detect, false, Read, nullptr, "", "png"};
