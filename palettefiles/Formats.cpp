/*
 * Picks a file's reader. DetectAndRead first asks whether any format known by size claims the
 * head. It then tries the content formats in the table's order, followed by the size formats, and
 * restarts the source before each reader after the first. The first reader to return Ok or
 * ReadFailed gives the answer.
 */
#include "palettefiles/Formats.h"

#include <algorithm>

const std::vector<const PaletteFormatInfo*>& PaletteFormats() {
    static const std::vector<const PaletteFormatInfo*> formats = {
        &RiffFormat,    &JascFormat, &ActFormat, &GplFormat, &PaintNetFormat,
        &HexListFormat, &AseFormat,  &BmpFormat, &PngFormat,
    };
    return formats;
}

DetectedRead DetectAndRead(ByteSource& in, PaletteEntry (&entries)[256]) {
    DetectedRead result;
    const FileHead head = in.Head();
    bool claimedBySize = false;
    for (const PaletteFormatInfo* info : PaletteFormats()) {
        // A first pass, so that content formats know whether a size format wants the file too.
        if (info->KnownBySize && info->Detect(head)) claimedBySize = true;
    }
    bool first = true;
    for (const bool bySize : {false, true}) {
        for (const PaletteFormatInfo* info : PaletteFormats()) {
            if (info->KnownBySize != bySize || !info->Detect(head)) continue;
            // A content format without TakesWhole is not held back.
            if (!bySize && claimedBySize && info->TakesWhole && !info->TakesWhole(head)) continue;
            // The first reader starts with the source where it stands; each later reader needs a
            // restart.
            if (!first && !in.Restart()) {
                result.Status = FileResult::ReadFailed;
                return result;
            }
            first = false;
            // Clears what an earlier reader may have left before giving up.
            std::fill(std::begin(entries), std::end(entries), PaletteEntry{0, 0, 0, 0});
            const FileResult status = info->Read(in, entries);
            if (status == FileResult::Unsupported) continue;  // the next format that claims it
            // ReadFailed ends the search too, with no format.
            result.Format = status == FileResult::Ok ? info : nullptr;
            result.Status = status;
            return result;
        }
    }
    // Nothing takes what could be read; when the read itself failed, that is the answer.
    result.Status = in.HeadFailed() ? FileResult::ReadFailed : FileResult::Unsupported;
    return result;
}
