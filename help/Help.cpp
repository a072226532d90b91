/*
 * Runs the help window's tutorial: eleven page texts, hidden holders that keep each page's
 * picture, and one picture area and text column that ShowPage fills for the current PageIndex. The
 * constructor builds the chrome, the welcome text, two grey rules and the forward and back arrows,
 * each with its pressed image laid over it. FormShow runs at each show: it reads the display's DPI
 * mode, places everything for that mode and returns to page 0. The arrow clicks step PageIndex and
 * stop at either end, while mouse down and up swap each arrow with its pressed image.
 */
#include "help/Help.h"


TForm3* Form3 = nullptr;

namespace {

// The help window's close mark has no press colours.
const ChromeTable HelpChrome{"Tintmesh Help", "PopupMenu1", "Close", "", 16, false};

// Each text begins with its title line, then a blank line. The array is sized by PageCount and
// read by the same index as the table in ShowPage, so a new page needs both a text here and a row
// there.
const char* const PageTexts[TForm3::PageCount] = {
    "Introduction\n"
    "\n"
    "For team colors to work in Half-Life, a special palette needs to be created for the DM_Base.bmp file. Team "
    "colors need to be in specific rows of the palette, highlighted by cyan lines.",

    "Preparation\n"
    "\n"
    "Create three different palettes with a paint program. Separate out the areas of the skin with one team color "
    "and create a 32-color palette for it. Separate out the areas for the other team color and create a 32-color "
    "palette for it also. Then create a 192-color palette for the rest of the skin.",

    "Step 1\n"
    "\n"
    "Run Tintmesh.\n"
    "Select the palette squares for the main area and right-click the mouse button. Choose Import Palette.\n"
    "\n"
    "To select squares, click the first one then shift-click the last one. If you're deselecting the first one, "
    "you'll deselect all squares to the last one you click.",

    "Step 2\n"
    "\n"
    "The Import Palette Box comes up. Select the palette squares you want to merge with the main palette. You can "
    "select specific squares or choose Select All from the menu. Then click OK.",

    "Step 3\n"
    "\n"
    "The colors are merged into the main palette, skipping over areas that were not selected.\n"
    "\n"
    "Now select the first set of rows for team colors and right-click the mouse. Choose Import Palette from the "
    "menu.",

    "Step 4\n"
    "\n"
    "The Import Palette Box comes up again. Select the squares of team colors then click OK.",

    "Step 5\n"
    "\n"
    "The team colors are merged into the selected areas of the palette.\n"
    "\n"
    "Now select the second set of rows for team colors and right-click the mouse. Choose Import Palette again.",

    "Step 6\n"
    "\n"
    "The Import Palette Box comes up. Select the squares of team colors then click OK.",

    "Step 7\n"
    "\n"
    "The team colors are merged into the palette.\n"
    "\n"
    "The basics are done now. Right-click the mouse and choose Save Palette. This .pal file can be opened by "
    "Photoshop or Paint Shop Pro.",

    "Other features include:\n"
    "\n"
    "Cut, Copy and Paste: Cut or Copy selected color squares to it's clipboard then Paste them to replace other "
    "selected squares.\n"
    "\n"
    "Choose Color: A Color Box comes up to choose a color for selected squares.\n"
    "\n"
    "Sort: Tintmesh sorts selected squares by color value, or it can sort the entire palette, keeping the team "
    "colors in their proper rows.\n"
    "\n"
    "\n"
    ">> Continued on next page. >>",

    "Show Duplicates Mode:\n"
    "\n"
    "It's important that there are no team colors duplicated in the rest of the palette. This mode allows you to "
    "find and change the color of duplicate entries.\n"
    "\n"
    "Select 'Show Duplicates' from the menu. While this mode is active, all colors that have duplicates are "
    "highlighted with pink. To find which belong together, hover the cursor over one and it's duplicates will "
    "highlight with red. Right-click the mouse over one and pick 'Choose Color' from the menu, select a slightly "
    "different color, and that one will be changed. To deactivate this mode, select 'Don't Show Duplicates' from "
    "the menu.",
};

// AutoSize makes the image take its resource picture's size. No parent is set here, so the caller
// decides whether and where it shows.
TImage* NewImage(TForm* form, const std::string& name, const char* resource) {
  auto* image = new TImage(form);
  image->Name = name;
  image->AutoSize = true;
  image->LoadPictureResource(resource);
  return image;
}

// A hidden holder of a page picture; it is never shown itself.
TImage* NewHolder(TForm* form, const std::string& name, const char* resource) {
  // ShowPage copies a holder's picture into Image7, so the holder only has to keep it.
  TImage* holder = NewImage(form, name, resource);
  holder->Visible = false;
  return holder;
}

// AutoSize is off so that the bounds set later fix the wrap width; ShowPage relies on this when it
// changes Label3's width from page to page.
TLabel* NewText(TForm* form, const std::string& name) {
  auto* label = new TLabel(form);
  label->Name = name;
  label->Font->Name = "Arial";
  label->Font->Height = 12;
  label->Font->Color = clWhite;
  label->Transparent = true;
  label->WordWrap = true;
  label->AutoSize = false;
  return label;
}

TShape* NewRule(TForm* form, const std::string& name, int left) {
  auto* rule = new TShape(form);
  rule->Name = name;
  rule->Brush->Color = clGray;
  rule->Pen->Color = clGray;
  rule->SetBounds(left, 111, 90, 1);
  rule->SetParent(form);
  return rule;
}

// Turns a member handler into a mouse event that calls it on `form`, so each arrow's down and up
// handlers are bound in one line.
template <class Handler>
TMouseEvent BindMouse(TForm3* form, Handler handler) {
  return [form, handler](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    (form->*handler)(sender, button, shift, x, y);
  };
}

}  // namespace

// Shown in Label4 on the first page only.
const char* const TForm3::FirstPageExtraText =
    "To access palettes in Photoshop, choose 'Image' from the menu, then 'Mode', 'Indexed Color'. Then choose "
    "'Custom' for Palette then 'Load' or 'Save'. In Paint Shop Pro, choose 'Colors' from the menu, then either "
    "'Load Palette' or 'Save Palette'.";

// Out-of-range pages give empty text, so PageText(-1) and PageText(11) both return "".
const char* TForm3::PageText(int page) { return page >= 0 && page < PageCount ? PageTexts[page] : ""; }

// The bounds set here are the layout for DPI modes other than 2; FormShow sets them again at every
// show.
TForm3::TForm3(TComponent* owner, const TDisplayProbe& display, const TPicture& background)
    : TBorderlessForm(owner, HelpChrome), display_(display), background_(background) {
  Name = "Form3";
  Caption = "Tintmesh Help";

  CreateChrome({Image1, Shape261, Label1, Image6, Label8, PopupMenu1, Exit1});
  Image1->AutoSize = true;

  Label2 = NewText(this, "Label2");
  Label2->Caption =
      "Welcome to Tintmesh Help. This is a tutorial to teach you how to use this program. Click the forward and "
      "back arrows to navigate through the pages.";
  Label2->SetBounds(16, 52, 313, 53);
  Label2->SetParent(this);

  Shape1 = NewRule(this, "Shape1", 16);
  Shape2 = NewRule(this, "Shape2", 212);

  Image2 = NewImage(this, "Image2", "ARROWNEXT");
  Image2->SetBounds(175, 102, 19, 19);
  Image2->OnClick = [this](TObject* s) { Image2Click(s); };
  Image2->OnMouseDown = BindMouse(this, &TForm3::Image2MouseDown);
  Image2->OnMouseUp = BindMouse(this, &TForm3::Image2MouseUp);
  Image2->SetParent(this);

  Image3 = NewImage(this, "Image3", "ARROWBACK");
  Image3->SetBounds(124, 102, 19, 19);
  Image3->OnClick = [this](TObject* s) { Image3Click(s); };
  Image3->OnMouseDown = BindMouse(this, &TForm3::Image3MouseDown);
  Image3->OnMouseUp = BindMouse(this, &TForm3::Image3MouseUp);
  Image3->SetParent(this);

  // The pressed arrows lie over the arrows and take no input: while one is shown, the press
  // and its release still belong to the arrow under it.
  Image4 = NewImage(this, "Image4", "ARROWNEXTDOWN");
  Image4->SetBounds(175, 102, 19, 19);
  Image4->Visible = false;
  Image4->SetParent(this);

  Image5 = NewImage(this, "Image5", "ARROWBACKDOWN");
  Image5->SetBounds(124, 102, 19, 19);
  Image5->Visible = false;
  Image5->SetParent(this);

  // The one visible picture area. It starts without a picture until ShowPage sets its picture and
  // bounds for each page.
  Image7 = new TImage(this);
  Image7->Name = "Image7";
  Image7->AutoSize = true;
  Image7->SetBounds(158, 132, 166, 200);
  Image7->SetParent(this);

  Label3 = NewText(this, "Label3");
  Label3->SetBounds(16, 132, 137, 269);
  Label3->SetParent(this);

  // The holders do not follow the member names: page n uses resource HELPPAGEn, so page 0 takes
  // Image16, page 1 Image15, page 2 Image13, pages 3 to 7 Image8 to Image12, and page 8 Image14.
  Image8 = NewHolder(this, "Image8", "HELPPAGE3");
  Image9 = NewHolder(this, "Image9", "HELPPAGE4");
  Image10 = NewHolder(this, "Image10", "HELPPAGE5");
  Image11 = NewHolder(this, "Image11", "HELPPAGE6");
  Image12 = NewHolder(this, "Image12", "HELPPAGE7");
  Image13 = NewHolder(this, "Image13", "HELPPAGE2");
  Image14 = NewHolder(this, "Image14", "HELPPAGE8");

  // Placed at row 312, below page 0's picture, which runs from row 132 to 298 (132 + 166).
  Label4 = NewText(this, "Label4");
  Label4->SetBounds(16, 312, 309, 97);
  Label4->Visible = false;
  Label4->SetParent(this);

  Image15 = NewHolder(this, "Image15", "HELPPAGE1");
  Image16 = NewHolder(this, "Image16", "HELPPAGE0");

  OnShow = [this](TObject* s) { FormShow(s); };
}

// The DPI mode is read before anything is placed, because the rows below depend on it. Each show
// resets the page to 0, so the window always reopens at the introduction.
void TForm3::FormShow(TObject*) {
  LoadHandCursor({Label8, Image2, Image3, Image6});
  DpiMode = display_.GetDpiMode();
  SizeWindow();
  PlaceChrome(&background_);
  Label2->SetBounds(16, 52, 313, 53);
  Label3->SetBounds(16, 132, 137, 269);
  Label4->SetBounds(16, 312, 309, 97);
  PlaceTitleRow(DpiMode);
  // In DPI mode 2 the arrows sit at row 104 and the rules at 113, two pixels lower than 102 and
  // 111. Each pressed image gets its arrow's exact bounds, so the swap on press does not shift the
  // picture.
  const int arrows = DpiMode == 2 ? 104 : 102;
  const int rules = DpiMode == 2 ? 113 : 111;
  Shape1->SetBounds(16, rules, 90, 1);
  Shape2->SetBounds(212, rules, 90, 1);
  Image2->SetBounds(175, arrows, 19, 19);
  Image4->SetBounds(175, arrows, 19, 19);
  Image3->SetBounds(124, arrows, 19, 19);
  Image5->SetBounds(124, arrows, 19, 19);
  PageIndex = 0;
  ShowPage();
}

// PageIndex must lie from 0 to PageCount - 1. FormShow and the two click handlers keep it there
// before calling this.
void TForm3::ShowPage() {
  struct Page {
    TImage* holder;  // none: the picture is left as it was, and not shown
    int left;
    int width;
    int height;
    int textWidth;
  };
  // Each row is holder, left, width, height and text width. For example, page 1 puts its picture
  // at left 170, 154 by 200, with 149-pixel text. Pages 9 and 10 have no picture, and their
  // 309-pixel text reaches 325, across the 158 to 324 span the picture would take.
  const Page pages[PageCount] = {
      {Image16, 158, 166, 166, 137}, {Image15, 170, 154, 200, 149}, {Image13, 158, 166, 200, 137},
      {Image8, 158, 166, 200, 137},  {Image9, 158, 166, 200, 137},  {Image10, 158, 166, 200, 137},
      {Image11, 158, 166, 200, 137}, {Image12, 158, 166, 200, 137}, {Image14, 158, 166, 200, 137},
      {nullptr, 158, 166, 200, 309}, {nullptr, 158, 166, 200, 309},
  };
  const Page& page = pages[PageIndex];
  // Without a holder Image7 keeps the previous page's picture but is hidden.
  if (page.holder) Image7->SetPicture(page.holder->Picture());
  Image7->SetBounds(page.left, 132, page.width, page.height);
  Image7->Visible = page.holder != nullptr;
  Label3->Width = page.textWidth;
  Label3->Caption = PageTexts[PageIndex];
  // Label4's caption is set again each time page 0 is shown, and hidden on every other page.
  if (PageIndex == 0) {
    Label4->Caption = FirstPageExtraText;
    Label4->Visible = true;
  } else {
    Label4->Visible = false;
  }
}

// Steps first, then clamps. On page 10 a click makes 11, which is set back to 10, and the method
// returns without redrawing.
void TForm3::Image2Click(TObject*) {
  ++PageIndex;
  if (PageIndex > PageCount - 1) {
    PageIndex = PageCount - 1;
    return;
  }
  ShowPage();
}

// Same as Image2Click in the other direction: on page 0 the index goes to -1, is set back to 0,
// and nothing is redrawn.
void TForm3::Image3Click(TObject*) {
  --PageIndex;
  if (PageIndex < 0) {
    PageIndex = 0;
    return;
  }
  ShowPage();
}

// Any button shows the pressed arrow; the release, wherever it happens, brings the arrow back.
void TForm3::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Image2->Visible = false;
  Image4->Visible = true;
}

void TForm3::Image2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Image2->Visible = true;
  Image4->Visible = false;
}

void TForm3::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Image3->Visible = false;
  Image5->Visible = true;
}

void TForm3::Image3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Image3->Visible = true;
  Image5->Visible = false;
}


