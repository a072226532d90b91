/*
 * Builds the chrome of a borderless window and answers its hit tests. The constructor fixes the
 * 340 by 409 client size, CreateParams removes the caption style, and Dispatch sends every hit
 * test to WMNCHitTest, which answers HTCAPTION inside the band so the system drags the window.
 * CreateChrome makes the controls once, keeps them in parts_ and copies them into the window's own
 * fields; PlaceChrome, PlaceTitleRow and the handlers use parts_ afterwards, so CreateChrome must
 * run first. The free helpers give link labels their hand pointer and press colours.
 */
#include "shell/Chrome.h"

namespace {

// The caption band: y < top + 40 and 34 < x - left < 303, measured from the window's corner.
constexpr int BandHeight = 40;
// Both bounds are exclusive: with the window's Left at 100, x from 135 to 402 lies in the band.
constexpr int BandLeft = 34;
constexpr int BandRight = 303;
// Added to the window's Left and Top, not the icon's: x 17 and y 36 put the menu just under the
// 16-high icon placed at 16,20.
constexpr TPoint IconMenuOffset{17, 36};
// [0] the normal layout, [1] the large-font layout (DpiMode 2).
const TRect TitlePlace[2] = {Bounds(36, 18, 261, 19), Bounds(36, 18, 251, 22)};
// Read back through Left, Top, Width() and Height(), and indexed by PlaceTitleRow's layout number.
const TRect CloseMarkPlace[2] = {Bounds(307, 12, 13, 29), Bounds(305, 12, 13, 29)};

}  // namespace

// Only a reference to the table is kept, so the ChromeTable must outlive the form.
TBorderlessForm::TBorderlessForm(TComponent* owner, const ChromeTable& chrome) : TForm(owner), chrome_(chrome) {
  BorderStyle = bsNone;
  Position = poScreenCenter;
  Font->Name = "Arial";
  Font->Height = 11;
  ClientWidth = 340;
  ClientHeight = 409;
}

void TBorderlessForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // The base parameters are built first and only the caption bits are then cleared, so every other
  // style is kept.
  params.Style &= ~WS_CAPTION;
}

void TBorderlessForm::Dispatch(TMessage& message) {
  if (message.Msg == WM_NCHITTEST) {
    WMNCHitTest(message);
  } else {
    TForm::Dispatch(message);
  }
}

void TBorderlessForm::WMNCHitTest(TMessage& message) {
  // The pointer is taken in screen coordinates because the band is measured against the window's
  // Left and Top.
  const TPoint p = Sys().GetCursorPos();
  if (InCaptionBand(*this, p)) {
    message.Result = HTCAPTION;
    return;
  }
  // The callback receives only the point, so the answer stays HTCLIENT whatever it does.
  message.Result = HTCLIENT;
  if (OnClientHitTest) OnClientHitTest(p);
}

bool InCaptionBand(const TBorderlessForm& form, const TPoint& p) {
  // Example: with Top at 50, the band covers y up to 89.
  return p.y < form.Top + BandHeight && p.x < form.Left + BandRight && p.x > form.Left + BandLeft;
}

void TBorderlessForm::CreateChrome(const ChromeFields& fields) {
  ChromeControls& c = parts_;

  c.Background = new TImage(this);
  c.Background->Name = "Image1";
  c.Background->SetBounds(0, 0, 340, 409);
  c.Background->SetParent(this);

  c.Separator = new TShape(this);
  c.Separator->Name = "Shape261";
  c.Separator->Pen->Color = clGray;
  c.Separator->Brush->Color = clSilver;
  c.Separator->SetBounds(16, 41, 286, 1);
  c.Separator->SetParent(this);

  c.Title = new TLabel(this);
  c.Title->Name = "Label1";
  c.Title->Caption = chrome_.Title;
  c.Title->Font->Name = "Arial";
  c.Title->Font->Height = 16;
  c.Title->Font->Bold = true;
  c.Title->Font->Color = LinkColor;
  c.Title->Transparent = true;
  c.Title->WordWrap = true;
  c.Title->AutoSize = false;
  // The normal layout is used here; PlaceTitleRow moves the row to the large-font place for
  // DpiMode 2.
  const TRect& title = TitlePlace[0];
  c.Title->SetBounds(title.Left, title.Top, title.Width(), title.Height());
  c.Title->SetParent(this);

  // The bitmap is loaded from the ICON16 resource on the first call only and is reused by every
  // later borderless window.
  static const auto iconPicture = [] {
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->LoadFromResourceName("ICON16");
    return bitmap;
  }();
  c.Icon = new TImage(this);
  c.Icon->Name = "Image6";
  TPicture picture;
  picture.Bitmap = iconPicture;
  c.Icon->Center = true;
  c.Icon->SetPicture(picture);
  c.Icon->SetBounds(16, 20, chrome_.IconWidth, 16);
  c.Icon->SetParent(this);

  c.CloseMark = new TLabel(this);
  c.CloseMark->Name = "Label8";
  c.CloseMark->Caption = "x";
  c.CloseMark->Font->Name = "Arial";
  c.CloseMark->Font->Height = 21;
  c.CloseMark->Font->Bold = true;
  c.CloseMark->Font->Color = LinkColor;
  c.CloseMark->Transparent = true;
  c.CloseMark->Hint = chrome_.CloseMarkHint;
  // The hint pops up only when the table gives some text.
  c.CloseMark->ShowHint = !c.CloseMark->Hint.empty();
  const TRect& mark = CloseMarkPlace[0];
  c.CloseMark->SetBounds(mark.Left, mark.Top, mark.Width(), mark.Height());
  c.CloseMark->SetParent(this);
  c.CloseMark->OnClick = [this](TObject* sender) { Label8Click(sender); };
  // Without this flag the close mark keeps its colour while a button is held on it.
  if (chrome_.CloseMarkPresses) {
    c.CloseMark->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      Label8MouseDown(s, b, sh, x, y);
    };
    c.CloseMark->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
      Label8MouseUp(s, b, sh, x, y);
    };
  }
  c.Icon->OnClick = [this](TObject* sender) { Image6Click(sender); };
  c.Icon->OnDblClick = [this](TObject* sender) { Image6DblClick(sender); };

  c.IconMenu = new TPopupMenu(this);
  c.IconMenu->Name = chrome_.IconMenuName;
  c.CloseItem = new TMenuItem(this);
  c.CloseItem->Name = "Exit1";
  c.CloseItem->Caption = chrome_.CloseItemCaption;
  c.IconMenu->Items->Add(c.CloseItem);
  c.CloseItem->OnClick = [this](TObject* sender) { Exit1Click(sender); };
  // The window's own fields are filled only after every control has been made and wired.
  fields.Background = c.Background;
  fields.Separator = c.Separator;
  fields.Title = c.Title;
  fields.Icon = c.Icon;
  fields.CloseMark = c.CloseMark;
  fields.IconMenu = c.IconMenu;
  fields.CloseItem = c.CloseItem;
}

void TBorderlessForm::Label8Click(TObject*) { Close(); }

// Any button turns the close mark grey; its release, wherever it happens, orange again.
void TBorderlessForm::Label8MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  LinkPressed(parts_.CloseMark);
}

void TBorderlessForm::Label8MouseUp(TObject*, TMouseButton, TShiftState, int, int) { LinkReleased(parts_.CloseMark); }

void TBorderlessForm::Image6Click(TObject*) { PopupIconMenu(); }

void TBorderlessForm::Image6DblClick(TObject*) { Close(); }

void TBorderlessForm::Exit1Click(TObject*) { Close(); }

void TBorderlessForm::SizeWindow() {
  ClientHeight = 409;
  ClientWidth = 340;
  Height = 409;
  Width = 340;
}

// A null picture leaves the background's current picture; its bounds are set again either way.
void TBorderlessForm::PlaceChrome(const TPicture* background) {
  parts_.Separator->SetBounds(16, 41, 286, 1);
  if (background) parts_.Background->SetPicture(*background);
  parts_.Background->SetBounds(0, 0, 340, 409);
  parts_.Icon->SetBounds(16, 20, chrome_.IconWidth, 16);
}

void TBorderlessForm::PlaceTitleRow(int dpiMode) {
  // Every DpiMode other than 2, including 0 before the layout is chosen, gets the normal layout.
  const int layout = dpiMode == 2 ? 1 : 0;
  const TRect& mark = CloseMarkPlace[layout];
  const TRect& title = TitlePlace[layout];
  parts_.CloseMark->SetBounds(mark.Left, mark.Top, mark.Width(), mark.Height());
  parts_.Title->SetBounds(title.Left, title.Top, title.Width(), title.Height());
}

void TBorderlessForm::PopupIconMenu() {
  // The time is taken before Track, which blocks until the menu closes.
  const std::uint32_t opened = Sys().TickCount();
  TImage* icon = parts_.Icon;
  // When an item is chosen it is clicked, which for the one item closes the window, and the
  // double-click check is skipped.
  if (TMenuItem* chosen = parts_.IconMenu->Track(Left + IconMenuOffset.x, Top + IconMenuOffset.y)) {
    chosen->Click();
    return;
  }
  // The menu is modal, so the second press of a double click only dismisses it: when that
  // press was on the icon, soon enough, it is the double click.
  const TPoint p = ScreenToClient(Sys().GetCursorPos());
  // The unsigned difference survives the tick counter wrapping: opened 0xFFFFFFF0 and now 0x10
  // give 32. A negative key state means the left button is still down.
  if (Sys().TickCount() - opened <= Sys().DoubleClickTime() && Sys().GetKeyState(VK_LBUTTON) < 0 &&
      icon->BoundsRect().Contains(p.x, p.y)) {
    icon->DblClick();
  }
}

void LoadHandCursor(std::initializer_list<TControl*> controls) {
  // Each call loads the cursor into slot 1 again, replacing whatever was there.
  Screen->Cursors[HandCursorIndex] = Sys().LoadCursorResource("HAND");
  for (TControl* control : controls) control->Cursor = HandCursorIndex;
}

void SetupLinkLabel(TLabel* label, const std::string& text, int fontHeight) {
  label->Caption = text;
  label->Font->Name = "Arial";
  label->Font->Height = fontHeight;
  label->Font->Underline = true;
  label->Font->Color = LinkColor;
  label->Transparent = true;
}

void LinkPressed(TObject* label) {
  // A sender that is not a label is ignored.
  if (auto* l = dynamic_cast<TLabel*>(label)) l->Font->Color = LinkPressedColor;
}

void LinkReleased(TObject* label) {
  if (auto* l = dynamic_cast<TLabel*>(label)) l->Font->Color = LinkColor;
}
