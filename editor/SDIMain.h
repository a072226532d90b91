// The main window: the working palette as a grid of 256 squares, its chrome, the pointer
// handling over the squares and the context menu with the editing commands.
#pragma once

#include <array>
#include <string>

#include "editor/PalShape.h"
#include "editor/PaletteGrid.h"
#include "editor/PaletteHistory.h"
#include "editor/TeamColour.h"
#include "shell/Chrome.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"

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

  int GetDpiMode() const { return DpiMode; }

  void FormShow(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Timer1Timer(TObject* sender);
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

  // The colours and states of the squares now; and the hook by which a command that may have
  // changed colours (here or in the Import Palette window) hands over the state it started from.
  TPaletteState CurrentPalette() const;
  void PaletteChanged(const TPaletteState& before);
  // Every change of the palette's colours, a command's or an undo's or redo's, is told to each
  // listener once, in the order they were added: the undo history first.
  void AddPaletteListener(TPaletteListener listener);

  // Read access to the window's state, for the other windows and the tests.
  const TSquares& GetSquares() const { return Squares.Array(); }
  int GetAnchorIndex() const { return AnchorIndex; }
  int GetMenuIndex() const { return MenuIndex; }
  TColor GetLastHoverColor() const { return LastHoverColor; }
  const std::array<TColor, 256>& GetClipColors() const { return ClipColors; }
  const std::string& GetPlatform() const { return Platform; }
  const std::string& GetLastOpenedDir() const { return LastOpenedDir; }
  const std::string& GetLastSavedDir() const { return LastSavedDir; }
  bool DuplicateModeOn() const;
  const TPaletteHistory& GetHistory() const { return History; }
  // The team colours the Team Colors window shows, kept in the registry with the folders: read
  // at the show, and written at the close once they were changed.
  int GetTopColor() const { return TopColor; }
  int GetBottomColor() const { return BottomColor; }
  void SetTeamColors(int top, int bottom);
  // Ctrl+T: the Team Colors window, made at its first show, is shown or hidden.
  void ToggleTeamColors();
  // The folder the Team Colors window's skin dialog opens in, kept in the registry with the
  // others: read at the show, written at the close once a skin was chosen in the dialog.
  const std::string& GetLastSkinDir() const { return LastSkinDir; }
  void SkinChosen(const std::string& fileName);
  // The background picture the other borderless windows copy.
  const TPicture& BackgroundPicture() const { return Image1->Picture(); }
  // The window itself at rest: its grid built, and no menu, dialog or window of the program
  // running its loop on top of it.
  bool AtRest() const;

 private:
  void WMNCHitTest(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  // Imports a palette file through the Import Palette window, with its notices when it cannot.
  // `wholePalette`: with no square selected, every square takes the imported colours.
  void ImportPaletteFile(const std::string& path, bool wholePalette);
  // A file that came from outside the import dialog (a drop, the command line): imported as
  // if chosen there, its folder becoming the import dialog's, into every square when none is
  // selected.
  void OpenFileFromOutside(const std::string& path);
  static bool FileExists(const std::string& path);
  static constexpr unsigned WM_OPEN_COMMAND_LINE_FILE = WM_APP + 1;
  void ApplyMenuRule(TPaletteShape* square);
  void HoverMarking(TPaletteShape* square);
  // Visits the positions of one area of the palette in order: the main area is 0 to 159
  // followed by 224 to 255; the team-colour rows are 160 to 191 and 192 to 223.
  void CloseCutGaps(const int* positions, int count);
  void SortArea(const int* positions, int count);
  // Duplicate display mode's marks, worked out afresh from the colours.
  void MarkDuplicates();
  void RestorePalette(const TPaletteState& state);

  void DetectPlatform();
  void ProbeFontDpi();
  void ApplyDpiLayout();
  void ProbeColorDepth();
  void LoadSettings();
  void SaveSettings();
  void BuildSquareGrid();
  void DestroySquareGrid();

  int DpiMode = 0;
  std::string Platform;
  std::string LastOpenedDir;
  std::string LastSavedDir;
  int AnchorIndex = 0;
  int MenuIndex = 0;
  TColor LastHoverColor = 0;
  TPaletteGrid Squares{this};
  std::array<TColor, 256> ClipColors{};
  TPaletteHistory History;
  int TopColor = DefaultTopColor;
  int BottomColor = DefaultBottomColor;
  bool teamColorsChanged_ = false;
  std::string LastSkinDir;
  bool skinChosen_ = false;
  std::vector<TPaletteListener> paletteListeners_;
  void TellPaletteListeners(TPaletteChangeKind kind, const TPaletteState& before);

  // Values the display probe reads during the show.
  std::string dpiText_;
  std::int32_t dpiNumber_ = 0;
  bool inHitTest_ = false;
  std::string commandLineFile_;
};

extern TSDIAppForm* SDIAppForm;
