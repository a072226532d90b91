// The Adobe swatch exchange file (.ase): "ASEF", version 1.0, a count of blocks, then blocks of
// a type and a length, all big-endian. Colour blocks hold a name, a colour model and 32-bit
// floats: RGB and Gray are taken as they are, CMYK and LAB converted with the usual formulas
// (LAB's lightness stored from 0 to 1, its a and b as they are; against the D50 white point of
// Adobe's colour management, into sRGB through the Bradford-adapted matrix). Group blocks are
// passed over. Another colour model or block is refused, and so is a block larger than 64 KiB
// or groups of more than 1 MiB in all, so that no file makes the reader walk more.
#include "palettefiles/Formats.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint16_t kColourBlock = 0x0001;
constexpr std::uint16_t kGroupStart = 0xC001;
constexpr std::uint16_t kGroupEnd = 0xC002;
constexpr std::uint32_t kMostBlockSize = 1u << 16;
// No more bytes of group blocks are passed over.
constexpr std::uint64_t kMostSkipped = 1u << 20;

bool Detect(const FileHead& head) { return StartsWithText(head, 0, "ASEF"); }

float BigFloat(const unsigned char* p) {
    const std::uint32_t bits = Big32(p);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t Channel(double value) {
    if (!(value > 0)) return 0;  // NaN too
    if (value >= 1) return 255;
    return std::uint8_t(value * 255 + 0.5);
}

// sRGB's companding of a linear value.
double Companded(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::exp(std::log(linear) / 2.4) - 0.055;
}

PaletteEntry FromLab(double lightness, double a, double b) {
    const double fy = (lightness + 16) / 116;
    const double fx = fy + a / 500;
    const double fz = fy - b / 200;
    auto inverse = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
    const double x = 0.96422 * inverse(fx);
    const double y = 1.00000 * inverse(fy);
    const double z = 0.82521 * inverse(fz);
    const double r = 3.1338561 * x - 1.6168667 * y - 0.4906146 * z;
    const double g = -0.9787684 * x + 1.9161415 * y + 0.0334540 * z;
    const double bl = 0.0719453 * x - 0.2289914 * y + 1.4052427 * z;
    return PaletteEntry{Channel(Companded(r)), Channel(Companded(g)), Channel(Companded(bl)), 0};
}

// A colour block's body: its name, model and values. False when it is malformed.
bool ParseColour(const unsigned char* body, std::uint32_t size, PaletteEntry& colour) {
    if (size < 2) return false;
    const std::uint64_t nameEnd = 2 + 2 * std::uint64_t(Big16(body));
    if (size < nameEnd + 4) return false;
    const unsigned char* model = body + nameEnd;
    const unsigned char* v = model + 4;
    const std::uint64_t valuesSize = size - nameEnd - 4;
    auto has = [&](int floats) { return valuesSize >= 4u * floats + 2; };  // and the colour type
    if (std::memcmp(model, "RGB ", 4) == 0 && has(3)) {
        colour = PaletteEntry{Channel(BigFloat(v)), Channel(BigFloat(v + 4)), Channel(BigFloat(v + 8)), 0};
    } else if (std::memcmp(model, "Gray", 4) == 0 && has(1)) {
        const std::uint8_t grey = Channel(BigFloat(v));
        colour = PaletteEntry{grey, grey, grey, 0};
    } else if (std::memcmp(model, "CMYK", 4) == 0 && has(4)) {
        const double c = BigFloat(v), m = BigFloat(v + 4), y = BigFloat(v + 8), k = BigFloat(v + 12);
        colour = PaletteEntry{Channel((1 - c) * (1 - k)), Channel((1 - m) * (1 - k)), Channel((1 - y) * (1 - k)), 0};
    } else if (std::memcmp(model, "LAB ", 4) == 0 && has(3)) {
        colour = FromLab(BigFloat(v) * 100.0, BigFloat(v + 4), BigFloat(v + 8));
    } else {
        return false;
    }
    return true;
}

FileResult Read(ByteSource& in, PaletteEntry (&entries)[256]) {
    unsigned char header[12];
    if (in.Read(header, sizeof header) != sizeof header) return in.Refusal();
    if (Big16(header + 4) != 1) return FileResult::Unsupported;  // version 1.0 only
    const std::uint32_t blocks = Big32(header + 8);
    std::size_t count = 0;
    std::uint64_t skipped = 0;
    std::vector<unsigned char> body;
    for (std::uint32_t block = 0; block < blocks && count < 256; ++block) {
        unsigned char head[6];
        if (in.Read(head, sizeof head) != sizeof head) return in.Refusal();
        const std::uint16_t type = Big16(head);
        const std::uint32_t size = Big32(head + 2);
        if (size > kMostBlockSize) return FileResult::Unsupported;
        if (type == kGroupStart || type == kGroupEnd) {
            skipped += 6 + size;
            if (skipped > kMostSkipped || !in.Skip(size)) return in.Refusal();
            continue;
        }
        if (type != kColourBlock) return FileResult::Unsupported;
        body.resize(size);
        if (in.Read(body.data(), size) != size) return in.Refusal();
        if (!ParseColour(body.data(), size, entries[count])) return FileResult::Unsupported;
        ++count;
    }
    return FileResult::Ok;
}

}  // namespace

const PaletteFormatInfo AseFormat{
    .Name = "Adobe swatch exchange",
    .FilterText = "Adobe swatch exchange (*.ase)",
    .FilterMask = "*.ase",
    .Detect = Detect,
    .Read = Read,
    .Extension = "ase",
};
