// Palette files. Every palette read or written here has exactly 256 entries, one per palette
// index. Files are judged by their content, never by their names: the RIFF palette and the
// JASC text palette of old, a Photoshop color table, a GIMP palette, a Paint.NET palette, a
// list of hex colours, the colour table of a Windows bitmap or of an indexed PNG image, the
// colours of a true-colour bitmap or PNG image of at most 256 colours, and an Adobe swatch
// exchange file. The program writes the RIFF and JASC palettes, the Photoshop
// color table and the GIMP palette, and writes the palette into a skin bitmap.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "palettefiles/FileAccess.h"

// A colour laid out as 0x00BBGGRR: red in the lowest byte, then green, then blue.
using PaletteColor = std::uint32_t;

// One entry of a RIFF palette file and of the import window's table.
struct PaletteEntry { std::uint8_t Red, Green, Blue, Flags; };

PaletteColor EntryToColor(const PaletteEntry& e);   // Red + Green*256 + Blue*65536
PaletteEntry ColorToEntry(PaletteColor c);          // Flags = 0

// A palette format: its row in the table of formats (Formats.h), which says everything about it.
struct PaletteFormatInfo;

// What came of an operation on a file, the same for every operation here and for each format's
// reader and writer. Unsupported: the file is of no format that is read, or one of them
// malformed or cut short. OpenFailed: the file could not be opened (for the format check: or
// read). ReadFailed: a read error, or (for ReadPaletteFile) a file the check does not know.
enum class FileResult { Ok, Unsupported, OpenFailed, ReadFailed, WriteFailed };

// What the format check says of a file: Ok and the format it is read as, Unsupported or
// OpenFailed.
struct FormatCheck {
    FileResult Outcome = FileResult::Unsupported;
    const PaletteFormatInfo* Format = nullptr;  // when Ok
    friend bool operator==(const FormatCheck& a, const FormatCheck& b) {
        return a.Outcome == b.Outcome && (a.Outcome != FileResult::Ok || a.Format == b.Format);
    }
    friend bool operator!=(const FormatCheck& a, const FormatCheck& b) { return !(a == b); }
};
constexpr FormatCheck Known(const PaletteFormatInfo& format) { return FormatCheck{FileResult::Ok, &format}; }
constexpr FormatCheck kUnsupported{FileResult::Unsupported, nullptr};
constexpr FormatCheck kCannotOpen{FileResult::OpenFailed, nullptr};

// Judges a file by its content: the first format whose signature, first lines or size it has,
// and only when that format's reader takes the whole file. "RIFF" at the start is a RIFF
// palette; "JASC", alone or after the UTF-8 byte-order mark EF BB BF, a JASC text palette; both
// read whatever follows. The file is opened through `files`.
FormatCheck CheckPaletteFormat(const std::string& fileName, FileAccess& files);

// Reads a palette of any format the check knows. On Ok all 256 entries come from this file
// alone (what the file does not supply is black, Flags are 0); on any failure `entries` is left
// as it was. A file the check does not know (any more) gives ReadFailed.
FileResult ReadPaletteFile(const std::string& fileName, PaletteEntry (&entries)[256], FileAccess& files);

// Writes `colors` (palette-index order) as a file of `format`, which the program writes, by way
// of the safe save (SafeSave.h): a failed save leaves an existing target exactly as it was and
// no file of its own behind.
FileResult WritePaletteFile(const std::string& fileName, const PaletteColor (&colors)[256],
                            const PaletteFormatInfo& format, FileAccess& files);

// The file dialogs' filters, "Description|mask|Description|mask", from the table of formats:
// the import dialog's leads with "Palette (*.pal)" and ends with "All files (*.*)"; the save
// dialog's lists the formats the program writes, "Palette (*.pal)" (the RIFF palette) first.
std::string ImportFilter();
std::string SaveFilter();
// The format of the save dialog's type `index` (from 1, as in that list).
const PaletteFormatInfo& SaveTypeFormat(int index);
// The import filter's entry (from 1) that lists files with the extension of `fileName`; 1
// when none does.
int ImportFilterIndexFor(const std::string& fileName);
// The format a save writes: a name with the extension of a written format other than ".pal"
// is written in that format whatever the type list shows (the user said so by the name); a
// name ending in ".pal", with no extension or with another one follows the type list.
const PaletteFormatInfo& SaveFormatFor(const std::string& fileName, int saveTypeIndex);

// The same operations on a stream the caller opened in binary mode, positioned at the start
// of the file, and closes. The file functions above are built on them; tests and the fuzzer
// use them to reach the formats without a file name.
FormatCheck CheckPaletteStream(std::FILE* stream);
FileResult ReadPaletteStream(std::FILE* stream, PaletteEntry (&entries)[256]);
// Writes and flushes the 1048 bytes of a RIFF palette; false when either fails.
bool WritePaletteStream(std::FILE* stream, const PaletteColor (&colors)[256]);
