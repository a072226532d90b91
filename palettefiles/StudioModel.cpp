// The studio model (.mdl): "IDST", version 10, and a header of 244 bytes whose texture table
// (80-byte entries: name[64], flags, width, height, and the offset of the pixels, top row
// first, which 768 bytes of palette follow) lies where it says. A model without textures has
// them in its texture file, itself a model of this layout.
#include <cstring>

#include "palettefiles/GameFileKinds.h"

namespace {

constexpr std::uint64_t kHeaderSize = 244;
constexpr std::uint64_t kEntrySize = 80;
constexpr std::uint64_t kPaletteSize = 768;

FileResult Read(FileBytes& in, GameFileLayout& layout) {
    unsigned char header[kHeaderSize];
    if (!in.ReadAt(0, header, sizeof header)) return in.Refusal();
    if (Little32(header + 4) != 10) return FileResult::Unsupported;
    const std::int32_t count = std::int32_t(Little32(header + 180));
    const std::uint64_t table = Little32(header + 184);
    if (count < 0) return FileResult::Unsupported;
    if (count == 0) {
        layout.TexturesElsewhere = true;
        return FileResult::Ok;
    }
    const std::uint64_t tableSize = kEntrySize * std::uint64_t(count);
    if (table < kHeaderSize || !in.Holds(table, tableSize)) return FileResult::Unsupported;

    std::vector<unsigned char> entries(static_cast<std::size_t>(tableSize));
    if (!in.ReadAt(table, entries.data(), entries.size())) return in.Refusal();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges = {{0, kHeaderSize}, {table, tableSize}};
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        const unsigned char* entry = entries.data() + i * kEntrySize;
        TexturePlace place;
        place.Info.Name = FieldName(entry, 64);
        place.Info.Flags = Little32(entry + 64);
        place.Info.Transparent255 = (place.Info.Flags & kTextureMasked) != 0;
        const std::int32_t width = std::int32_t(Little32(entry + 68));
        const std::int32_t height = std::int32_t(Little32(entry + 72));
        if (!PictureSide(width) || !PictureSide(height)) return FileResult::Unsupported;
        const PicturePlace pixels{Little32(entry + 76), width, height};
        if (!in.Holds(pixels.Offset, pixels.Bytes() + kPaletteSize)) return FileResult::Unsupported;
        ranges.emplace_back(pixels.Offset, pixels.Bytes() + kPaletteSize);
        place.Info.Width = width;
        place.Info.Height = height;
        place.Frames.push_back(pixels);
        place.PaletteOffset = pixels.Offset + pixels.Bytes();
        layout.Textures.push_back(std::move(place));
    }
    if (!Disjoint(std::move(ranges))) return FileResult::Unsupported;
    return FileResult::Ok;
}

}  // namespace

const GameFileKind StudioModelKind{
    .Name = "Model",
    .FilterText = "Model (*.mdl)",
    .FilterMask = "*.mdl",
    .Signature = "IDST",
    .Read = Read,
    .FuzzName = "mdl",
};
