// The table of palette formats: what the format check, the readers, the writers, both file
// dialogs' filters and the fuzzer all take from. Each format lives in a source file of its own
// (Riff.cpp, Jasc.cpp, Act.cpp...) with its detector, its reader and, where the program writes
// it, its writer, and with its row, which says everything about it: a format is its row.
// Adding a format touches this table and one new file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "palettefiles/FormatSupport.h"
#include "palettefiles/PaletteFile.h"

struct PaletteFormatInfo {
    // What the format is called ("Photoshop color table").
    const char* Name = "";
    // The import dialog's filter entry ("Photoshop color table (*.act)" and "*.act"); empty
    // for the two formats of the "Palette (*.pal)" entry that leads the list.
    const char* FilterText = "";
    const char* FilterMask = "";
    // Whether a file with these first bytes is of this format. A detector judges by content
    // alone, never by the file's name.
    bool (*Detect)(const FileHead& head) = nullptr;
    // A format known by its size alone is tried after every other.
    bool KnownBySize = false;
    // Reads the file from its start into `entries`, which are all black on entry; what the
    // file does not give stays black. Ok, Unsupported (the file is not of this format, or is
    // malformed or truncated) or ReadFailed.
    FileResult (*Read)(ByteSource& in, PaletteEntry (&entries)[256]) = nullptr;
    // For a file that a format known by its size claims as well: whether the whole file (all
    // in the head) is of this format, beyond what the reader needs. Null: the reader's taking
    // it is enough.
    bool (*TakesWhole)(const FileHead& head) = nullptr;
    // Writes the palette as a new file `out`, or null for a format the program does not write.
    // `existing` is the target as it is, open for reading, or null; `fileName` is the target's.
    bool (*Write)(std::FILE* out, const PaletteColor (&colors)[256], std::FILE* existing,
                  const std::string& fileName) = nullptr;
    // The save dialog's entry for a written format.
    const char* SaveText = "";
    // The extension a typed name gives a written format, and the one the format's files have
    // (without the dot); the fuzzer names a format's reader by it, or by FuzzName when another
    // format has the same extension.
    const char* Extension = "";
    const char* FuzzName = "";
};

extern const PaletteFormatInfo RiffFormat;
extern const PaletteFormatInfo JascFormat;
extern const PaletteFormatInfo ActFormat;
extern const PaletteFormatInfo GplFormat;
extern const PaletteFormatInfo PaintNetFormat;
extern const PaletteFormatInfo HexListFormat;
extern const PaletteFormatInfo BmpFormat;
extern const PaletteFormatInfo PngFormat;
extern const PaletteFormatInfo AseFormat;

// Every format, in the order the dialogs list them.
const std::vector<const PaletteFormatInfo*>& PaletteFormats();

// Reads a file whose head is in `in` as the first format that claims it and whose reader takes
// it: the formats with a signature or first lines of their own in the table's order, then the
// ones known by size. A file that a format known by size claims goes to a format of its own
// content only when that format takes it whole. Format is null when no reader took the file.
struct DetectedRead {
    const PaletteFormatInfo* Format = nullptr;
    FileResult Status = FileResult::Unsupported;
};
DetectedRead DetectAndRead(ByteSource& in, PaletteEntry (&entries)[256]);
