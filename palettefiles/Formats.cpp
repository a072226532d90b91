#include "palettefiles/Formats.h"

#include <algorithm>

const std::vector<const PaletteFormatInfo*>& PaletteFormats() {
    static const std::vector<const PaletteFormatInfo*> formats = {
        &RiffFormat,    &JascFormat, &ActFormat, &GplFormat, &PaintNetFormat,
        &HexListFormat, &AseFormat,  &BmpFormat, &PngFormat,
    };
    return formats;
}

const PaletteFormatInfo& FormatInfoOf(PaletteFormat format) {
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (info->Id == format) return *info;
    }
    return RiffFormat;
}

DetectedRead DetectAndRead(ByteSource& in, PaletteEntry (&entries)[256]) {
    DetectedRead result;
    const FileHead head = in.Head();
    // Formats with a signature or first lines of their own first, then the ones known by size.
    for (const bool last : {false, true}) {
        for (const PaletteFormatInfo* info : PaletteFormats()) {
            if (info->DetectLast != last || !info->Detect(head)) continue;
            result.Format = info;
            std::fill(std::begin(entries), std::end(entries), PaletteEntry{0, 0, 0, 0});
            result.Status = info->Read(in, entries);
            return result;
        }
    }
    // Nothing claims what could be read; when the read itself failed, that is the answer.
    result.Status = in.HeadFailed() ? ReadStatus::ReadError : ReadStatus::Refused;
    return result;
}
