/*
 * Lists, reads and writes the textures of the game's files. Each public call opens the file that
 * holds the textures, following a model without textures to its texture file. It wraps the stream
 * in FileBytes and reads the layout afresh through ReadGameFileLayout, so no state outlives a
 * call. Reading copies each frame and the palette out of the offsets the layout gives. Writing
 * first plans byte patches (frames, remade mip levels, palette) sorted by offset, then copies the
 * existing file through SaveFile with those patches put in place, so the file keeps its size.
 */
#include "palettefiles/GameFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "palettefiles/GameFileKinds.h"
#include "palettefiles/SafeSave.h"

namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The stream is closed by fclose when the Stream goes away; a failed open gives an empty Stream,
// whose deleter is never called.
Stream Open(const std::string& fileName, FileAccess& files) {
    return Stream(files.OpenForReading(fileName), std::fclose);
}

// New bytes for a part of the file.
struct Patch {
    std::uint64_t Offset = 0;
    // Replaces exactly Bytes.size() bytes at Offset; patches never insert, so every later byte
    // keeps its offset.
    std::vector<unsigned char> Bytes;
};

// The palette colour nearest each colour asked for, remembered, as a level is made of runs of
// the same few colours.
class NearestColour {
public:
    // Holds a reference to the palette, which must outlive this object; `entries` limits the
    // search to the first entries, so 255 keeps index 255 out of every answer.
    NearestColour(const PaletteColor (&colors)[256], int entries) : colors_(colors), entries_(entries) {}
    std::uint8_t Of(int red, int green, int blue) {
        // Each channel is 0 to 255, so the three fit apart in 24 bits and no two colours share a
        // key.
        const std::uint32_t key = std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
        const auto known = found_.find(key);
        if (known != found_.end()) return known->second;
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < entries_; ++i) {
            const PaletteEntry e = ColorToEntry(colors_[i]);
            const long r = e.Red - red, g = e.Green - green, b = e.Blue - blue;
            const long distance = r * r + g * g + b * b;
            // The first entry always wins the start; after that only a strictly nearer one
            // replaces it, so ties keep the lowest index.
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return found_[key] = std::uint8_t(best);
    }

private:
    const PaletteColor (&colors_)[256];
    int entries_;
    std::unordered_map<std::uint32_t, std::uint8_t> found_;
};

// A smaller level of `pixels`: each of its pixels stands for the square of `scale` x `scale`
// pixels at the same place, the palette colour nearest their average. In a texture whose index
// 255 is transparent, a square at least half of which is index 255 is index 255, and the other
// squares average their other pixels and take the nearest of the other colours.
std::vector<unsigned char> Reduced(const SkinPixels& pixels, const PicturePlace& level, int scale,
                                   const PaletteColor (&colors)[256], bool transparent255) {
    // A transparent texture searches 255 colours, so an opaque square never turns into
    // transparency by being nearest to index 255's colour.
    NearestColour nearest(colors, transparent255 ? 255 : 256);
    std::vector<unsigned char> out(std::size_t(level.Bytes()));
    const int square = scale * scale;
    for (int y = 0; y < level.Height; ++y) {
        for (int x = 0; x < level.Width; ++x) {
            long red = 0, green = 0, blue = 0;
            int counted = 0;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    // This stays inside the frame when the level's sides are the frame's divided
                    // by `scale`, rounded down, as the readers give them.
                    const std::uint8_t index = pixels.At(x * scale + dx, y * scale + dy);
                    if (transparent255 && index == 255) continue;
                    const PaletteEntry e = ColorToEntry(colors[index]);
                    red += e.Red;
                    green += e.Green;
                    blue += e.Blue;
                    ++counted;
                }
            }
            unsigned char& target = out[std::size_t(y) * std::size_t(level.Width) + std::size_t(x)];
            // With scale 2 the square is 4: two or fewer opaque pixels make 255, three make a
            // colour. When counted is 0 this branch is always taken, because an opaque texture
            // counts every pixel, so nothing divides by zero.
            if (2 * counted <= square && transparent255) {
                target = 255;
            } else {
                // Rounded averages: reds 10, 10 and 11 sum to 31, and (31 + 1) / 3 = 10.
                target = nearest.Of(int((red + counted / 2) / counted), int((green + counted / 2) / counted),
                                    int((blue + counted / 2) / counted));
            }
        }
    }
    return out;
}

// Where texture `index` of a file lies; Unsupported when the file is not whole or the index
// past its list.
FileResult PlaceOf(FileBytes& in, std::size_t index, TexturePlace& place) {
    // The whole layout is read again for each call, so an index is checked against the file as it
    // is now.
    GameFileLayout layout;
    const GameFileKind* kind = nullptr;
    const FileResult read = ReadGameFileLayout(in, layout, kind);
    if (read != FileResult::Ok) return read;
    if (index >= layout.Textures.size()) return FileResult::Unsupported;
    place = std::move(layout.Textures[index]);
    return FileResult::Ok;
}

// What writing texture `index` of `existing` changes: its pictures, its palette and, when its
// pixels changed, its smaller levels. Unsupported when the file is not whole, the index past
// its list or the frames not the texture's.
FileResult PlanWrite(FileBytes& in, std::size_t index, const std::vector<SkinPixels>& frames,
                     const PaletteColor (&colors)[256], std::vector<Patch>& patches) {
    TexturePlace place;
    const FileResult read = PlaceOf(in, index, place);
    if (read != FileResult::Ok) return read;
    // A sprite must be given all its frames, and other kinds exactly one.
    if (frames.size() != place.Frames.size()) return FileResult::Unsupported;

    patches.clear();
    bool pixelsChanged = false;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const PicturePlace& frame = place.Frames[f];
        const SkinPixels& pixels = frames[f];
        if (pixels.Width != frame.Width || pixels.Height != frame.Height || pixels.Indices.size() != frame.Bytes()) {
            return FileResult::Unsupported;
        }
        Patch patch{frame.Offset, std::vector<unsigned char>(std::size_t(frame.Bytes()))};
        // The old pixels are read only so they can be compared; the patch is then overwritten with
        // the new ones.
        if (!in.ReadAt(frame.Offset, patch.Bytes.data(), patch.Bytes.size())) return in.Refusal();
        // Once a change is found, the short circuit skips comparing the rest.
        pixelsChanged = pixelsChanged || !std::equal(patch.Bytes.begin(), patch.Bytes.end(), pixels.Indices.begin());
        std::copy(pixels.Indices.begin(), pixels.Indices.end(), patch.Bytes.begin());
        patches.push_back(std::move(patch));
    }
    // A write that changes only the palette leaves the stored mip levels as they are.
    if (pixelsChanged) {
        for (std::size_t level = 0; level < place.Mips.size(); ++level) {
            const PicturePlace& mip = place.Mips[level];
            // The scale doubles per level: 2, 4 and 8 for levels 0, 1 and 2. Mips are made from
            // the first frame, the only one a WAD texture has.
            patches.push_back(
                Patch{mip.Offset, Reduced(frames[0], mip, 2 << level, colors, place.Info.Transparent255)});
        }
    }
    // PaletteColours times three bytes, red first, as the file holds them; entries past them are
    // not written.
    Patch palette{place.PaletteOffset, {}};
    for (std::size_t i = 0; i < place.Info.PaletteColours; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        palette.Bytes.insert(palette.Bytes.end(), {e.Red, e.Green, e.Blue});
    }
    patches.push_back(std::move(palette));
    // WriteTextureStream walks the file once forward, so the patches must come in offset order;
    // the readers place them apart from each other.
    std::sort(patches.begin(), patches.end(), [](const Patch& a, const Patch& b) { return a.Offset < b.Offset; });
    return FileResult::Ok;
}

// Copies the bytes of `existing` from `at` up to `to` to `out`.
bool CopyUpTo(std::FILE* existing, std::FILE* out, std::uint64_t& at, std::uint64_t to) {
    // The copy moves at most 64 KiB at a time, held on the stack.
    char buffer[65536];
    while (at < to) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof buffer, to - at));
        // A short read, as when the file ended before `to`, fails the copy and so the whole write.
        if (std::fread(buffer, 1, want, existing) != want || std::fwrite(buffer, 1, want, out) != want) return false;
        at += want;
    }
    return true;
}

// The name of a file without its folder and without its extension.
std::string BareName(const std::string& fileName) {
    // Both slash kinds are folder separators, so Windows and POSIX paths both work.
    const std::size_t slash = fileName.find_last_of("\\/");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // Only the last extension goes: "a.b.mdl" gives "a.b".
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Lower(std::string text) {
    // The cast keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The model's texture file: in the model's folder, the model's name with "T" before ".mdl",
// without regard to case; the name as written wins over others that match.
FileResult FindModelTextureFile(const std::string& model, FileAccess& files, std::string& textureFile) {
    const std::size_t slash = model.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : model.substr(0, slash);
    // For "models/hero.mdl" this is "heroT.mdl".
    const std::string wanted = BareName(model) + "T.mdl";
    std::vector<std::string> names;
    // A folder that cannot be listed reports the texture file as not openable.
    if (!files.ListFolder(folder, names)) return FileResult::OpenFailed;
    // Sorting first makes the case-blind pick the same whatever order the folder lists in: the
    // first match in sorted order.
    std::sort(names.begin(), names.end());
    const auto exact = std::find(names.begin(), names.end(), wanted);
    const auto match = exact != names.end() ? exact : std::find_if(names.begin(), names.end(), [&](const std::string& n) {
        return Lower(n) == Lower(wanted);
    });
    if (match == names.end()) return FileResult::OpenFailed;
    // The model's own folder prefix, separator included, is kept, so "models/hero.mdl" and the
    // entry "HEROT.MDL" give "models/HEROT.MDL".
    textureFile = slash == std::string::npos ? *match : model.substr(0, slash + 1) + *match;
    return FileResult::Ok;
}

// The file the textures of `fileName` live in: the file itself, or a model's texture file.
FileResult FindTextureFile(const std::string& fileName, FileAccess& files, std::string& textureFile) {
    const Stream stream = Open(fileName, files);
    if (!stream) return FileResult::OpenFailed;
    TextureList list;
    FileResult listed = ListTextureStream(stream.get(), list);
    if (listed != FileResult::Ok) return listed;
    if (!list.TexturesElsewhere) {
        textureFile = fileName;
        return FileResult::Ok;
    }
    const FileResult found = FindModelTextureFile(fileName, files, textureFile);
    if (found != FileResult::Ok) return found;
    // The texture file is a model with textures of its own.
    const Stream textures = Open(textureFile, files);
    if (!textures) return FileResult::OpenFailed;
    listed = ListTextureStream(textures.get(), list);
    if (listed != FileResult::Ok) return listed;
    // Only one step is followed: a texture file that points elsewhere again, or that is not a
    // studio model, is refused.
    return list.Kind == &StudioModelKind && !list.TexturesElsewhere ? FileResult::Ok : FileResult::Unsupported;
}

// Opens the file the textures of `fileName` live in.
FileResult OpenTextureFile(const std::string& fileName, FileAccess& files, std::string& textureFile, Stream& stream) {
    const FileResult found = FindTextureFile(fileName, files, textureFile);
    if (found != FileResult::Ok) return found;
    // The texture file is opened again here; the stream FindTextureFile used is already closed.
    stream = Open(textureFile, files);
    return stream ? FileResult::Ok : FileResult::OpenFailed;
}

}  // namespace

// The size is taken once, here; a negative size leaves Measured false and makes every ReadAt
// refuse.
FileBytes::FileBytes(std::FILE* stream) : stream_(stream), size_(StreamSize(stream)) {}

bool FileBytes::ReadAt(std::uint64_t offset, void* out, std::size_t size) {
    // Out-of-range reads leave failed_ unset, so Refusal reports Unsupported; only a failing seek
    // or fread makes it ReadFailed.
    if (!Measured() || !Holds(offset, size)) return false;
    if (!SeekTo(stream_, offset) || std::fread(out, 1, size, stream_) != size) {
        failed_ = true;
        return false;
    }
    return true;
}

bool Disjoint(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges) {
    // Zero-length ranges are dropped first, so they can never count as overlaps.
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [](const auto& r) { return r.second == 0; }), ranges.end());
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        // After sorting, the difference cannot go below zero. Checking neighbours is enough, since
        // any overlap implies one between adjacent starts. For (0, 10) and (8, 4), 8 - 0 = 8 < 10,
        // so they overlap.
        if (ranges[i].first - ranges[i - 1].first < ranges[i - 1].second) return false;
    }
    return true;
}

std::string FieldName(const unsigned char* field, std::size_t size) {
    // A field with no zero byte gives all `size` bytes.
    const std::size_t length = std::find(field, field + size, 0) - field;
    return std::string(reinterpret_cast<const char*>(field), length);
}

const std::vector<const GameFileKind*>& GameFileKinds() {
    // This order is the order signatures are tried in.
    static const std::vector<const GameFileKind*> kinds = {&StudioModelKind, &Wad3Kind, &SpriteKind};
    return kinds;
}

FileResult ReadGameFileLayout(FileBytes& in, GameFileLayout& layout, const GameFileKind*& kind) {
    if (!in.Measured()) return FileResult::ReadFailed;
    unsigned char signature[4];
    // A file shorter than four bytes is Unsupported, not ReadFailed.
    if (!in.ReadAt(0, signature, sizeof signature)) return in.Refusal();
    for (const GameFileKind* candidate : GameFileKinds()) {
        // The first kind whose signature matches decides; when its reader refuses, no other kind
        // is tried.
        if (std::memcmp(signature, candidate->Signature, 4) != 0) continue;
        GameFileLayout read;
        const FileResult status = candidate->Read(in, read);
        if (status != FileResult::Ok) return status;
        // A file must give textures or point to a texture file; neither is refused.
        if (read.Textures.empty() && !read.TexturesElsewhere) return FileResult::Unsupported;
        // `layout` and `kind` change only on Ok.
        layout = std::move(read);
        kind = candidate;
        return FileResult::Ok;
    }
    return FileResult::Unsupported;
}

FileResult ListTextureStream(std::FILE* in, TextureList& list) {
    FileBytes bytes(in);
    GameFileLayout layout;
    TextureList read;
    const FileResult status = ReadGameFileLayout(bytes, layout, read.Kind);
    if (status != FileResult::Ok) return status;
    read.TexturesElsewhere = layout.TexturesElsewhere;
    // Only the descriptions are listed; the offsets stay behind in the layout.
    for (const TexturePlace& place : layout.Textures) read.Textures.push_back(place.Info);
    list = std::move(read);
    return FileResult::Ok;
}

FileResult ReadTextureStream(std::FILE* in, std::size_t index, GameTexture& texture) {
    FileBytes bytes(in);
    TexturePlace place;
    const FileResult status = PlaceOf(bytes, index, place);
    if (status != FileResult::Ok) return status;

    GameTexture read;
    read.Info = place.Info;
    for (const PicturePlace& frame : place.Frames) {
        SkinPixels pixels;
        pixels.Width = frame.Width;
        pixels.Height = frame.Height;
        pixels.Indices.resize(std::size_t(frame.Bytes()));
        if (!bytes.ReadAt(frame.Offset, pixels.Indices.data(), pixels.Indices.size())) return bytes.Refusal();
        read.Frames.push_back(std::move(pixels));
    }
    unsigned char rgb[256 * 3];
    if (!bytes.ReadAt(place.PaletteOffset, rgb, 3 * place.Info.PaletteColours)) return bytes.Refusal();
    for (std::size_t i = 0; i < 256; ++i) {
        // Entries past PaletteColours read as black, and every flag is zero.
        read.Palette[i] = i < place.Info.PaletteColours ? PaletteEntry{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0}
                                                        : PaletteEntry{0, 0, 0, 0};
    }
    texture = std::move(read);
    return FileResult::Ok;
}

bool WriteTextureStream(std::FILE* out, std::FILE* existing, std::size_t index, const std::vector<SkinPixels>& frames,
                        const PaletteColor (&colors)[256]) {
    FileBytes bytes(existing);
    std::vector<Patch> patches;
    if (PlanWrite(bytes, index, frames, colors, patches) != FileResult::Ok) return false;
    std::uint64_t at = 0;
    // PlanWrite's reads moved the stream, so the copy starts again from the beginning.
    if (!SeekTo(existing, 0)) return false;
    for (const Patch& patch : patches) {
        // Patches at 100 (4 bytes) and 200 (3 bytes) in a 300-byte file copy bytes 0 to 100, write
        // 4, copy 104 to 200, write 3, and then copy 203 to 300.
        if (!CopyUpTo(existing, out, at, patch.Offset)) return false;
        if (std::fwrite(patch.Bytes.data(), 1, patch.Bytes.size(), out) != patch.Bytes.size()) return false;
        at += patch.Bytes.size();
        // The replaced bytes were never read, so the source is moved past them to stay in step
        // with `at`.
        if (!SeekTo(existing, at)) return false;
    }
    // The rest is copied up to the size measured when `bytes` was made.
    return CopyUpTo(existing, out, at, bytes.Size());
}

FileResult ListTextures(const std::string& fileName, FileAccess& files, TextureList& list) {
    std::string textureFile;
    Stream stream(nullptr, std::fclose);
    const FileResult opened = OpenTextureFile(fileName, files, textureFile, stream);
    if (opened != FileResult::Ok) return opened;
    TextureList read;
    const FileResult status = ListTextureStream(stream.get(), read);
    if (status != FileResult::Ok) return status;
    if (read.TexturesElsewhere) return FileResult::Unsupported;  // changed since it was looked at
    for (TextureInfo& info : read.Textures) {
        // A texture without a name takes its file's: "fx/smoke.spr" gives "smoke".
        if (info.Name.empty()) info.Name = BareName(textureFile);
    }
    read.TextureFile = textureFile;
    list = std::move(read);
    return FileResult::Ok;
}

FileResult ReadTexture(const std::string& fileName, std::size_t index, FileAccess& files, GameTexture& texture) {
    std::string textureFile;
    Stream stream(nullptr, std::fclose);
    const FileResult opened = OpenTextureFile(fileName, files, textureFile, stream);
    if (opened != FileResult::Ok) return opened;
    GameTexture read;
    const FileResult status = ReadTextureStream(stream.get(), index, read);
    if (status != FileResult::Ok) return status;
    if (read.Info.Name.empty()) read.Info.Name = BareName(textureFile);
    texture = std::move(read);
    return FileResult::Ok;
}

FileResult WriteTexture(const std::string& fileName, std::size_t index, const std::vector<SkinPixels>& frames,
                        const PaletteColor (&colors)[256], FileAccess& files) {
    std::string textureFile;
    Stream stream(nullptr, std::fclose);
    const FileResult opened = OpenTextureFile(fileName, files, textureFile, stream);
    if (opened != FileResult::Ok) return opened;
    // What the file does not take is refused before anything is written.
    FileBytes bytes(stream.get());
    std::vector<Patch> patches;
    const FileResult planned = PlanWrite(bytes, index, frames, colors, patches);
    // The reading stream is closed before the save touches the file.
    stream.reset();
    if (planned != FileResult::Ok) return planned;
    return SaveFile(
        textureFile,
        [&](std::FILE* out, std::FILE* existing) {
            // The patches are planned again from the file the save passes in, and a missing
            // existing file fails the save.
            return existing && WriteTextureStream(out, existing, index, frames, colors);
        },
        files);
}
