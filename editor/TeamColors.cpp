/*
 * Builds the Team Colors window and keeps its preview in step with the working palette. The strips
 * and the player picture switch go through ShowSettings, which stores both settings, and
 * ShowPalette, which recolours entries 160 to 223 into preview_ and the skin view. The grid is
 * built from preview_ at each show and destroyed at each close. ShowPalette does nothing while the
 * grid is not built, so FormShow catches up with any changes made while the window was hidden.
 * ShowView swaps the grid and the skin view in the same area.
 */
#include "editor/TeamColors.h"

#include <algorithm>

#include "shell/SystemFiles.h"
#include "shell/Unit2.h"


namespace {

const ChromeTable TeamChrome{"Team Colors", "PopupMenu1", "Close", "", 16, true};

// The layout for each DpiMode: [0] normal, [1] large fonts.
struct TeamLayout {
  TRect Top, TopNumber, TopStrip, Bottom, BottomNumber, BottomStrip, SwitchBox, SwitchText, SkinBox, SkinText,
      SkinOpen;
};
const TeamLayout Layouts[2] = {
    {Bounds(43, 46, 80, 15), Bounds(263, 46, 36, 15), Bounds(42, 61, 258, 12), Bounds(43, 75, 80, 15),
     Bounds(263, 75, 36, 15), Bounds(42, 90, 258, 12), Bounds(43, 389, 11, 11), Bounds(59, 387, 150, 15),
     Bounds(216, 389, 11, 11), Bounds(232, 387, 26, 15), Bounds(260, 387, 40, 15)},
    {Bounds(43, 44, 90, 17), Bounds(255, 44, 44, 17), Bounds(42, 62, 258, 12), Bounds(43, 74, 90, 17),
     Bounds(255, 74, 44, 17), Bounds(42, 92, 258, 12), Bounds(43, 389, 11, 11), Bounds(59, 386, 160, 17),
     Bounds(222, 389, 11, 11), Bounds(238, 386, 22, 17), Bounds(262, 386, 38, 17)},
};

// Where a skin is shown: the grid's place, the gaps of the team rows' frame included.
const TRect SkinArea{43, 109, 299, 380};

TLabel* NewText(TForm* form, const std::string& name, const std::string& caption, TAlignment alignment) {
  auto* label = new TLabel(form);
  label->Name = name;
  label->Caption = caption;
  label->Font->Name = "Arial";
  label->Font->Height = 12;
  label->Font->Color = clWhite;
  label->Transparent = true;
  label->Alignment = alignment;
  label->SetParent(form);
  return label;
}

void Place(TControl* control, const TRect& r) { control->SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

TTeamStrip::TTeamStrip(TComponent* owner)
    : TControl(owner), Position(0, [this] {
        Invalidate();
        if (OnChange) OnChange(this);
      }) {
  TabStop = true;
  OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int) {
    // Only the left button starts a drag, and a move sets the position only while dragging with
    // the left button still held.
    dragging_ = button == mbLeft;
    if (dragging_) SetFromPoint(x);
  };
  OnMouseMove = [this](TObject*, TShiftState shift, int x, int) {
    if (dragging_ && (shift & ssLeft)) SetFromPoint(x);
  };
  OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft) dragging_ = false;
  };
  OnKeyDown = [this](TObject*, unsigned short& key, TShiftState) { StripKeyDown(key); };
}

// Column v is drawn at x = 1 + v, behind the one-pixel frame, so x - 1 is the setting: x = 1 gives
// 0, and points further out clamp to 0 or 255.
void TTeamStrip::SetFromPoint(int x) { Position = std::clamp(x - 1, 0, 255); }

// Left and Down step by -1, Right and Up by +1, Page Down by -16 and Page Up by +16. A key that is
// handled is set to 0; any other key is left as it was.
void TTeamStrip::StripKeyDown(unsigned short& key) {
  int step = 0;
  if (key == VK_LEFT || key == VK_DOWN) step = -1;
  if (key == VK_RIGHT || key == VK_UP) step = 1;
  if (key == VK_NEXT) step = -16;
  if (key == VK_PRIOR) step = 16;
  if (!step) return;
  Position = std::clamp(Position + step, 0, 255);
  key = 0;
}

void TTeamStrip::Paint(TCanvas& canvas) {
  // The hue each setting gives a fully saturated colour: the strip's 256 columns.
  static const auto hues = [] {
    std::array<TColor, 256> h{};
    for (int v = 0; v < 256; ++v) h[static_cast<std::size_t>(v)] = TeamColour(clRed, v);
    return h;
  }();
  const int bottom = Height - 1;
  canvas.FrameRect(TRect{0, 0, Width, Height}, Focused() ? LinkColor : clGray);
  for (int v = 0; v < 256; ++v) canvas.FillRect(TRect{1 + v, 1, 2 + v, bottom}, hues[static_cast<std::size_t>(v)]);
  // The mark is a white column on the setting's own column, with a black column on each side. At 0
  // the left black column covers the frame's left edge. At 255, with the layout's width of 258,
  // the right one covers the frame's right edge.
  const int at = 1 + Position;
  canvas.FillRect(TRect{at - 1, 1, at, bottom}, clBlack);
  canvas.FillRect(TRect{at + 1, 1, at + 2, bottom}, clBlack);
  canvas.FillRect(TRect{at, 1, at + 1, bottom}, clWhite);
}

TTeamColorsForm::TTeamColorsForm(TComponent* owner, const Parts& parts)
    : TBorderlessForm(owner, TeamChrome), parts_(parts) {
  Name = "TeamColorsForm";
  Caption = "Team Colors";
  Position = poDesigned;  // placed beside the main window at the first show

  CreateChrome({Image1, Shape261, Label1, Image6, Label8, PopupMenu1, Exit1});

  TopLabel = NewText(this, "TopLabel", "Top", taLeftJustify);
  TopNumber = NewText(this, "TopNumber", "", taRightJustify);
  TopStrip = new TTeamStrip(this);
  TopStrip->Name = "TopStrip";
  TopStrip->SetParent(this);
  BottomLabel = NewText(this, "BottomLabel", "Bottom", taLeftJustify);
  BottomNumber = NewText(this, "BottomNumber", "", taRightJustify);
  BottomStrip = new TTeamStrip(this);
  BottomStrip->Name = "BottomStrip";
  BottomStrip->SetParent(this);
  Squares.CreateTeamFrame(Shape256, Shape257, Shape258, Shape259, Shape260);
  PlayerPictureBox = new TShape(this);
  PlayerPictureBox->Name = "PlayerPictureBox";
  PlayerPictureBox->Pen->Color = clWhite;
  PlayerPictureBox->SetParent(this);
  PlayerPictureText = NewText(this, "PlayerPictureText", "Player picture", taLeftJustify);
  for (TControl* control : std::initializer_list<TControl*>{PlayerPictureBox, PlayerPictureText}) {
    control->OnClick = [this](TObject* sender) { PlayerPictureClick(sender); };
  }
  SkinBox = new TShape(this);
  SkinBox->Name = "SkinBox";
  SkinBox->Pen->Color = clWhite;
  SkinBox->Brush->Color = clBlack;
  SkinBox->SetParent(this);
  SkinText = NewText(this, "SkinText", "Skin", taLeftJustify);
  for (TControl* control : std::initializer_list<TControl*>{SkinBox, SkinText}) {
    control->OnClick = [this](TObject* sender) { SkinSwitchClick(sender); };
  }
  SkinLink = NewText(this, "SkinLink", "", taRightJustify);
  SetupLinkLabel(SkinLink, "Skin...", 12);
  SkinLink->OnClick = [this](TObject* sender) { SkinLinkClick(sender); };
  SkinLink->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) { LinkPressed(sender); };
  SkinLink->OnMouseUp = [](TObject* sender, TMouseButton, TShiftState, int, int) { LinkReleased(sender); };
  SkinView = new TSkinView(this);
  SkinView->Name = "SkinView";
  SkinView->Visible = false;
  SkinView->SetParent(this);

  SkinDialog = new TOpenDialog(this);
  SkinDialog->Name = "SkinDialog";
  SkinDialog->Title = "Open Skin";
  SkinDialog->Filter = "Skin bitmap (*.bmp)|*.bmp";
  SkinDialog->DefaultExt = "bmp";
  SkinDialog->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;

  // The strips take the stored settings before their OnChange handlers exist, so these assignments
  // run no strip handler. ShowSettings then shows both numbers once.
  TopStrip->Position = parts_.Settings->TopColor();
  BottomStrip->Position = parts_.Settings->BottomColor();
  TopStrip->OnChange = [this](TObject* sender) { TopStripChange(sender); };
  BottomStrip->OnChange = [this](TObject* sender) { BottomStripChange(sender); };
  ShowSettings();

  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, unsigned short& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  // Every change of the working palette shows at once, while the window is up.
  parts_.Palette->AddListener([this](const TPaletteChange& change) {
    // Changes that leave the colours alone are ignored. Between a close and the next show,
    // ShowPalette returns at once because the grid has been destroyed.
    if (change.ColoursChanged()) ShowPalette();
  });
}

void TTeamColorsForm::FormShow(TObject*) {
  LoadHandCursor({Label8, Image6, PlayerPictureBox, PlayerPictureText, SkinBox, SkinText, SkinLink});
  DpiMode = parts_.Display->GetDpiMode();
  SizeWindow();
  PlaceChrome(parts_.Background);
  PlaceTitleRow(DpiMode);
  // Only DpiMode 2 takes the large-font layout; every other mode takes the normal one.
  const TeamLayout& layout = Layouts[DpiMode == 2 ? 1 : 0];
  Place(TopLabel, layout.Top);
  Place(TopNumber, layout.TopNumber);
  Place(TopStrip, layout.TopStrip);
  Place(BottomLabel, layout.Bottom);
  Place(BottomNumber, layout.BottomNumber);
  Place(BottomStrip, layout.BottomStrip);
  Place(PlayerPictureBox, layout.SwitchBox);
  Place(PlayerPictureText, layout.SwitchText);
  Place(SkinBox, layout.SkinBox);
  Place(SkinText, layout.SkinText);
  Place(SkinLink, layout.SkinOpen);
  Squares.PlaceTeamFrame();
  if (!placed_) {
    // Beside the main window: on its right, or on its left where the screen has no room on the
    // right, or against the screen's right edge where it has room on neither side.
    placed_ = true;
    const TSize screen = Sys().ScreenSize();
    const TForm& main = *parts_.Beside;
    const int right = main.Left + main.Width;
    // Take a main window at Left 100 and Width 400, and this window 330 wide. On a screen 1024
    // wide, left = min(508, 694) = 508, to the right. On a screen 800 wide, left is 470, below
    // 500. The left side then gives 100 - 8 - 330 < 0, so 800 - 330 = 470 is kept.
    int left = std::min(right + 8, screen.cx - int(Width));
    if (left < right) {
      const int onLeft = main.Left - 8 - Width;
      left = onLeft >= 0 ? onLeft : std::max(0, screen.cx - int(Width));
    }
    Left = left;
    Top = std::clamp(int(main.Top), 0, std::max(0, screen.cy - int(Height)));
  }
  // preview_ is loaded before the grid is built from it. ShowPalette then also brings the skin
  // view up to date, since it received no colours while the window was hidden.
  preview_.Load(PreviewedColours());
  Squares.Build(TPaletteGrid::MainLayout, true);
  ShowPalette();
  ShowView();
  FocusControl(TopStrip);
}

// Until the next FormShow rebuilds the grid, Squares.Built() is false, so palette changes are not
// shown.
void TTeamColorsForm::FormClose(TObject*, TCloseAction&) { Squares.Destroy(); }

void TTeamColorsForm::FormKeyDown(TObject*, unsigned short& key, TShiftState shift) {
  if (key == 'T' && (shift & ssCtrl) && !(shift & (ssAlt | ssShift))) {
    Close();
    key = 0;
    return;
  }
  // Ctrl+O is consumed even while the main window is busy, but a skin is opened only when the main
  // window is at rest.
  if (key == 'O' && (shift & ssCtrl) && !(shift & (ssAlt | ssShift))) {
    key = 0;
    if (parts_.MainAtRest()) OpenSkin();
    return;
  }
  // The main window's keys (undo, redo) work from here too.
  parts_.MainKeys(key, shift);
}

void TTeamColorsForm::Toggle() {
  if (Visible) {
    Close();
  } else {
    Show();
  }
}

void TTeamColorsForm::TopStripChange(TObject*) {
  ShowSettings();
  ShowPalette();
}

void TTeamColorsForm::BottomStripChange(TObject*) {
  ShowSettings();
  ShowPalette();
}

void TTeamColorsForm::PlayerPictureClick(TObject*) { SetPlayerPicture(!playerPicture_); }

// The switch shows the skin or the grid; with no skin open yet it opens one.
void TTeamColorsForm::SkinSwitchClick(TObject*) {
  if (SkinView->HasSkin()) {
    SetSkinShown(!skinShown_);
  } else {
    OpenSkin();
  }
}

void TTeamColorsForm::SkinLinkClick(TObject*) { OpenSkin(); }

// The dialog starts in the last skin folder with no file name. The chosen name is passed to the
// settings before the file is read, so this happens even when reading fails.
void TTeamColorsForm::OpenSkin() {
  SkinDialog->InitialDir = parts_.Settings->LastSkinDir();
  SkinDialog->FileName.clear();
  if (!SkinDialog->Execute()) return;
  parts_.Settings->SkinChosen(SkinDialog->FileName);
  std::FILE* file = SystemFileAccess().OpenForReading(SkinDialog->FileName);
  if (!file) {
    ShowFileNotice(FileNotice::CannotOpen, DpiMode, this);
    return;
  }
  auto skin = std::make_shared<SkinPixels>();
  const FileResult status = ReadSkinPixels(file, *skin);
  std::fclose(file);
  if (status != FileResult::Ok) {
    // Unsupported has its own notice, and every other failure shows the cannot-open notice. In
    // both cases the view stays as it was.
    ShowFileNotice(status == FileResult::Unsupported ? FileNotice::Unsupported : FileNotice::CannotOpen, DpiMode, this);
    return;
  }
  SkinView->SetSkin(std::move(skin), SkinArea, PreviewedColours());
  skinShown_ = false;  // shown anew below, the grid hidden once
  SetSkinShown(true);
}

void TTeamColorsForm::SetSkinShown(bool on) {
  // Showing is refused when there is no skin, and a value already in force does nothing.
  if (on && !SkinView->HasSkin()) return;
  if (on == skinShown_) return;
  skinShown_ = on;
  ShowView();
}

void TTeamColorsForm::ShowView() {
  // The switch box is filled while the skin is shown. The grid and the skin view are always set to
  // opposite visibility.
  SkinBox->Brush->Color = skinShown_ ? LinkColor : clBlack;
  SkinView->Visible = skinShown_;
  Squares.SetVisible(!skinShown_);
}

void TTeamColorsForm::SetPlayerPicture(bool on) {
  // A change refills the switch box and recolours the preview, swapping which team rows take which
  // colour.
  if (on == playerPicture_) return;
  playerPicture_ = on;
  ShowSettings();
  ShowPalette();
}

void TTeamColorsForm::ShowSettings() {
  parts_.Settings->SetTeamColors(TopStrip->Position, BottomStrip->Position);
  TopNumber->Caption = IntToStr(TopStrip->Position);
  BottomNumber->Caption = IntToStr(BottomStrip->Position);
  PlayerPictureBox->Brush->Color = playerPicture_ ? LinkColor : clBlack;
}

TColor TTeamColorsForm::Previewed(int i) const {
  const TColor colour = parts_.Palette->Color(i);
  // Entries 160-191 are the first team rows and 192-223 the second; all other entries pass through
  // unchanged. With the switch off, entry 170 is in the first rows, so it takes the top colour.
  // With the switch on, entry 200 gives false != true, which also means top.
  const bool first = i >= 160 && i < 192;
  const bool second = i >= 192 && i < 224;
  if (!first && !second) return colour;
  const bool top = first != playerPicture_;
  return TeamColour(colour, top ? TopStrip->Position : BottomStrip->Position);
}

std::array<TColor, 256> TTeamColorsForm::PreviewedColours() const {
  std::array<TColor, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = Previewed(i);
  return colours;
}

void TTeamColorsForm::ShowPalette() {
  // The recoloured table is computed once and given to both the grid's model and the skin view.
  // The skin view does nothing with it while it has no skin.
  if (!Squares.Built()) return;
  const std::array<TColor, 256> shown = PreviewedColours();
  preview_.Load(shown);
  SkinView->SetColours(shown);
}
