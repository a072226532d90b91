// The WAD3 texture file (.wad): "WAD3", the number of lumps and the offset of their directory
// of 32-byte entries (offset, size on disk, size, type, compression, two pad bytes, name[16]).
// The lumps listed are the uncompressed ones that carry a picture and its palette: mip
// textures and images of their layout (name[16], width, height, four offsets from the lump's
// start, the four levels, then a count and count colours), pictures (width, height, pixels,
// count, colours) and fonts (width, height, row count, row height, 256 glyphs of four bytes,
// pixels, count, colours). Every lump of the directory lies in the file, apart from the rest.
#include <algorithm>

#include "palettefiles/GameFileKinds.h"

namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kEntrySize = 32;
constexpr std::uint64_t kMipHeaderSize = 40;
constexpr std::uint64_t kPictureHeaderSize = 8;
constexpr std::uint64_t kFontHeaderSize = 16 + 256 * 4;

using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// The count and the colours that follow the pictures at `at` (from the lump's start): at most
// 256 colours, which lie in the lump (a font's count may say more than the lump holds).
bool PlacePalette(FileBytes& in, std::uint64_t lump, std::uint64_t lumpSize, std::uint64_t at, TexturePlace& place,
                  Ranges& ranges, FileResult& refusal) {
    unsigned char count[2];
    if (at > lumpSize || lumpSize - at < 2) return false;
    if (!in.ReadAt(lump + at, count, 2)) {
        refusal = in.Refusal();
        return false;
    }
    const std::uint64_t colours = std::min<std::uint64_t>(Little16(count), 256);
    if (lumpSize - at - 2 < 3 * colours) return false;
    place.Info.PaletteColours = std::size_t(colours);
    place.PaletteOffset = lump + at + 2;
    ranges.emplace_back(lump + at, 2 + 3 * colours);
    return true;
}

// A lump of type `type` at `lump`: where its pictures and palette lie, when it is whole.
bool PlaceLump(FileBytes& in, std::uint32_t type, std::uint64_t lump, std::uint64_t lumpSize, TexturePlace& place,
               FileResult& refusal) {
    const std::uint64_t headerSize = type == kLumpPicture ? kPictureHeaderSize
                                     : type == kLumpFont  ? kFontHeaderSize
                                                          : kMipHeaderSize;
    unsigned char header[kMipHeaderSize];
    const std::size_t read = std::size_t(std::min<std::uint64_t>(headerSize, sizeof header));
    if (lumpSize < headerSize) return false;
    if (!in.ReadAt(lump, header, read)) {
        refusal = in.Refusal();
        return false;
    }
    const bool mip = type == kLumpMipTexture || type == kLumpMipImage;
    const unsigned char* size = mip ? header + 16 : header;
    const std::int64_t width = mip ? std::int64_t(Little32(size)) : std::int32_t(Little32(size));
    const std::int64_t height = mip ? std::int64_t(Little32(size + 4)) : std::int32_t(Little32(size + 4));
    if (!PictureSide(width) || !PictureSide(height)) return false;
    place.Info.Width = std::int32_t(width);
    place.Info.Height = std::int32_t(height);

    Ranges ranges = {{lump, headerSize}};
    std::uint64_t paletteAt = headerSize + std::uint64_t(width) * std::uint64_t(height);
    for (int level = 0; level < (mip ? 4 : 1); ++level) {
        const PicturePlace picture{mip ? Little32(header + 24 + 4 * level) : headerSize, std::int32_t(width >> level),
                                   std::int32_t(height >> level)};
        if (picture.Offset > lumpSize || picture.Bytes() > lumpSize - picture.Offset) return false;
        ranges.emplace_back(lump + picture.Offset, picture.Bytes());
        paletteAt = picture.Offset + picture.Bytes();  // after the last level
        (level == 0 ? place.Frames : place.Mips).push_back(PicturePlace{lump + picture.Offset, picture.Width, picture.Height});
    }
    return PlacePalette(in, lump, lumpSize, paletteAt, place, ranges, refusal) && Disjoint(std::move(ranges));
}

FileResult Read(FileBytes& in, GameFileLayout& layout) {
    unsigned char header[kHeaderSize];
    if (!in.ReadAt(0, header, sizeof header)) return in.Refusal();
    const std::int32_t count = std::int32_t(Little32(header + 4));
    const std::uint64_t directory = Little32(header + 8);
    if (count < 0) return FileResult::Unsupported;
    const std::uint64_t directorySize = kEntrySize * std::uint64_t(count);
    if (directory < kHeaderSize || !in.Holds(directory, directorySize)) return FileResult::Unsupported;

    std::vector<unsigned char> entries(static_cast<std::size_t>(directorySize));
    if (!in.ReadAt(directory, entries.data(), entries.size())) return in.Refusal();
    Ranges ranges = {{0, kHeaderSize}, {directory, directorySize}};
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const unsigned char* entry = entries.data() + i * kEntrySize;
        const std::int32_t offset = std::int32_t(Little32(entry));
        const std::int32_t size = std::int32_t(Little32(entry + 4));
        if (offset < 0 || size < 0 || !in.Holds(std::uint64_t(offset), std::uint64_t(size))) {
            return FileResult::Unsupported;
        }
        ranges.emplace_back(offset, size);
        const std::uint32_t type = entry[12];
        const bool listed = type == kLumpMipTexture || type == kLumpMipImage || type == kLumpPicture || type == kLumpFont;
        if (!listed || entry[13] != 0) continue;  // a lump of another kind, or compressed

        TexturePlace place;
        place.Info.Name = FieldName(entry + 16, 16);
        place.Info.Flags = type;
        place.Info.Transparent255 = !place.Info.Name.empty() && place.Info.Name[0] == '{';
        FileResult refusal = FileResult::Unsupported;
        if (!PlaceLump(in, type, std::uint64_t(offset), std::uint64_t(size), place, refusal)) return refusal;
        layout.Textures.push_back(std::move(place));
    }
    if (!Disjoint(std::move(ranges))) return FileResult::Unsupported;
    return FileResult::Ok;
}

}  // namespace

const GameFileKind Wad3Kind{
    .Name = "WAD3 texture file",
    .FilterText = "Texture file (*.wad)",
    .FilterMask = "*.wad",
    .Signature = "WAD3",
    .Read = Read,
    .FuzzName = "wad",
};
