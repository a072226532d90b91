// The Team Colors window: the working palette as the game will draw it, its team rows recoloured
// with the player's top and bottom colours. Made at the first Ctrl+T, and shown and hidden with
// it; borderless, with the shared chrome; it follows every change of the palette as it happens.
#pragma once

#include <string>

#include "editor/PaletteGrid.h"
#include "editor/PaletteHistory.h"
#include "editor/TeamColour.h"
#include "shell/Chrome.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

// A strip of the 256 hues a team setting gives, one column each from left to right inside a
// one-pixel frame (orange while the strip has the keyboard's focus), with the setting marked.
// A click or a drag along it sets the setting; the arrow keys change it by 1, Page Up and Page
// Down by 16.
class TTeamStrip : public TControl {
 public:
  explicit TTeamStrip(TComponent* owner);
  Property<int> Position;
  TNotifyEvent OnChange;
  void Paint(TCanvas& canvas) override;

 private:
  void SetFromPoint(int x);
  void StripKeyDown(unsigned short& key);
  bool dragging_ = false;
};

class TForm4 : public TBorderlessForm {
 public:
  explicit TForm4(TComponent* owner);

  TImage* Image1;
  TShape* Shape261;
  TLabel* Label1;
  TImage* Image6;
  TLabel* Label8;
  TPopupMenu* PopupMenu1;
  TMenuItem* Exit1;
  TLabel* Label2;  // "Top"
  TLabel* Label3;  // the top setting's number
  TTeamStrip* TeamStrip1;
  TLabel* Label4;  // "Bottom"
  TLabel* Label5;  // the bottom setting's number
  TTeamStrip* TeamStrip2;
  TShape* Shape256;
  TShape* Shape257;
  TShape* Shape258;
  TShape* Shape259;
  TShape* Shape260;
  TShape* Shape1;  // the box of the "Player picture" switch
  TLabel* Label6;  // "Player picture"

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormKeyDown(TObject* sender, unsigned short& key, TShiftState shift);
  void TeamStrip1Change(TObject* sender);
  void TeamStrip2Change(TObject* sender);
  void Label6Click(TObject* sender);

  // Ctrl+T: shows the window, or hides it when it is shown.
  void Toggle();
  int GetTopColor() const { return TeamStrip1->Position; }
  int GetBottomColor() const { return TeamStrip2->Position; }
  // The player's picture in the multiplayer menu recolours the rows the other way round: the
  // top colour the second team rows (192-223), the bottom colour the first (160-191).
  bool PlayerPicture() const { return playerPicture_; }
  void SetPlayerPicture(bool on);
  const TSquares& GetSquares() const { return Squares.Array(); }

 private:
  // The colour the preview shows for palette entry i of `colours`.
  TColor Previewed(const std::array<TColor, 256>& colours, int i) const;
  // Paints the preview anew from the working palette's colours.
  void ShowPalette(const std::array<TColor, 256>& colours);
  void ShowSettings();

  int DpiMode = 0;
  TPaletteGrid Squares{this};
  std::array<TColor, 256> palette_{};
  bool playerPicture_ = false;
  bool placed_ = false;
};

extern TForm4* Form4;
