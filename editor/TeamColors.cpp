#include "editor/TeamColors.h"

#include <algorithm>

#include "editor/SDIMain.h"
#include "shell/SystemFiles.h"
#include "shell/Unit2.h"

TForm4* Form4 = nullptr;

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

void TTeamStrip::SetFromPoint(int x) { Position = std::clamp(x - 1, 0, 255); }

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
  const int at = 1 + Position;
  canvas.FillRect(TRect{at - 1, 1, at, bottom}, clBlack);
  canvas.FillRect(TRect{at + 1, 1, at + 2, bottom}, clBlack);
  canvas.FillRect(TRect{at, 1, at + 1, bottom}, clWhite);
}

TForm4::TForm4(TComponent* owner) : TBorderlessForm(owner, TeamChrome) {
  Name = "Form4";
  Caption = "Team Colors";
  Position = poDesigned;  // placed beside the main window at the first show

  const ChromeControls chrome = CreateChrome();
  Image1 = chrome.Background;
  Shape261 = chrome.Separator;
  Label1 = chrome.Title;
  Image6 = chrome.Icon;
  Label8 = chrome.CloseMark;
  PopupMenu1 = chrome.IconMenu;
  Exit1 = chrome.CloseItem;

  Label2 = NewText(this, "Label2", "Top", taLeftJustify);
  Label3 = NewText(this, "Label3", "", taRightJustify);
  TeamStrip1 = new TTeamStrip(this);
  TeamStrip1->Name = "TeamStrip1";
  TeamStrip1->SetParent(this);
  Label4 = NewText(this, "Label4", "Bottom", taLeftJustify);
  Label5 = NewText(this, "Label5", "", taRightJustify);
  TeamStrip2 = new TTeamStrip(this);
  TeamStrip2->Name = "TeamStrip2";
  TeamStrip2->SetParent(this);
  Shape256 = TPaletteGrid::NewTeamFrameShape(this, "Shape256");
  Shape257 = TPaletteGrid::NewTeamFrameShape(this, "Shape257");
  Shape258 = TPaletteGrid::NewTeamFrameShape(this, "Shape258");
  Shape259 = TPaletteGrid::NewTeamFrameShape(this, "Shape259");
  Shape260 = TPaletteGrid::NewTeamFrameShape(this, "Shape260");
  Shape1 = new TShape(this);
  Shape1->Name = "Shape1";
  Shape1->Pen->Color = clWhite;
  Shape1->SetParent(this);
  Label6 = NewText(this, "Label6", "Player picture", taLeftJustify);
  for (TControl* control : std::initializer_list<TControl*>{Shape1, Label6}) {
    control->OnClick = [this](TObject* sender) { Label6Click(sender); };
  }
  Shape2 = new TShape(this);
  Shape2->Name = "Shape2";
  Shape2->Pen->Color = clWhite;
  Shape2->Brush->Color = clBlack;
  Shape2->SetParent(this);
  Label7 = NewText(this, "Label7", "Skin", taLeftJustify);
  for (TControl* control : std::initializer_list<TControl*>{Shape2, Label7}) {
    control->OnClick = [this](TObject* sender) { Label7Click(sender); };
  }
  Label9 = NewText(this, "Label9", "", taRightJustify);
  SetupLinkLabel(Label9, "Skin...", 12);
  Label9->OnClick = [this](TObject* sender) { Label9Click(sender); };
  Label9->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) { LinkPressed(sender); };
  Label9->OnMouseUp = [](TObject* sender, TMouseButton, TShiftState, int, int) { LinkReleased(sender); };
  SkinView1 = new TSkinView(this);
  SkinView1->Name = "SkinView1";
  SkinView1->Visible = false;
  SkinView1->SetParent(this);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Name = "OpenDialog1";
  OpenDialog1->Title = "Open Skin";
  OpenDialog1->Filter = "Skin bitmap (*.bmp)|*.bmp";
  OpenDialog1->DefaultExt = "bmp";
  OpenDialog1->Options = ofHideReadOnly | ofPathMustExist | ofFileMustExist;

  TeamStrip1->Position = SDIAppForm->GetTopColor();
  TeamStrip2->Position = SDIAppForm->GetBottomColor();
  TeamStrip1->OnChange = [this](TObject* sender) { TeamStrip1Change(sender); };
  TeamStrip2->OnChange = [this](TObject* sender) { TeamStrip2Change(sender); };
  ShowSettings();

  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnKeyDown = [this](TObject* sender, unsigned short& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
  // Every change of the working palette shows at once, while the window is up.
  SDIAppForm->AddPaletteListener([this](TPaletteChangeKind, const TPaletteState&, const TPaletteState& after) {
    if (Squares.Built()) ShowPalette(after.Colors);
  });
}

void TForm4::FormShow(TObject*) {
  LoadHandCursor({Label8, Image6, Shape1, Label6, Shape2, Label7, Label9});
  DpiMode = SDIAppForm->GetDpiMode();
  SizeWindow();
  PlaceChrome(&SDIAppForm->BackgroundPicture());
  PlaceTitleRow(DpiMode);
  const TeamLayout& layout = Layouts[DpiMode == 2 ? 1 : 0];
  Place(Label2, layout.Top);
  Place(Label3, layout.TopNumber);
  Place(TeamStrip1, layout.TopStrip);
  Place(Label4, layout.Bottom);
  Place(Label5, layout.BottomNumber);
  Place(TeamStrip2, layout.BottomStrip);
  Place(Shape1, layout.SwitchBox);
  Place(Label6, layout.SwitchText);
  Place(Shape2, layout.SkinBox);
  Place(Label7, layout.SkinText);
  Place(Label9, layout.SkinOpen);
  TPaletteGrid::PlaceTeamFrame(Shape256, Shape257, Shape258, Shape259, Shape260);
  if (!placed_) {
    // Beside the main window: on its right, or on its left where the screen has no room on the
    // right, or against the screen's right edge where it has room on neither side.
    placed_ = true;
    const TSize screen = Sys().ScreenSize();
    const int right = SDIAppForm->Left + SDIAppForm->Width;
    int left = std::min(right + 8, screen.cx - int(Width));
    if (left < right) {
      const int onLeft = SDIAppForm->Left - 8 - Width;
      left = onLeft >= 0 ? onLeft : std::max(0, screen.cx - int(Width));
    }
    Left = left;
    Top = std::clamp(int(SDIAppForm->Top), 0, std::max(0, screen.cy - int(Height)));
  }
  palette_ = SDIAppForm->CurrentPalette().Colors;
  Squares.Build(TPaletteGrid::MainLayout, [this](int i) { return Previewed(palette_, i); }, true);
  ShowPalette(palette_);
  ShowView();
  FocusControl(TeamStrip1);
}

void TForm4::FormClose(TObject*, TCloseAction&) { Squares.Destroy(); }

void TForm4::FormKeyDown(TObject* sender, unsigned short& key, TShiftState shift) {
  if (key == 'T' && (shift & ssCtrl) && !(shift & (ssAlt | ssShift))) {
    Close();
    key = 0;
    return;
  }
  if (key == 'O' && (shift & ssCtrl) && !(shift & (ssAlt | ssShift))) {
    key = 0;
    if (SDIAppForm->AtRest()) OpenSkin();
    return;
  }
  // The main window's keys (undo, redo) work from here too.
  SDIAppForm->FormKeyDown(sender, key, shift);
}

void TForm4::Toggle() {
  if (Visible) {
    Close();
  } else {
    Show();
  }
}

void TForm4::TeamStrip1Change(TObject*) {
  ShowSettings();
  ShowPalette(palette_);
}

void TForm4::TeamStrip2Change(TObject*) {
  ShowSettings();
  ShowPalette(palette_);
}

void TForm4::Label6Click(TObject*) { SetPlayerPicture(!playerPicture_); }

// The switch shows the skin or the grid; with no skin open yet it opens one.
void TForm4::Label7Click(TObject*) {
  if (SkinView1->HasSkin()) {
    SetSkinShown(!skinShown_);
  } else {
    OpenSkin();
  }
}

void TForm4::Label9Click(TObject*) { OpenSkin(); }

void TForm4::OpenSkin() {
  OpenDialog1->InitialDir = SDIAppForm->GetLastSkinDir();
  OpenDialog1->FileName.clear();
  if (!OpenDialog1->Execute()) return;
  SDIAppForm->SkinChosen(OpenDialog1->FileName);
  std::FILE* file = SystemFileAccess().OpenForReading(OpenDialog1->FileName);
  if (!file) {
    ShowFileNotice(FileNotice::CannotOpen, DpiMode, this);
    return;
  }
  auto skin = std::make_shared<SkinPixels>();
  const FileResult status = ReadSkinPixels(file, *skin);
  std::fclose(file);
  if (status != FileResult::Ok) {
    ShowFileNotice(status == FileResult::Unsupported ? FileNotice::Unsupported : FileNotice::CannotOpen, DpiMode, this);
    return;
  }
  SkinView1->SetSkin(std::move(skin), SkinArea, PreviewedColours());
  skinShown_ = false;  // shown anew below, the grid hidden once
  SetSkinShown(true);
}

void TForm4::SetSkinShown(bool on) {
  if (on && !SkinView1->HasSkin()) return;
  if (on == skinShown_) return;
  skinShown_ = on;
  ShowView();
}

void TForm4::ShowView() {
  Shape2->Brush->Color = skinShown_ ? LinkColor : clBlack;
  SkinView1->Visible = skinShown_;
  for (TShape* frame : {Shape256, Shape257, Shape258, Shape259, Shape260}) frame->Visible = !skinShown_;
  if (Squares.Built()) {
    for (TPaletteShape* square : Squares) square->Visible = !skinShown_;
  }
}

void TForm4::SetPlayerPicture(bool on) {
  if (on == playerPicture_) return;
  playerPicture_ = on;
  ShowSettings();
  ShowPalette(palette_);
}

void TForm4::ShowSettings() {
  SDIAppForm->SetTeamColors(TeamStrip1->Position, TeamStrip2->Position);
  Label3->Caption = IntToStr(TeamStrip1->Position);
  Label5->Caption = IntToStr(TeamStrip2->Position);
  Shape1->Brush->Color = playerPicture_ ? LinkColor : clBlack;
}

TColor TForm4::Previewed(const std::array<TColor, 256>& colours, int i) const {
  const TColor colour = colours[static_cast<std::size_t>(i)];
  const bool first = i >= 160 && i < 192;
  const bool second = i >= 192 && i < 224;
  if (!first && !second) return colour;
  const bool top = first != playerPicture_;
  return TeamColour(colour, top ? TeamStrip1->Position : TeamStrip2->Position);
}

std::array<TColor, 256> TForm4::PreviewedColours() const {
  std::array<TColor, 256> colours{};
  for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = Previewed(palette_, i);
  return colours;
}

void TForm4::ShowPalette(const std::array<TColor, 256>& colours) {
  palette_ = colours;
  if (!Squares.Built()) return;
  const std::array<TColor, 256> shown = PreviewedColours();
  for (int i = 0; i < 256; ++i) {
    TPaletteShape* square = Squares[i];
    square->Brush->Color = shown[static_cast<std::size_t>(i)];
    square->Hint = ColorHint(square->Brush->Color);
  }
  SkinView1->SetColours(shown);
}
