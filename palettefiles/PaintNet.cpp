// The Paint.NET palette (.txt), which Paint.NET writes and Lospec offers: ";" comment lines, a
// first one at the top, and one colour a line as eight hex digits AARRGGBB (the alpha is not
// used). A bare list of eight-digit colours could as well be RRGGBBAA, so a file is taken for
// one only when it starts with a comment, as every file Paint.NET writes does.
#include "palettefiles/Formats.h"

namespace {

bool Detect(const FileHead& head) {
    std::string line;
    return FirstTextLine(head, 0, line) && Trim(line)[0] == ';';
}

ReadStatus Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    std::size_t count = 0;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == ';') continue;
        std::uint32_t argb = 0;
        if (lines.Cut() || !ParseHexDigits(text, 0, 8, argb)) return ReadStatus::Refused;
        entries[count++] = PaletteEntry{std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), 0};
    }
    return lines.Failed() ? ReadStatus::ReadError : ReadStatus::Ok;
}

}  // namespace

const PaletteFormatInfo PaintNetFormat{PaletteFormat::PaintNet, "Paint.NET palette (*.txt)", "*.txt", Detect, false, Read,
                                       nullptr, "", "txt"};
