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
    bool claimedBySize = false;
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        if (info->DetectLast && info->Detect(head)) claimedBySize = true;
    }
    bool first = true;
    for (const bool last : {false, true}) {
        for (const PaletteFormatInfo* info : PaletteFormats()) {
            if (info->DetectLast != last || !info->Detect(head)) continue;
            if (!last && claimedBySize && info->TakesWhole && !info->TakesWhole(head)) continue;
            if (!first && !in.Restart()) {
                result.Status = ReadStatus::ReadError;
                return result;
            }
            first = false;
            std::fill(std::begin(entries), std::end(entries), PaletteEntry{0, 0, 0, 0});
            const ReadStatus status = info->Read(in, entries);
            if (status == ReadStatus::Refused) continue;  // the next format that claims it
            result.Format = status == ReadStatus::Ok ? info : nullptr;
            result.Status = status;
            return result;
        }
    }
    // Nothing takes what could be read; when the read itself failed, that is the answer.
    result.Status = in.HeadFailed() ? ReadStatus::ReadError : ReadStatus::Refused;
    return result;
}
