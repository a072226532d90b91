/*
 * Ties the palette file operations to the table of formats. Checks and reads go through
 * DetectAndRead on a ByteSource over the stream, and writes go through the format's Write inside
 * SaveFile. The file-name functions open the stream through FileAccess, pass it to the stream
 * functions and close it. ImportFilter and ImportFilterIndexFor skip the same formats, those with
 * an empty FilterText. SaveFilter and SaveTypeFormat both use WrittenFormats. This keeps dialog
 * indices in step with the lists shown.
 */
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

FormatCheck CheckPaletteStream(std::FILE* stream) {
    ByteSource in(stream);
    // The colours are thrown away; a file passes only when its whole read succeeds.
    PaletteEntry scratch[256];
    const DetectedRead read = DetectAndRead(in, scratch);
    if (read.Status == FileResult::Ok) return Known(*read.Format);
    // A file that cannot be read whole cannot be opened, as far as the user can tell.
    return read.Status == FileResult::ReadFailed ? kCannotOpen : kUnsupported;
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
    // Reading into a local table and copying only on Ok leaves `entries` untouched by a failed
    // read. Any failure, Unsupported included, becomes ReadFailed.
    PaletteEntry read[256];
    if (DetectAndRead(in, read).Status != FileResult::Ok) return FileResult::ReadFailed;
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

FileResult WritePaletteFile(const std::string& fileName, const PaletteColor (&colors)[256],
                            const PaletteFormatInfo& format, FileAccess& files) {
    // Failing before SaveFile means no file is created or changed.
    if (!format.Write) return FileResult::WriteFailed;
    return SaveFile(
        fileName, [&](std::FILE* out, std::FILE* existing) { return format.Write(out, colors, existing, fileName); },
        files);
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

const PaletteFormatInfo& SaveTypeFormat(int index) {
    const std::vector<const PaletteFormatInfo*> written = WrittenFormats();
    // An index of 0 or less, or one past the end, falls back to the RIFF format.
    if (index < 1 || index > int(written.size())) return RiffFormat;
    return *written[std::size_t(index - 1)];
}

int ImportFilterIndexFor(const std::string& fileName) {
    const std::string extension = ExtensionOf(fileName);
    // Formats start at entry 2. A ".png" name whose mask is the third one listed gives 4; when
    // masks repeat, the first match wins.
    int index = 1;  // "Palette (*.pal)"
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (!*info->FilterText) continue;
        ++index;
        if (std::string(info->FilterMask) == "*." + extension) return index;
    }
    return 1;
}

const PaletteFormatInfo& SaveFormatFor(const std::string& fileName, int saveTypeIndex) {
    const std::string extension = ExtensionOf(fileName);
    // The JASC palette also has the extension "pal", so a ".pal" name cannot pick a format, and
    // the type list decides.
    if (extension != "pal") {
        for (const PaletteFormatInfo* info : WrittenFormats()) {
            if (extension == info->Extension) return *info;
        }
    }
    return SaveTypeFormat(saveTypeIndex);
}
