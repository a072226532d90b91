// A skin shown as the game draws it: its pixels' palette indices looked up in a table of 256
// colours (the working palette with the team rows recoloured), scaled to fit an area. A skin
// that fits is enlarged by the largest whole factor, each of its pixels a square of screen
// pixels; a larger one is reduced to fit, each screen pixel showing the skin pixel nearest to
// it. The aspect is kept and the picture centred in the area; the control takes the picture's
// own bounds, so that nothing of the area beside the picture is painted over.
#pragma once

#include <array>
#include <memory>

#include "palettefiles/SkinBitmap.h"
#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

class TSkinView : public TControl {
 public:
  explicit TSkinView(TComponent* owner);

  // Where a picture of width x height is shown in `area`.
  static TRect Fit(const TRect& area, int width, int height);

  bool HasSkin() const { return skin_ != nullptr; }
  // Shows a new skin in `area`, coloured with `colours`.
  void SetSkin(std::shared_ptr<const SkinPixels> skin, const TRect& area, const std::array<TColor, 256>& colours);
  // Colours the skin anew; the control is painted once for it. Nothing without a skin.
  void SetColours(const std::array<TColor, 256>& colours);

  const TBitmap& Picture() const { return picture_; }
  void Paint(TCanvas& canvas) override;

 private:
  void Render(const std::array<TColor, 256>& colours);
  std::shared_ptr<const SkinPixels> skin_;
  TBitmap picture_;
};
