/*
 * Decodes device-independent bitmaps, either uncompressed at 1, 4, 8, 24 or 32 bits or
 * RLE8-compressed, into top-down 0x00RRGGBB pixels, and paints fills, frames, bitmaps and text
 * into a surface. LoadFromDib checks the header with ReadDibHeader, reads the colour table,
 * expands RLE8 data with ExpandRle8 when needed, then converts row by row. Each canvas operation
 * first shifts its rectangle by the origin, then cuts it to the clip and, except for text, to the
 * surface.
 */
#include "toolkit/Graphics.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}; any empty overlap comes back as a
// default-constructed TRect.
TRect TRect::Intersect(const TRect& o) const {
  TRect r{std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

// An empty side is skipped so that it cannot stretch the result out to its own corner.
TRect TRect::Union(const TRect& o) const {
  if (IsEmpty()) return o;
  if (o.IsEmpty()) return *this;
  return TRect{std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
}

std::string IntToStr(int value) { return std::to_string(value); }

TFont::TFont(std::function<void()> changed)
    : Name("Arial", changed), Height(11, changed), Bold(false, changed), Underline(false, changed),
      Color(clBlack, changed) {}

void TFont::Assign(const TFont& other) {
  Name = other.Name();
  Height = other.Height();
  Bold = other.Bold();
  Underline = other.Underline();
  Color = other.Color();
}

namespace {

// The highest byte is read first, so each later shift moves it up: bytes 0x28,0,0,0 with 4 give
// 40.
std::uint32_t ReadLE(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;

// Expands BI_RLE8 pixels into plain rows of `width` indices, bottom row first. Pixels that
// a delta or an early end of line skips stay 0. False when the data is cut short or runs
// past a row or past the bitmap.
bool ExpandRle8(const std::uint8_t* p, std::size_t size, int width, int height, std::vector<std::uint8_t>& out) {
  // Zero-filling first is what leaves the pixels skipped by a delta or an early end of line at
  // index 0.
  out.assign(static_cast<std::size_t>(width) * height, 0);
  std::size_t at = 0;
  int x = 0, y = 0;
  // Records are two bytes; a lone trailing byte ends the loop and falls through to the false
  // below.
  while (at + 2 <= size) {
    const int count = p[at], value = p[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index
      // Row and width are checked before writing, so a run can never spill into the next row.
      if (y >= height || x + count > width) return false;
      std::memset(&out[static_cast<std::size_t>(y) * width + x], value, count);
      x += count;
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta: move right and up
      if (at + 2 > size) return false;
      x += p[at];
      y += p[at + 1];
      at += 2;
      // The delta may land exactly on the width or the height; the next run's own checks reject
      // writing there.
      if (x > width || y > height) return false;
    } else {  // an absolute run of `value` indices, padded to an even length
      if (at + value > size || y >= height || x + value > width) return false;
      std::memcpy(&out[static_cast<std::size_t>(y) * width + x], p + at, value);
      x += value;
      // The padding keeps records on even offsets: a run of 3 indices advances 4 bytes.
      at += value + (value & 1);
    }
  }
  return false;  // no end-of-bitmap mark
}

// The fields of an info header that the reader uses; false when it is not one it reads.
struct DibHeader {
  std::uint32_t HeaderSize;
  std::int32_t Width;
  std::int32_t RawHeight;  // positive: bottom row first
  int Bpp;
  bool Rle8;
  std::uint32_t ColorsUsed;
};

bool ReadDibHeader(const std::uint8_t* data, std::size_t size, DibHeader& h) {
  // 40 bytes is the smallest info header read; a larger one is accepted, and its colour table
  // starts after HeaderSize.
  if (size < 40) return false;
  h.HeaderSize = ReadLE(data, 4);
  if (h.HeaderSize < 40 || h.HeaderSize > size) return false;
  h.Width = static_cast<std::int32_t>(ReadLE(data + 4, 4));
  h.RawHeight = static_cast<std::int32_t>(ReadLE(data + 8, 4));
  h.Bpp = static_cast<int>(ReadLE(data + 14, 2));
  const std::uint32_t compression = ReadLE(data + 16, 4);
  h.ColorsUsed = ReadLE(data + 32, 4);
  // A negative height marks rows stored top-down; each side is limited to 16384.
  if (h.Width <= 0 || h.RawHeight == 0 || h.Width > 16384 || h.RawHeight > 16384 || h.RawHeight < -16384) {
    return false;
  }
  if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 24 && h.Bpp != 32) return false;
  // RLE8 is taken only at 8 bits and bottom-up; every other compression is rejected.
  h.Rle8 = compression == kBiRle8 && h.Bpp == 8 && h.RawHeight > 0;
  return compression == kBiRgb || h.Rle8;
}

}  // namespace

bool TBitmap::ReadDibSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
  DibHeader h;
  if (!data || !ReadDibHeader(data, size, h)) return false;
  width = h.Width;
  height = h.RawHeight > 0 ? h.RawHeight : -h.RawHeight;
  return true;
}

bool TBitmap::LoadFromDib(const std::uint8_t* data, std::size_t size) {
  DibHeader h;
  if (!ReadDibHeader(data, size, h)) return false;
  const std::uint32_t headerSize = h.HeaderSize;
  const std::int32_t width = h.Width;
  const int bpp = h.Bpp;
  const bool rle8 = h.Rle8;
  std::uint32_t colorsUsed = h.ColorsUsed;
  const bool bottomUp = h.RawHeight > 0;
  const int height = bottomUp ? h.RawHeight : -h.RawHeight;

  std::size_t offset = headerSize;
  std::vector<std::uint32_t> table;
  if (bpp <= 8) {
    // A count of 0, or one above what the depth can index, means the full table: 16 entries, 64
    // bytes, at 4 bits.
    if (colorsUsed == 0 || colorsUsed > (1u << bpp)) colorsUsed = 1u << bpp;
    if (offset + colorsUsed * 4 > size) return false;
    for (std::uint32_t i = 0; i < colorsUsed; ++i) {
      const std::uint8_t* q = data + offset + i * 4;  // blue, green, red, reserved
      // Stored as blue, green, red, so the bytes are reordered into 0x00RRGGBB.
      table.push_back((static_cast<std::uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0]);
    }
    offset += colorsUsed * 4;
  }
  // Rows are padded to 4 bytes: 10 pixels at 4 bits are 40 bits, (40+31)/32 = 2 words, 8 bytes.
  std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  const std::uint8_t* bits = data + offset;
  std::vector<std::uint8_t> expanded;
  // The expanded data holds one byte a pixel with no padding, so the stride becomes the width. It
  // needs no size check here because ExpandRle8 bounds itself, and offset is at most size because
  // the table check above passed.
  if (rle8) {
    if (!ExpandRle8(bits, size - offset, width, height, expanded)) return false;
    bits = expanded.data();
    stride = static_cast<std::size_t>(width);
  } else if (offset + stride * height > size) {
    return false;
  }

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // Indices past the colour table read as black.
  table.resize(static_cast<std::size_t>(1) << (bpp <= 8 ? bpp : 0), 0);
  for (int row = 0; row < height; ++row) {
    // With bottom-up data, output row 0 comes from the last stored row.
    const std::uint8_t* src = bits + stride * (bottomUp ? height - 1 - row : row);
    std::uint32_t* dst = &pixels[static_cast<std::size_t>(row) * width];
    if (bpp == 8) {  // the pictures the program ships: one table lookup a pixel
      for (int x = 0; x < width; ++x) dst[x] = table[src[x]];
      continue;
    }
    for (int x = 0; x < width; ++x) {
      std::uint32_t index = 0;
      switch (bpp) {
        // The most significant bit comes first: x = 3 reads bit 4 of byte 0. At 4 bits, an even x
        // takes the high nibble.
        case 1: index = (src[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: index = (src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF; break;
        case 8: index = src[x]; break;
        // Direct colours are stored blue, green, red; continue skips the table lookup.
        case 24: dst[x] = (static_cast<std::uint32_t>(src[x * 3 + 2]) << 16) | (src[x * 3 + 1] << 8) | src[x * 3]; continue;
        case 32: dst[x] = (static_cast<std::uint32_t>(src[x * 4 + 2]) << 16) | (src[x * 4 + 1] << 8) | src[x * 4]; continue;
      }
      dst[x] = table[index];
    }
  }
  // The fields change only here, so a failed load leaves the bitmap as it was.
  Width = width;
  Height = height;
  BitsPerPixel = bpp;
  Pixels = std::move(pixels);
  return true;
}

bool TBitmap::LoadFromResourceName(const std::string& name) {
  const std::vector<std::uint8_t> dib = Sys().LoadBitmapResource(name);
  // A missing resource returns false without any parsing.
  return !dib.empty() && LoadFromDib(dib.data(), dib.size());
}

void TCanvas::FillRect(const TRect& rect, TColor color) {
  const TRect r = ToSurface(rect).Intersect(clip_).Intersect(TRect{0, 0, surface_.Width, surface_.Height});
  if (r.IsEmpty()) return;
  const std::uint32_t pixel = ColorToPixel(color);
  for (int y = r.Top; y < r.Bottom; ++y) {
    std::uint32_t* row = surface_.Pixels + static_cast<std::size_t>(y) * surface_.Width;
    std::fill(row + r.Left, row + r.Right, pixel);
  }
}

void TCanvas::FrameRect(const TRect& rect, TColor color) {
  // Four one-pixel strips, each clipped by FillRect; the corners are painted twice.
  FillRect(TRect{rect.Left, rect.Top, rect.Right, rect.Top + 1}, color);
  FillRect(TRect{rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, color);
  FillRect(TRect{rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, color);
  FillRect(TRect{rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, color);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  const TRect target = ToSurface(Bounds(x, y, bitmap.Width, bitmap.Height));
  const TRect r = target.Intersect(clip_).Intersect(TRect{0, 0, surface_.Width, surface_.Height});
  if (r.IsEmpty()) return;
  for (int row = r.Top; row < r.Bottom; ++row) {
    // The source row and column are offset by how far the clip cut into the target: a target
    // starting at x = -3 and clipped at 0 reads from source column 3.
    const std::uint32_t* src = &bitmap.Pixels[static_cast<std::size_t>(row - target.Top) * bitmap.Width];
    std::uint32_t* dst = surface_.Pixels + static_cast<std::size_t>(row) * surface_.Width;
    std::memcpy(dst + r.Left, src + (r.Left - target.Left), sizeof(std::uint32_t) * (r.Right - r.Left));
  }
}

void TCanvas::TextRect(const TRect& rect, const std::string& text, const TFont& font, const TextLayout& layout) {
  // The system is handed both the whole box and its visible part.
  if (text.empty()) return;
  const TRect box = ToSurface(rect);
  const TRect clip = box.Intersect(clip_);
  if (clip.IsEmpty()) return;
  Sys().PaintText(surface_, clip, box, text, font, layout);
}
