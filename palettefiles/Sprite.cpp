// The sprite (.spr): "IDSP", version 2, type, texture format, radius, largest width and
// height, number of frames, beam length and sync type (40 bytes), then a count and count
// colours shared by every frame, then the frames: each a type (0 a single frame, 1 a group of
// frames: their number and an interval each, then the frames without a type of their own),
// and each frame its origin, width, height and pixels, top row first.
#include <algorithm>

#include "palettefiles/GameFileKinds.h"

namespace {

constexpr std::uint64_t kHeaderSize = 40;
constexpr std::uint64_t kFrameHeaderSize = 16;

// The frame whose header is at `at`; `at` moves past its pixels.
bool PlaceFrame(FileBytes& in, std::uint64_t& at, TexturePlace& place, FileResult& refusal) {
    unsigned char header[kFrameHeaderSize];
    if (!in.ReadAt(at, header, sizeof header)) {
        refusal = in.Refusal();
        return false;
    }
    const std::int32_t width = std::int32_t(Little32(header + 8));
    const std::int32_t height = std::int32_t(Little32(header + 12));
    if (!PictureSide(width) || !PictureSide(height)) return false;
    const PicturePlace frame{at + kFrameHeaderSize, width, height};
    if (!in.Holds(frame.Offset, frame.Bytes())) return false;
    place.Frames.push_back(frame);
    at = frame.Offset + frame.Bytes();
    return true;
}

FileResult Read(FileBytes& in, GameFileLayout& layout) {
    unsigned char header[kHeaderSize + 2];
    if (!in.ReadAt(0, header, sizeof header)) return in.Refusal();
    if (Little32(header + 4) != 2) return FileResult::Unsupported;
    const std::int32_t frames = std::int32_t(Little32(header + 28));
    const std::int16_t count = std::int16_t(Little16(header + kHeaderSize));
    if (frames < 1 || count < 0) return FileResult::Unsupported;

    TexturePlace place;
    place.Info.Flags = Little32(header + 12);
    place.Info.Transparent255 = place.Info.Flags == kSpriteAlphaTest;
    place.Info.PaletteColours = std::size_t(std::min<std::int16_t>(count, 256));
    place.PaletteOffset = kHeaderSize + 2;
    std::uint64_t at = place.PaletteOffset + 3 * std::uint64_t(count);
    if (!in.Holds(0, at)) return FileResult::Unsupported;

    FileResult refusal = FileResult::Unsupported;
    for (std::int32_t f = 0; f < frames; ++f) {
        unsigned char type[8];
        if (!in.ReadAt(at, type, 4)) return in.Refusal();
        at += 4;
        if (Little32(type) == 0) {
            if (!PlaceFrame(in, at, place, refusal)) return refusal;
            continue;
        }
        if (Little32(type) != 1 || !in.ReadAt(at, type + 4, 4)) return in.Refusal();
        const std::int32_t grouped = std::int32_t(Little32(type + 4));
        // Every frame of a group takes an interval and a header at least.
        if (grouped < 1 || !in.Holds(at + 4, std::uint64_t(grouped) * (4 + kFrameHeaderSize))) {
            return FileResult::Unsupported;
        }
        at += 4 + 4 * std::uint64_t(grouped);
        for (std::int32_t g = 0; g < grouped; ++g) {
            if (!PlaceFrame(in, at, place, refusal)) return refusal;
        }
    }
    place.Info.Frames = place.Frames.size();
    // The header's largest width and height are not relied on: the frames say.
    for (const PicturePlace& frame : place.Frames) {
        place.Info.Width = std::max(place.Info.Width, frame.Width);
        place.Info.Height = std::max(place.Info.Height, frame.Height);
    }
    layout.Textures.push_back(std::move(place));
    return FileResult::Ok;
}

}  // namespace

const GameFileKind SpriteKind{
    .Name = "Sprite",
    .FilterText = "Sprite (*.spr)",
    .FilterMask = "*.spr",
    .Signature = "IDSP",
    .Read = Read,
    .FuzzName = "spr",
};
