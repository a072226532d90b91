// The GIMP palette (.gpl), which GIMP, Krita and Inkscape write: the line "GIMP Palette", then
// "Name:" and "Columns:" lines, "#" comments and one colour a line, "R G B" with an optional
// name after them, separated by blanks or tabs.
#include "palettefiles/Formats.h"

namespace {

const char* const kHeader = "GIMP Palette";

bool Detect(const FileHead& head) {
    std::string line;
    return FirstTextLine(head, 0, line) && Trim(line) == kHeader;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A number from 0 to 255 at `at`, and where it ends.
bool ParseChannel(const std::string& line, std::size_t& at, std::uint8_t& value) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    unsigned number = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 4) {
        number = number * 10 + unsigned(line[at] - '0');
        ++at;
    }
    if (at == start || number > 255) return false;
    value = std::uint8_t(number);
    return at == line.size() || line[at] == ' ' || line[at] == '\t';
}

ReadStatus Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    if (!lines.Next(line) || Trim(line) != kHeader) return lines.Failed() ? ReadStatus::ReadError : ReadStatus::Refused;
    std::size_t count = 0;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#' || StartsWith(text, "Name:") || StartsWith(text, "Columns:")) continue;
        std::size_t at = 0;
        PaletteEntry& e = entries[count];
        if (!ParseChannel(text, at, e.Red) || !ParseChannel(text, at, e.Green) || !ParseChannel(text, at, e.Blue)) {
            return ReadStatus::Refused;
        }
        e.Flags = 0;
        ++count;
    }
    return lines.Failed() ? ReadStatus::ReadError : ReadStatus::Ok;
}

// The palette's name is the file's, without its folder and extension.
std::string NameOf(const std::string& fileName) {
    const std::size_t slash = fileName.find_last_of("\\/");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    for (char& c : name) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return name;
}

// A number right-aligned in three places, as GIMP writes the channels.
std::string Padded(int value) {
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), ' ') + text;
}

// As GIMP writes it: LF line ends, 16 columns, each colour with its index for a name.
bool Write(std::FILE* out, const PaletteColor (&colors)[256], std::FILE*, const std::string& fileName) {
    std::string text = std::string(kHeader) + "\nName: " + NameOf(fileName) + "\nColumns: 16\n#\n";
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry e = ColorToEntry(colors[i]);
        text += Padded(e.Red) + " " + Padded(e.Green) + " " + Padded(e.Blue) + "\tIndex " + std::to_string(i) + "\n";
    }
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

const PaletteFormatInfo GplFormat{PaletteFormat::Gpl, "GIMP palette (*.gpl)", "*.gpl", Detect, false, Read, Write,
                                  "GIMP palette (*.gpl)", "gpl"};
