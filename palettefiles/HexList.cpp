// A list of hex colours (.hex), as Lospec offers them: one colour a line, six hex digits
// RRGGBB, with or without a leading "#".
#include "palettefiles/Formats.h"

namespace {

bool ParseColour(const std::string& text, std::uint32_t& rgb) {
    return ParseHexDigits(text, text.size() == 7 && text[0] == '#' ? 1 : 0, 6, rgb);
}

bool Detect(const FileHead& head) {
    std::string line;
    std::uint32_t rgb = 0;
    return FirstTextLine(head, 0, line) && ParseColour(Trim(line), rgb);
}

ReadStatus Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    std::size_t count = 0;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line);
        if (text.empty()) continue;
        std::uint32_t rgb = 0;
        if (lines.Cut() || !ParseColour(text, rgb)) return ReadStatus::Refused;
        entries[count++] = PaletteEntry{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 0};
    }
    return lines.Failed() ? ReadStatus::ReadError : ReadStatus::Ok;
}

}  // namespace

const PaletteFormatInfo HexListFormat{PaletteFormat::HexList, "Hex palette (*.hex)", "*.hex", Detect, false, Read, nullptr,
                                      "", "hex"};
