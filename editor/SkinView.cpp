/*
 * Sizes and draws the skin view. SetSkin stores the skin, asks Fit for the picture's place in the
 * area and moves the control there before rendering, because Render sizes its bitmap from the
 * control's own Width and Height. SetColours renders again with a new table, and Paint only draws
 * the bitmap Render made.
 */
#include "editor/SkinView.h"

#include <algorithm>
#include <vector>

TSkinView::TSkinView(TComponent* owner) : TControl(owner) {}

// A fitting skin grows by a whole factor of at least 1. Any other skin is shrunk so the side with
// the larger ratio fills the area, with the products taken in 64 bits. In the 256 x 271 skin area,
// a 64 x 64 skin gets factor min(4, 4) = 4, so it is 256 x 256 and placed 7 rows down. A 512 x 256
// skin compares 512*271 with 256*256, fills the width and is 128 high.
TRect TSkinView::Fit(const TRect& area, int width, int height) {
  const int areaWidth = area.Width();
  const int areaHeight = area.Height();
  int shownWidth = 0;
  int shownHeight = 0;
  if (width <= areaWidth && height <= areaHeight) {
    const int factor = std::min(areaWidth / width, areaHeight / height);
    shownWidth = width * factor;
    shownHeight = height * factor;
  } else if (std::int64_t(width) * areaHeight >= std::int64_t(height) * areaWidth) {
    shownWidth = areaWidth;
    shownHeight = std::max(1, int(std::int64_t(height) * areaWidth / width));
  } else {
    shownHeight = areaHeight;
    shownWidth = std::max(1, int(std::int64_t(width) * areaHeight / height));
  }
  return Bounds(area.Left + (areaWidth - shownWidth) / 2, area.Top + (areaHeight - shownHeight) / 2, shownWidth,
                shownHeight);
}

void TSkinView::SetSkin(std::shared_ptr<const SkinPixels> skin, const TRect& area,
                        const std::array<TColor, 256>& colours) {
  skin_ = std::move(skin);
  const TRect shown = Fit(area, skin_->Width, skin_->Height);
  SetBounds(shown.Left, shown.Top, shown.Width(), shown.Height());
  Render(colours);
}

void TSkinView::SetColours(const std::array<TColor, 256>& colours) {
  if (skin_) Render(colours);
}

void TSkinView::Render(const std::array<TColor, 256>& colours) {
  // Each of the 256 colours is converted to a pixel once here, not once for each screen pixel.
  std::uint32_t pixelOf[256];
  for (int i = 0; i < 256; ++i) pixelOf[i] = ColorToPixel(colours[static_cast<std::size_t>(i)]);
  const int width = Width;
  const int height = Height;
  picture_.Width = width;
  picture_.Height = height;
  picture_.BitsPerPixel = 32;
  picture_.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // The skin pixel nearest to each screen column, once for all rows.
  std::vector<int> column(static_cast<std::size_t>(width));
  // This is a nearest-neighbour lookup: with factor 4, screen columns 0 to 3 all take skin column
  // 0.
  for (int x = 0; x < width; ++x) column[static_cast<std::size_t>(x)] = int(std::int64_t(x) * skin_->Width / width);
  std::uint32_t* out = picture_.Pixels.data();
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        skin_->Indices.data() + std::size_t(std::int64_t(y) * skin_->Height / height) * std::size_t(skin_->Width);
    for (int x = 0; x < width; ++x) *out++ = pixelOf[row[column[static_cast<std::size_t>(x)]]];
  }
  Invalidate();
}

void TSkinView::Paint(TCanvas& canvas) {
  if (skin_) canvas.Draw(0, 0, picture_);
}
