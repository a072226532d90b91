// The Team Colors window: the game's recolouring of the team rows, read from the painted
// preview; the player picture's convention; the preview following every change of the
// palette; the strips with the pointer and the keys; the settings in the registry; the
// window's chrome, layouts and place.
#include "TeamColorsFixture.h"

namespace {

struct RuleCase {
  TColor colour;
  int setting;
  TColor recoloured;
};

}  // namespace

// The rule, cases worked by hand and by a 32-bit floating-point model of the engine: each sector
// of the hue circle and its bounds (60, 120, 180, 240 and 300 degrees), settings 0 and 255,
// saturated, grey and nearly grey colours, black, and colours where 64-bit arithmetic would give
// another byte.
TEST_F(TeamColorsTest, TheTeamRowsShowTheGamesRecolouringOfEachEntry) {
  const RuleCase cases[] = {
      {Rgb(128, 64, 32), 20, Rgb(128, 61, 32)},    {Rgb(40, 80, 160), 128, Rgb(40, 157, 160)},
      {Rgb(200, 100, 50), 170, Rgb(50, 50, 200)},  {Rgb(100, 100, 100), 77, Rgb(100, 100, 100)},
      {Rgb(0, 0, 0), 5, Rgb(0, 0, 0)},             {Rgb(200, 100, 50), 0, Rgb(200, 50, 50)},
      {Rgb(200, 100, 50), 255, Rgb(200, 50, 50)},  {Rgb(200, 100, 50), 42, Rgb(200, 196, 50)},
      {Rgb(200, 100, 50), 43, Rgb(196, 200, 50)},  {Rgb(200, 100, 50), 85, Rgb(50, 200, 50)},
      {Rgb(200, 100, 50), 127, Rgb(50, 200, 196)}, {Rgb(200, 100, 50), 212, Rgb(196, 50, 200)},
      {Rgb(200, 100, 50), 213, Rgb(200, 50, 196)}, {Rgb(255, 0, 0), 128, Rgb(0, 249, 255)},
      {Rgb(255, 255, 255), 128, Rgb(255, 255, 255)}, {Rgb(1, 1, 0), 85, Rgb(0, 1, 0)},
      {Rgb(101, 100, 100), 30, Rgb(101, 100, 100)}, {Rgb(0, 0, 255), 10, Rgb(255, 33, 0)},
      {Rgb(10, 200, 30), 200, Rgb(113, 10, 200)},  {Rgb(10, 200, 30), 0, Rgb(200, 10, 10)},
      {Rgb(250, 10, 5), 1, Rgb(250, 7, 4)},
  };
  StartWithColours();
  OpenTeamColors();
  for (const RuleCase& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.setting) + ", colour " + ColorHint(c.colour));
    EXPECT_EQ(TeamColour(c.colour, c.setting), c.recoloured);
    TeamColors()->TopStrip->Position = c.setting;
    TeamColors()->BottomStrip->Position = c.setting;
    Recolour({{10, c.colour}, {175, c.colour}, {200, c.colour}, {240, c.colour}});
    EXPECT_EQ(PreviewShows(175), c.recoloured) << "first team rows";
    EXPECT_EQ(PreviewShows(200), c.recoloured) << "second team rows";
    EXPECT_EQ(PreviewShows(10), c.colour) << "the main area as it is";
    EXPECT_EQ(PreviewShows(240), c.colour) << "the rows below as they are";
    EXPECT_EQ(Preview(175)->Hint, ColorHint(c.recoloured));
  }
}

// In the player's picture the top colour recolours the second team rows and the bottom colour
// the first, as the multiplayer menu shows the player.
TEST_F(TeamColorsTest, ThePlayerPictureSwitchSwapsTheRowsEachSettingRecolours) {
  StartWithColours();
  OpenTeamColors();
  TeamColors()->TopStrip->Position = 170;  // blue
  TeamColors()->BottomStrip->Position = 0;    // red
  ExpectPreviewOfThePalette(170, 0);
  EXPECT_EQ(PreviewShows(180), TeamColour(Sq(180)->Brush->Color, 170));
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->PlayerPictureText));
  EXPECT_TRUE(TeamColors()->PlayerPicture());
  fake.PaintAll();
  EXPECT_EQ(fake.PixelAt(*TeamColors(), TeamColors()->PlayerPictureBox->Left + 5, TeamColors()->PlayerPictureBox->Top + 5), LinkColor) << "the switch on";
  ExpectPreviewOfThePalette(170, 0, true);
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->PlayerPictureBox));
  EXPECT_FALSE(TeamColors()->PlayerPicture());
  ExpectPreviewOfThePalette(170, 0);
}

// Each of the changes a palette can take shows in the preview at once, in one repaint of the
// window; pointing at the main window's squares does no work in it.
TEST_F(TeamColorsTest, ThePreviewFollowsEveryChangeOfThePalette) {
  StartWithColours();
  const std::string file = WriteRiff("team.pal");
  OpenTeamColors();
  const int top = TeamColors()->GetTopColor();
  const int bottom = TeamColors()->GetBottomColor();
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"merge", [&] {
         Select({160, 161, 200});
         Import(file, [&] {
           RightClickImported(0, "Select All");
           ClickOk();
         });
       }},
      {"Cut", [&] {
         Select({161});
         main->Cut1Click(main);
       }},
      {"Paste", [&] {
         Select({170, 171});
         main->Paste1Click(main);
       }},
      {"Sort", [&] {
         Select({160, 165, 166, 200, 201});
         main->Sort1Click(main);
       }},
      {"Choose Color", [&] {
         Select({190});
         fake.QueueColorDialog(TColor{0x2040C0});
         main->ChooseColor1Click(main);
       }},
      {"undo", [&] { fake.TypeKey(*main, 'Z', ssCtrl); }},
      {"redo", [&] { fake.TypeKey(*main, 'Y', ssCtrl); }},
      {"undo from the Team Colors window", [&] { fake.TypeKey(*TeamColors(), 'Z', ssCtrl); }},
      {"redo from it", [&] { fake.TypeKey(*TeamColors(), 'Y', ssCtrl); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    fake.PaintAll();
    const std::vector<TColor> before = Brushes();
    c.change();
    EXPECT_NE(Brushes(), before) << "the palette changed";
    const FakeSystem::Window* window = fake.WindowOf(*TeamColors());
    EXPECT_FALSE(window->Dirty.IsEmpty()) << "a repaint is due";
    ExpectPreviewOfThePalette(top, bottom);
    EXPECT_TRUE(window->Dirty.IsEmpty()) << "one repaint did it";
  }
  // Hit tests over the main window's squares, a click and a hover, touch the preview not at all.
  fake.ClearInvalidations();
  fake.PassTime(250);
  Hover(170);
  ClickSquare(171);
  for (const auto& [window, rect] : fake.Invalidations()) EXPECT_NE(window, TeamColors()->Handle());
}

// A click or a drag along a strip sets its setting; the arrow keys move the focused strip's by
// 1 and Page Up and Page Down by 16, within 0 to 255; Tab moves the focus to the other strip.
TEST_F(TeamColorsTest, TheStripsFollowThePointerAndTheKeys) {
  StartWithColours();
  OpenTeamColors();
  TTeamStrip* top = TeamColors()->TopStrip;
  TTeamStrip* bottom = TeamColors()->BottomStrip;
  EXPECT_TRUE(top->Focused());
  fake.Click(*TeamColors(), OnStrip(top, 37));
  EXPECT_EQ(top->Position, 37);
  EXPECT_EQ(TeamColors()->TopNumber->Caption(), "37");
  fake.Press(*TeamColors(), OnStrip(bottom, 200));
  EXPECT_TRUE(bottom->Focused());
  fake.MovePointer(*TeamColors(), OnStrip(bottom, 210));
  EXPECT_EQ(bottom->Position, 210);
  fake.MovePointer(*TeamColors(), TPoint{OnStrip(bottom, 255).x + 30, OnStrip(bottom, 0).y + 50});  // past its end
  EXPECT_EQ(bottom->Position, 255);
  fake.MovePointer(*TeamColors(), TPoint{TeamColors()->Left + 2, OnStrip(bottom, 0).y});
  EXPECT_EQ(bottom->Position, 0);
  fake.Release(*TeamColors(), TPoint{TeamColors()->Left + 2, OnStrip(bottom, 0).y});
  fake.MovePointer(*TeamColors(), OnStrip(bottom, 100));
  EXPECT_EQ(bottom->Position, 0) << "no button held: no change";
  EXPECT_EQ(TeamColors()->BottomNumber->Caption(), "0");

  const struct {
    int key;
    int setting;
  } keys[] = {{VK_RIGHT, 1}, {VK_UP, 2}, {VK_PRIOR, 18}, {VK_LEFT, 17}, {VK_DOWN, 16}, {VK_NEXT, 0}, {VK_NEXT, 0}};
  for (const auto& k : keys) {
    fake.TypeKey(*TeamColors(), k.key);
    EXPECT_EQ(bottom->Position, k.setting) << "key " << k.key;
  }
  bottom->Position = 250;
  fake.TypeKey(*TeamColors(), VK_PRIOR);
  EXPECT_EQ(bottom->Position, 255);
  fake.TypeKey(*TeamColors(), VK_TAB);
  EXPECT_TRUE(top->Focused());
  fake.TypeKey(*TeamColors(), VK_LEFT);
  EXPECT_EQ(top->Position, 36);
  EXPECT_EQ(bottom->Position, 255);
  ExpectPreviewOfThePalette(36, 255);

  // The strip shows the hue of each setting, left to right, and marks its own.
  fake.PaintAll();
  for (int v : {0, 64, 128, 200}) {
    EXPECT_EQ(fake.PixelAt(*TeamColors(), top->Left + 1 + v, top->Top + 5), TeamColour(clRed, v)) << v;
  }
  EXPECT_EQ(fake.PixelAt(*TeamColors(), top->Left + 1 + 36, top->Top + 5), clWhite);
  EXPECT_EQ(fake.PixelAt(*TeamColors(), top->Left, top->Top + 5), LinkColor) << "the focused strip's frame";
  EXPECT_EQ(fake.PixelAt(*TeamColors(), bottom->Left, bottom->Top + 5), clGray);
}

namespace {

struct StoredCase {
  const char* Name;
  std::function<void(FakeSystem&)> Seed;
  int Top, Bottom;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.Name; }

class StoredSettingsTest : public TeamColorsTest, public ::testing::WithParamInterface<StoredCase> {};

void Seed(FakeSystem& f, const char* top, const char* bottom) {
  if (top) f.SeedString(HKEY_LOCAL_MACHINE, PaletteKey, "TopColor", top);
  if (bottom) f.SeedString(HKEY_LOCAL_MACHINE, PaletteKey, "BottomColor", bottom);
}

}  // namespace

// The settings are read at the start, each on its own, and anything but 0 to 255 in decimal
// gives the default; unchanged, they are not written at the close.
TEST_P(StoredSettingsTest, AreReadEachOnItsOwnWithTheDefaultForAnythingElse) {
  const StoredCase& c = GetParam();
  c.Seed(fake);
  const auto before = fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "TopColor");
  StartWithColours();
  EXPECT_EQ(main->GetTopColor(), c.Top);
  EXPECT_EQ(main->GetBottomColor(), c.Bottom);
  OpenTeamColors();
  EXPECT_EQ(TeamColors()->GetTopColor(), c.Top);
  EXPECT_EQ(TeamColors()->GetBottomColor(), c.Bottom);
  EXPECT_EQ(TeamColors()->TopNumber->Caption(), std::to_string(c.Top));
  fake.Click(*main, Centre(main->Label8));
  const auto after = fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "TopColor");
  EXPECT_EQ(after.has_value(), before.has_value()) << "not written when unchanged";
  if (after) {
    EXPECT_EQ(after->Text, before->Text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Registry, StoredSettingsTest,
    ::testing::Values(StoredCase{"NoneStored", [](FakeSystem&) {}, DefaultTopColor, DefaultBottomColor},
                      StoredCase{"BothStored", [](FakeSystem& f) { Seed(f, "200", "7"); }, 200, 7},
                      StoredCase{"OutOfRangeAndNotANumber", [](FakeSystem& f) { Seed(f, "256", "12a"); },
                                 DefaultTopColor, DefaultBottomColor},
                      StoredCase{"NegativeAndNotAString",
                                 [](FakeSystem& f) {
                                   Seed(f, "-1", nullptr);
                                   f.SeedInteger(HKEY_LOCAL_MACHINE, PaletteKey, "BottomColor", 9);
                                 },
                                 DefaultTopColor, DefaultBottomColor},
                      StoredCase{"EmptyAndTheBottomAloneGood", [](FakeSystem& f) { Seed(f, "", "255"); },
                                 DefaultTopColor, 255}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.Name); });

// Changed, both settings are written at the close, as decimal text, and read at the next start.
TEST_F(TeamColorsTest, ChangedSettingsAreWrittenAtTheClose) {
  Seed(fake, "12a", nullptr);
  StartWithColours();
  OpenTeamColors();
  fake.TypeKey(*TeamColors(), VK_RIGHT);
  fake.Click(*main, Centre(main->Label8));
  EXPECT_EQ(fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "TopColor")->Text, std::to_string(DefaultTopColor + 1));
  EXPECT_EQ(fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "BottomColor")->Text, std::to_string(DefaultBottomColor));
}

namespace {

class TeamLayoutTest : public TeamColorsTest, public ::testing::WithParamInterface<int> {};

}  // namespace

// The chrome of the other borderless windows, the layout of each DpiMode, and the window made
// at the first Ctrl+T, placed beside the main window, hidden by Ctrl+T again or its close mark
// and shown again where it was.
TEST_P(TeamLayoutTest, TheWindowHasTheChromeItsLayoutAndItsPlace) {
  const bool large = GetParam() == 2;
  StartWithColours(GetParam());
  EXPECT_EQ(TeamColors(), nullptr) << "made at its first show";
  EXPECT_EQ(app->Forms().size(), 5u);
  OpenTeamColors();
  EXPECT_EQ(TeamColors()->Caption(), "Team Colors");
  EXPECT_EQ(TeamColors()->Label1->Caption(), "Team Colors");
  EXPECT_EQ(fake.WindowOf(*TeamColors())->Params.Style & WS_CAPTION, 0u);
  EXPECT_EQ(fake.WindowOf(*TeamColors())->Params.Owner, main->Handle());
  EXPECT_EQ(TeamColors()->ClientWidth, 340);
  EXPECT_EQ(TeamColors()->ClientHeight, 409);
  EXPECT_EQ(TeamColors()->Image1->Picture().Bitmap, main->BackgroundPicture().Bitmap);
  EXPECT_EQ(TeamColors()->Label8->BoundsRect(), large ? Bounds(305, 12, 13, 29) : Bounds(307, 12, 13, 29));
  EXPECT_EQ(TeamColors()->Label1->BoundsRect(), large ? Bounds(36, 18, 251, 22) : Bounds(36, 18, 261, 19));
  EXPECT_EQ(TeamColors()->TopLabel->BoundsRect(), large ? Bounds(43, 44, 90, 17) : Bounds(43, 46, 80, 15));
  EXPECT_EQ(TeamColors()->TopNumber->BoundsRect(), large ? Bounds(255, 44, 44, 17) : Bounds(263, 46, 36, 15));
  EXPECT_EQ(TeamColors()->TopStrip->BoundsRect(), large ? Bounds(42, 62, 258, 12) : Bounds(42, 61, 258, 12));
  EXPECT_EQ(TeamColors()->BottomLabel->BoundsRect(), large ? Bounds(43, 74, 90, 17) : Bounds(43, 75, 80, 15));
  EXPECT_EQ(TeamColors()->BottomNumber->BoundsRect(), large ? Bounds(255, 74, 44, 17) : Bounds(263, 75, 36, 15));
  EXPECT_EQ(TeamColors()->BottomStrip->BoundsRect(), large ? Bounds(42, 92, 258, 12) : Bounds(42, 90, 258, 12));
  EXPECT_EQ(TeamColors()->PlayerPictureText->BoundsRect(), large ? Bounds(59, 386, 160, 17) : Bounds(59, 387, 150, 15));
  EXPECT_EQ(TeamColors()->PlayerPictureBox->BoundsRect(), Bounds(43, 389, 11, 11));
  EXPECT_EQ(TeamColors()->SkinBox->BoundsRect(), large ? Bounds(222, 389, 11, 11) : Bounds(216, 389, 11, 11));
  EXPECT_EQ(TeamColors()->SkinText->BoundsRect(), large ? Bounds(238, 386, 22, 17) : Bounds(232, 387, 26, 15));
  EXPECT_EQ(TeamColors()->SkinLink->BoundsRect(), large ? Bounds(262, 386, 38, 17) : Bounds(260, 387, 40, 15));
  EXPECT_EQ(TeamColors()->SkinLink->Caption(), "Skin...");
  for (int i : {0, 15, 160, 224, 255}) EXPECT_EQ(Preview(i)->BoundsRect(), Sq(i)->BoundsRect()) << i;
  EXPECT_EQ(TeamColors()->Shape256->BoundsRect(), main->Shape256->BoundsRect());
  EXPECT_EQ(TeamColors()->Shape260->BoundsRect(), main->Shape260->BoundsRect());
  // The screen of 1024 has no room beside the centred main window: against its right edge.
  EXPECT_EQ(TeamColors()->Left, 1024 - 340);
  EXPECT_EQ(TeamColors()->Top, main->Top);

  // Dragged, hidden with Ctrl+T in it and shown again: where it was.
  ASSERT_TRUE(fake.DragCaption(*TeamColors(), TPoint{TeamColors()->Left + 100, TeamColors()->Top + 10},
                               TPoint{TeamColors()->Left + 60, TeamColors()->Top + 30}));
  const TPoint place{TeamColors()->Left, TeamColors()->Top};
  ASSERT_TRUE(fake.TypeKey(*TeamColors(), 'T', ssCtrl));
  EXPECT_FALSE(TeamColors()->Visible);
  EXPECT_FALSE(TeamColors()->GetSquares()[0]) << "the preview goes with the window";
  OpenTeamColors();
  EXPECT_EQ((TPoint{TeamColors()->Left, TeamColors()->Top}), place);
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->Label8));
  EXPECT_FALSE(TeamColors()->Visible);
  ASSERT_TRUE(fake.TypeKey(*main, 'T', ssCtrl));
  ASSERT_TRUE(fake.TypeKey(*main, 'T', ssCtrl));
  EXPECT_FALSE(TeamColors()->Visible) << "Ctrl+T in the main window hides it too";
  EXPECT_EQ(app->Forms().size(), 6u) << "made once";
}

INSTANTIATE_TEST_SUITE_P(Layouts, TeamLayoutTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 2 ? "LargeFonts" : "Normal");
                         });
