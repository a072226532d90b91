// The Team Colors window: the working palette as the game will draw it, its team rows recoloured
// with the player's top and bottom colours, as the grid or on a skin opened here. Made at the
// first Ctrl+T, and shown and hidden with it; borderless, with the shared chrome; it follows
// every change of the palette as it happens.
#pragma once

#include <functional>
#include <string>

#include "editor/PaletteGrid.h"
#include "editor/PaletteModel.h"
#include "editor/SkinView.h"
#include "editor/TeamColour.h"
#include "shell/Chrome.h"
#include "shell/DisplayProbe.h"
#include "shell/Settings.h"
#include "toolkit/Dialogs.h"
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

class TTeamColorsForm : public TBorderlessForm {
 public:
  // What the window works with: the main window it is first placed beside; the working palette
  // it shows; the settings that keep its team colours and its skin folder; the layout and the
  // background picture of the main window; whether the main window is at rest (no menu, dialog
  // or window running its loop over it); and the main window's keys (undo, redo), which work
  // from here too.
  struct Parts {
    TForm* Beside;
    const TPaletteModel* Palette;
    TSettingsStore* Settings;
    const TDisplayProbe* Display;
    const TPicture* Background;
    std::function<bool()> MainAtRest;
    std::function<void(unsigned short& key, TShiftState shift)> MainKeys;
  };
  TTeamColorsForm(TComponent* owner, const Parts& parts);

  TImage* Image1;
  TShape* Shape261;
  TLabel* Label1;
  TImage* Image6;
  TLabel* Label8;
  TPopupMenu* PopupMenu1;
  TMenuItem* Exit1;
  TLabel* TopLabel;  // "Top"
  TLabel* TopNumber;  // the top setting's number
  TTeamStrip* TopStrip;
  TLabel* BottomLabel;  // "Bottom"
  TLabel* BottomNumber;  // the bottom setting's number
  TTeamStrip* BottomStrip;
  TShape* Shape256;
  TShape* Shape257;
  TShape* Shape258;
  TShape* Shape259;
  TShape* Shape260;
  TShape* PlayerPictureBox;  // the box of the "Player picture" switch
  TLabel* PlayerPictureText;  // "Player picture"
  TShape* SkinBox;  // the box of the switch between the grid and the skin
  TLabel* SkinText;  // "Skin", beside it
  TLabel* SkinLink;  // "Skin...", which opens a skin
  TSkinView* SkinView;
  TOpenDialog* SkinDialog;

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void FormKeyDown(TObject* sender, unsigned short& key, TShiftState shift);
  void TopStripChange(TObject* sender);
  void BottomStripChange(TObject* sender);
  void PlayerPictureClick(TObject* sender);
  void SkinSwitchClick(TObject* sender);
  void SkinLinkClick(TObject* sender);

  // Ctrl+T: shows the window, or hides it when it is shown.
  void Toggle();
  int GetTopColor() const { return TopStrip->Position; }
  int GetBottomColor() const { return BottomStrip->Position; }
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
  // The colour the preview shows for entry i of the working palette.
  TColor Previewed(int i) const;
  // What the preview shows for every entry of the working palette.
  std::array<TColor, 256> PreviewedColours() const;
  // Shows the preview anew from the working palette's colours, while the window is up.
  void ShowPalette();
  void ShowSettings();
  // The grid, or the skin in its place.
  void ShowView();

  Parts parts_;
  int DpiMode = 0;
  // The working palette as the game draws it, which the grid shows.
  TPaletteModel preview_;
  TPaletteGrid Squares{this, preview_};
  bool playerPicture_ = false;
  bool skinShown_ = false;
  bool placed_ = false;
};

