// The GIMP palette (.gpl), which GIMP, Krita, Inkscape and Aseprite write: the line "GIMP
// Palette", then properties ("Name: ...", "Columns: 16", "Channels: RGBA"), "#" comments and
// one colour a line, "R G B" with an optional name after them, separated by blanks or tabs. In
// a palette whose channels are RGBA (Aseprite writes them for palettes with alpha) a colour
// line is "R G B A", the alpha not used.
#include "palettefiles/Formats.h"

namespace {

const char* const kHeader = "GIMP Palette";

bool Detect(const FileHead& head) {
    std::string line;
    return FirstTextLine(head, nullptr, line) && Trim(line) == kHeader;
}

// A property line, "Word: value": its word and its value, trimmed.
bool ParseProperty(const std::string& text, std::string& word, std::string& value) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (i > 0 && c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    word = text.substr(0, colon);
    value = Trim(text.substr(colon + 1));
    return true;
}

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

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    TextLines lines(in);
    std::string line;
    if (!lines.Next(line) || Trim(line) != kHeader) return lines.Failed() ? FileResult::ReadFailed : FileResult::Unsupported;
    std::size_t count = 0;
    bool alpha = false;
    std::string word;
    std::string value;
    while (count < 256 && lines.Next(line)) {
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        if (ParseProperty(text, word, value)) {
            if (word == "Channels") {
                if (value != "RGB" && value != "RGBA") return FileResult::Unsupported;
                alpha = value == "RGBA";
            }
            continue;
        }
        std::size_t at = 0;
        PaletteEntry& e = entries[count];
        std::uint8_t opacity = 0;
        if (!ParseChannel(text, at, e.Red) || !ParseChannel(text, at, e.Green) || !ParseChannel(text, at, e.Blue) ||
            (alpha && !ParseChannel(text, at, opacity))) {
            return FileResult::Unsupported;
        }
        e.Flags = 0;
        ++count;
    }
    return lines.Failed() ? FileResult::ReadFailed : FileResult::Ok;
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

const PaletteFormatInfo GplFormat{
    .Name = "GIMP palette",
    .FilterText = "GIMP palette (*.gpl)",
    .FilterMask = "*.gpl",
    .Detect = Detect,
    .Read = Read,
    .TakesWhole = IsWholeText,
    .Write = Write,
    .SaveText = "GIMP palette (*.gpl)",
    .Extension = "gpl",
};
