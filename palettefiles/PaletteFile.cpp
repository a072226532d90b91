#include "palettefiles/PaletteFile.h"

#include <algorithm>
#include <cctype>

#include "palettefiles/Formats.h"
#include "palettefiles/SafeSave.h"

namespace {

// The formats the program writes, in the save dialog's order.
std::vector<const PaletteFormatInfo*> WrittenFormats() {
    std::vector<const PaletteFormatInfo*> written;
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (info->Write) written.push_back(info);
    }
    return written;
}

// The extension of a file name, lower case and without its dot; empty when it has none.
std::string ExtensionOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("\\/");
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = fileName.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

PaletteColor EntryToColor(const PaletteEntry& e) {
    return PaletteColor(e.Red) | PaletteColor(e.Green) << 8 | PaletteColor(e.Blue) << 16;
}

PaletteEntry ColorToEntry(PaletteColor c) {
    return PaletteEntry{std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0};
}

const char* FormatName(PaletteFormat format) {
    switch (format) {
    case PaletteFormat::Riff: return "RIFF palette";
    case PaletteFormat::Jasc: return "JASC palette";
    case PaletteFormat::Act: return "Photoshop color table";
    case PaletteFormat::Gpl: return "GIMP palette";
    case PaletteFormat::PaintNet: return "Paint.NET palette";
    case PaletteFormat::HexList: return "hex palette";
    case PaletteFormat::Bmp: return "bitmap";
    case PaletteFormat::Png: return "PNG image";
    case PaletteFormat::Ase: return "Adobe swatch exchange";
    }
    return "palette";
}

FormatCheck CheckPaletteStream(std::FILE* stream) {
    ByteSource in(stream);
    PaletteEntry scratch[256];
    const DetectedRead read = DetectAndRead(in, scratch);
    switch (read.Status) {
    case ReadStatus::Ok: return Known(read.Format->Id);
    case ReadStatus::ReadError: return kCannotOpen;
    case ReadStatus::Refused: break;
    }
    return kUnsupported;
}

FormatCheck CheckPaletteFormat(const std::string& fileName, FileAccess& files) {
    std::FILE* stream = files.OpenForReading(fileName);
    if (!stream) return kCannotOpen;
    const FormatCheck check = CheckPaletteStream(stream);
    std::fclose(stream);
    return check;
}

FileResult ReadPaletteStream(std::FILE* stream, PaletteEntry (&entries)[256]) {
    ByteSource in(stream);
    PaletteEntry read[256];
    if (DetectAndRead(in, read).Status != ReadStatus::Ok) return FileResult::ReadFailed;
    std::copy(std::begin(read), std::end(read), std::begin(entries));
    return FileResult::Ok;
}

FileResult ReadPaletteFile(const std::string& fileName, PaletteEntry (&entries)[256], FileAccess& files) {
    std::FILE* stream = files.OpenForReading(fileName);
    if (!stream) return FileResult::OpenFailed;
    const FileResult result = ReadPaletteStream(stream, entries);
    std::fclose(stream);
    return result;
}

ReplaceOutcome ReplaceByRename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? ReplaceOutcome::Replaced : ReplaceOutcome::Failed;
}

FileResult WritePaletteFile(const std::string& fileName, const PaletteColor (&colors)[256], PaletteFormat format,
                            FileAccess& files) {
    const PaletteFormatInfo& info = FormatInfoOf(format);
    if (!info.Write) return FileResult::WriteFailed;
    return SaveFile(
        fileName,
        [&](std::FILE* out, std::FILE* existing) { return info.Write(out, colors, existing, fileName); }, files);
}

FileResult WritePaletteFile(const std::string& fileName, const PaletteColor (&colors)[256], FileAccess& files) {
    return WritePaletteFile(fileName, colors, PaletteFormat::Riff, files);
}

FileResult WritePaletteFile(const std::string& fileName, const PaletteColor (&colors)[256],
                            ReplaceFileFn replace) {
    // The standard library's files, with the caller's way of replacing the target.
    class Files : public FileAccess {
    public:
        explicit Files(ReplaceFileFn replace) : replace_(replace) {}
        std::FILE* OpenForReading(const std::string& path) override {
            return StandardFileAccess().OpenForReading(path);
        }
        std::FILE* CreateNew(const std::string& path, CreateOutcome& outcome) override {
            return StandardFileAccess().CreateNew(path, outcome);
        }
        std::FILE* OpenForWriting(const std::string& path) override {
            return StandardFileAccess().OpenForWriting(path);
        }
        bool Remove(const std::string& path) override { return StandardFileAccess().Remove(path); }
        ReplaceOutcome Replace(const std::string& from, const std::string& to) override { return replace_(from, to); }

    private:
        ReplaceFileFn replace_;
    } files(replace);
    return WritePaletteFile(fileName, colors, files);
}

std::string ImportFilter() {
    std::string filter = "Palette (*.pal)|*.pal";
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (*info->FilterText) filter += std::string("|") + info->FilterText + "|" + info->FilterMask;
    }
    return filter + "|All files (*.*)|*.*";
}

std::string SaveFilter() {
    std::string filter;
    for (const PaletteFormatInfo* info : WrittenFormats()) {
        if (!filter.empty()) filter += "|";
        filter += std::string(info->SaveText) + "|*." + info->Extension;
    }
    return filter;
}

PaletteFormat SaveTypeFormat(int index) {
    const std::vector<const PaletteFormatInfo*> written = WrittenFormats();
    if (index < 1 || index > int(written.size())) return PaletteFormat::Riff;
    return written[std::size_t(index - 1)]->Id;
}

int ImportFilterIndexFor(const std::string& fileName) {
    const std::string extension = ExtensionOf(fileName);
    int index = 1;  // "Palette (*.pal)"
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (!*info->FilterText) continue;
        ++index;
        if (std::string(info->FilterMask) == "*." + extension) return index;
    }
    return 1;
}

PaletteFormat SaveFormatFor(const std::string& fileName, int saveTypeIndex) {
    const std::string extension = ExtensionOf(fileName);
    if (extension != "pal") {
        for (const PaletteFormatInfo* info : WrittenFormats()) {
            if (extension == info->Extension) return info->Id;
        }
    }
    return SaveTypeFormat(saveTypeIndex);
}
