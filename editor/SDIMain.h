// The main window: the working palette shown as a grid of 256 squares, its chrome, the context
// menu with the editing commands, undo and redo.
#pragma once

#include <memory>
#include <string>

#include "editor/FileCommands.h"
#include "editor/PalShape.h"
#include "editor/PaletteGrid.h"
#include "editor/PaletteHistory.h"
#include "editor/PaletteModel.h"
#include "shell/Chrome.h"
#include "shell/DisplayProbe.h"
#include "shell/Settings.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

class TForm1;
class TForm3;
class TAboutBox;
class TTeamColorsForm;

class TSDIAppForm : public TBorderlessForm {
 public:
  explicit TSDIAppForm(TComponent* owner);

  TImage* Image1;
  TShape* Shape256;
  TShape* Shape257;
  TShape* Shape258;
  TShape* Shape259;
  TShape* Shape260;
  TShape* Shape261;
  TLabel* Label1;
  TImage* Image6;
  TLabel* Label8;
  TLabel* Label2;
  TLabel* Label3;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;
  TColorDialog* ColorDialog1;
  TTimer* Timer1;
  TPopupMenu* PopupMenu500;
  TMenuItem* OpenPalette1;
  TMenuItem* SavePalette1;
  TMenuItem* N1;
  TMenuItem* SelectAll1;
  TMenuItem* ClearAllSelections1;
  TMenuItem* N3;
  TMenuItem* Edit1;
  TMenuItem* Cut1;
  TMenuItem* Copy1;
  TMenuItem* Paste1;
  TMenuItem* Sort1;
  TMenuItem* ChooseColor1;
  TMenuItem* CheckforDuplicates1;
  TPopupMenu* PopupMenu501;
  TMenuItem* Exit1;

  // The windows it opens, made after it at start-up: the Import Palette window, the About box
  // and the help window.
  struct Windows {
    TForm1* Import;
    TAboutBox* About;
    TForm3* Help;
  };
  void Connect(const Windows& windows);

  int GetDpiMode() const { return Display.GetDpiMode(); }
  // The display probe, whose layout every window takes.
  const TDisplayProbe& GetDisplay() const { return Display; }
  // The working palette, which every command changes and every window shows.
  TPaletteModel& Palette() { return Palette_; }
  const TPaletteModel& Palette() const { return Palette_; }

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Label3Click(TObject* sender);
  void Label3MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void Label3MouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void OpenPalette1Click(TObject* sender);
  void SavePalette1Click(TObject* sender);
  void SelectAll1Click(TObject* sender);
  void ClearAllSelections1Click(TObject* sender);
  void Cut1Click(TObject* sender);
  void Copy1Click(TObject* sender);
  void Paste1Click(TObject* sender);
  void Sort1Click(TObject* sender);
  void ChooseColor1Click(TObject* sender);
  void CheckforDuplicates1Click(TObject* sender);
  // A file dropped on the window from the shell is imported as one chosen in the import dialog.
  void FormDropFiles(TObject* sender, const std::vector<std::string>& files);
  // Ctrl+Z undoes the last change to the palette's colours; Ctrl+Y and Ctrl+Shift+Z redo it.
  void FormKeyDown(TObject* sender, unsigned short& key, TShiftState shift);
  void UndoPaletteChange();
  void RedoPaletteChange();

  // Read access to the window's state, for the other windows and the tests.
  const TSquares& GetSquares() const { return Squares.Array(); }
  int GetAnchorIndex() const { return Palette_.AnchorIndex(); }
  int GetMenuIndex() const { return MenuIndex; }
  TColor GetLastHoverColor() const { return Palette_.LastHoverColor(); }
  const TClipColors& GetClipColors() const { return ClipColors; }
  const std::string& GetPlatform() const { return Display.GetPlatform(); }
  const std::string& GetLastOpenedDir() const { return Settings.LastOpenedDir; }
  const std::string& GetLastSavedDir() const { return Settings.LastSavedDir; }
  bool DuplicateModeOn() const { return Palette_.DuplicateMode(); }
  const TPaletteHistory& GetHistory() const { return History; }
  // The team colours the Team Colors window shows, kept in the registry with the folders.
  int GetTopColor() const { return Settings.TopColor(); }
  int GetBottomColor() const { return Settings.BottomColor(); }
  // Ctrl+T: the Team Colors window, made at its first show, is shown or hidden.
  void ToggleTeamColors();
  TTeamColorsForm* GetTeamColors() const { return teamColors_; }
  // The background picture the other borderless windows copy.
  const TPicture& BackgroundPicture() const { return Image1->Picture(); }
  // The window itself at rest: its grid built, and no menu, dialog or window of the program
  // running its loop on top of it.
  bool AtRest() const;

 private:
  void Dispatch(TMessage& message) override;
  static constexpr unsigned WM_OPEN_COMMAND_LINE_FILE = WM_APP + 1;
  void ApplyMenuRule(int square);
  void ApplyDpiLayout();
  void BuildSquareGrid();
  void DestroySquareGrid();

  TDisplayProbe Display;
  TSettingsStore Settings;
  int MenuIndex = 0;
  TPaletteModel Palette_;
  TPaletteGrid Squares{this, Palette_};
  TClipColors ClipColors{};
  TPaletteHistory History;
  std::unique_ptr<TFileCommands> Files;
  TForm3* help_ = nullptr;
  TTeamColorsForm* teamColors_ = nullptr;
  std::string commandLineFile_;
};

extern TSDIAppForm* SDIAppForm;
