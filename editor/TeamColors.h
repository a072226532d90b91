// The Team Colors window: the working palette as the game will draw it, its team rows recoloured
// with the player's top and bottom colours, as the grid or on a skin opened here. Made at the
// first Ctrl+T, and shown and hidden with it; borderless, with the shared chrome; it follows
// every change of the palette as it happens.
#pragma once

#include <string>

#include "editor/PaletteGrid.h"
#include "editor/PaletteHistory.h"
#include "editor/SkinView.h"
#include "editor/TeamColour.h"
#include "toolkit/Dialogs.h"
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
  TShape* Shape2;  // the box of the switch between the grid and the skin
  TLabel* Label7;  // "Skin", beside it
  TLabel* Label9;  // "Skin...", which opens a skin
  TSkinView* SkinView1;
  TOpenDialog* OpenDialog1;

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormKeyDown(TObject* sender, unsigned short& key, TShiftState shift);
  void TeamStrip1Change(TObject* sender);
  void TeamStrip2Change(TObject* sender);
  void Label6Click(TObject* sender);
  void Label7Click(TObject* sender);
  void Label9Click(TObject* sender);

  // Ctrl+T: shows the window, or hides it when it is shown.
  void Toggle();
  int GetTopColor() const { return TeamStrip1->Position; }
  int GetBottomColor() const { return TeamStrip2->Position; }
  // The player's picture in the multiplayer menu recolours the rows the other way round: the
  // top colour the second team rows (192-223), the bottom colour the first (160-191).
  bool PlayerPicture() const { return playerPicture_; }
  void SetPlayerPicture(bool on);
  const TSquares& GetSquares() const { return Squares.Array(); }
  // "Skin..." and Ctrl+O: a skin chosen in the "Open Skin" dialog is shown in place of the grid.
  // One that cannot be read leaves the view as it was, with a notice.
  void OpenSkin();
  // Whether the skin, once one is open, is shown in place of the grid.
  bool SkinShown() const { return skinShown_; }
  void SetSkinShown(bool on);

 private:
  // The colour the preview shows for palette entry i of `colours`.
  TColor Previewed(const std::array<TColor, 256>& colours, int i) const;
  // What the preview shows for every palette entry of the working palette.
  std::array<TColor, 256> PreviewedColours() const;
  // Paints the preview anew from the working palette's colours.
  void ShowPalette(const std::array<TColor, 256>& colours);
  void ShowSettings();
  // The grid, or the skin in its place.
  void ShowView();

  int DpiMode = 0;
  TPaletteGrid Squares{this};
  std::array<TColor, 256> palette_{};
  bool playerPicture_ = false;
  bool skinShown_ = false;
  bool placed_ = false;
};

extern TForm4* Form4;
