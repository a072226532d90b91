// The Paint.NET palette (.txt), which Paint.NET writes and Lospec offers: ";" comments, a first
// one at the top, and one colour a line: eight hex digits AARRGGBB (the alpha is not used) or
// six, RRGGBB. As Paint.NET reads them, text after a ";" on a colour line is a comment and a
// line that is not a colour is passed over; a file without a single colour is refused. A bare
// list of eight-digit colours could as well be RRGGBBAA (a hex list), so a file is taken for
// one only when it starts with a comment, as every file Paint.NET writes does.
#include "palettefiles/Formats.h"

namespace {

bool Detect(const FileHead& head) {
    std::string line;
    return FirstTextLine(head, nullptr, line) && Trim(line)[0] == ';';
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    std::size_t count = 0;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line.substr(0, line.find(';')));
        std::uint32_t argb = 0;
        if (!ParseHexDigits(text, 0, 8, argb) && !ParseHexDigits(text, 0, 6, argb)) continue;
        entries[count++] = PaletteEntry{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 0};
    }
    if (lines.Failed()) return FileResult::ReadFailed;
    return count > 0 ? FileResult::Ok : FileResult::Unsupported;
}

}  // namespace

const PaletteFormatInfo PaintNetFormat{
    .Name = "Paint.NET palette",
    .FilterText = "Paint.NET palette (*.txt)",
    .FilterMask = "*.txt",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = IsWholeText,
    .Extension = "txt",
};
