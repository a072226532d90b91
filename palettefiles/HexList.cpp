// A list of hex colours (.hex), as Lospec offers them: one colour a line, six hex digits RRGGBB
// or eight RRGGBBAA (the alpha is not used), with or without a leading "#". A line of "#" and
// anything but a hex digit after it is a comment.
#include "palettefiles/Formats.h"

namespace {

bool IsComment(const std::string& text) { return text[0] == '#' && (text.size() == 1 || !IsHexDigit(text[1])); }

bool ParseColour(const std::string& text, std::uint32_t& rgb) {
    const std::size_t at = text[0] == '#' ? 1 : 0;
    if (ParseHexDigits(text, at, 6, rgb)) return true;
    if (!ParseHexDigits(text, at, 8, rgb)) return false;
    rgb >>= 8;
    return true;
}

bool Detect(const FileHead& head) {
    std::string line;
    std::uint32_t rgb = 0;
    return FirstTextLine(head, IsComment, line) && ParseColour(Trim(line), rgb);
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    std::size_t count = 0;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line);
        if (text.empty() || IsComment(text)) continue;
        std::uint32_t rgb = 0;
        if (lines.Cut() || !ParseColour(text, rgb)) return FileResult::Unsupported;
        entries[count++] = PaletteEntry{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0};
    }
    return lines.Failed() ? FileResult::ReadFailed : FileResult::Ok;
}

}  // namespace

const PaletteFormatInfo HexListFormat{
    .Name = "hex palette",
    .FilterText = "Hex palette (*.hex)",
    .FilterMask = "*.hex",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = IsWholeText,
    .Extension = "hex",
};
