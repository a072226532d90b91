#include "palettefiles/Formats.h"

#include <algorithm>

const std::vector<const PaletteFormatSpec*>& PaletteFormats() {
    static const std::vector<const PaletteFormatSpec*> formats = {
        &RiffFormat,    &JascFormat, &ActFormat, &GplFormat, &PaintNetFormat,
        &HexListFormat, &AseFormat,  &BmpFormat, &PngFormat,
    };
    return formats;
}

const PaletteFormatSpec& SpecOf(PaletteFormat format) {
    for (const PaletteFormatSpec* spec : PaletteFormats()) {
        if (spec->Id == format) return *spec;
    }
    return RiffFormat;
}

DetectedRead DetectAndRead(ByteSource& in, PaletteEntry (&entries)[256]) {
    DetectedRead result;
    const FileHead head = in.Head();
    // Formats with a signature or first lines of their own first, then the ones known by size.
    for (const bool last : {false, true}) {
        for (const PaletteFormatSpec* spec : PaletteFormats()) {
            if (spec->DetectLast != last || !spec->Detect(head)) continue;
            result.Format = spec;
            std::fill(std::begin(entries), std::end(entries), PaletteEntry{0, 0, 0, 0});
            result.Status = spec->Read(in, entries);
            return result;
        }
    }
    // Nothing claims what could be read; when the read itself failed, that is the answer.
    result.Status = in.HeadFailed() ? ReadStatus::ReadError : ReadStatus::Refused;
    return result;
}
