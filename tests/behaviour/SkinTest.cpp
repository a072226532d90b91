// The skin: the palette saved into a skin bitmap (the save type and the typed extension), and
// the Team Colors window's skin view, read from its painted pixels at each scale, through
// both row orders, following the palette, the settings and an undo, and kept when a file is
// refused; its dialog and the folder it remembers.
#include "TeamColorsFixture.h"

namespace {

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

// An uncompressed 8-bit bitmap of width x height whose pixel (x, y), from the top left, is
// index(x, y); its own colour table is grey, which the view must not use.
std::string SkinBytes(int width, int height, bool topDown, const std::function<int(int, int)>& index) {
  const int stride = (width + 3) / 4 * 4;
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe32(bytes, 2, std::uint32_t(54 + 1024 + stride * height));
  PutLe32(bytes, 10, 54 + 1024);
  PutLe32(bytes, 14, 40);
  PutLe32(bytes, 18, std::uint32_t(width));
  PutLe32(bytes, 22, std::uint32_t(topDown ? -height : height));
  bytes[26] = 1;
  bytes[28] = 8;
  for (int k = 0; k < 256; ++k) bytes += std::string{char(k), char(k), char(k), '\0'};
  for (int stored = 0; stored < height; ++stored) {
    const int y = topDown ? stored : height - 1 - stored;
    std::string row(std::size_t(stride), '\0');
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = char(index(x, y));
    bytes += row;
  }
  return bytes;
}

// Indices from the main area, both team-row areas and their edges, and the rows below them.
int Picture(int x, int y) {
  static const int indices[] = {5, 170, 200, 250, 160, 223, 0, 99, 191, 192, 224};
  return indices[(x + 3 * y) % 11];
}

class SkinTest : public TeamColorsTest {
 protected:
  void OpenSkin(const std::string& file) {
    fake.QueueFileDialog(file);
    ASSERT_TRUE(fake.TypeKey(*TeamColors(), 'O', ssCtrl));
  }
  TColor Shows(int x, int y) {
    fake.PaintAll();
    return fake.PixelAt(*TeamColors(), x, y);
  }
  // What the view must show for palette index i now.
  TColor ExpectedNow(int i) const {
    return Expected(i, TeamColors()->GetTopColor(), TeamColors()->GetBottomColor(), TeamColors()->PlayerPicture());
  }
  // The view's picture, row by row, as the window shows it.
  std::vector<TColor> ViewPixels() {
    fake.PaintAll();
    const TRect r = TeamColors()->SkinView->BoundsRect();
    std::vector<TColor> pixels;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) pixels.push_back(fake.PixelAt(*TeamColors(), x, y));
    }
    return pixels;
  }
};

struct ScaleCase {
  const char* Name;
  int Width, Height;
  bool TopDown;
  TRect Shown;      // where the picture lies in the window
  int Num, Den;     // screen pixel offset d shows skin pixel d * Den / Num
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.Name; }

class SkinScaleTest : public SkinTest, public ::testing::WithParamInterface<ScaleCase> {};

}  // namespace

// Every pixel of the view is the working palette's colour (team rows recoloured) of the skin
// pixel it shows: each skin pixel a square of whole screen pixels when the skin is enlarged,
// every other skin pixel when it is halved; the picture centred where the grid was, the grid
// and its frame hidden.
TEST_P(SkinScaleTest, ShowsEachPixelThroughTheWorkingPalette) {
  const ScaleCase& c = GetParam();
  StartWithColours();
  OpenTeamColors();
  TeamColors()->TopStrip->Position = 40;
  TeamColors()->BottomStrip->Position = 150;
  OpenSkin(Write("skin.bmp", SkinBytes(c.Width, c.Height, c.TopDown, Picture)));
  ASSERT_TRUE(TeamColors()->SkinShown());
  EXPECT_EQ(TeamColors()->SkinView->BoundsRect(), c.Shown);
  EXPECT_FALSE(Preview(0)->Visible);
  EXPECT_FALSE(TeamColors()->Shape256->Visible);
  fake.PaintAll();
  for (int y = c.Shown.Top; y < c.Shown.Bottom; ++y) {
    for (int x = c.Shown.Left; x < c.Shown.Right; ++x) {
      const int index = Picture((x - c.Shown.Left) * c.Den / c.Num, (y - c.Shown.Top) * c.Den / c.Num);
      ASSERT_EQ(fake.PixelAt(*TeamColors(), x, y), ExpectedNow(index)) << "at " << x << ", " << y;
    }
  }
  EXPECT_EQ(fake.PixelAt(*TeamColors(), TeamColors()->SkinBox->Left + 5, TeamColors()->SkinBox->Top + 5), LinkColor) << "the switch on";
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SkinScaleTest,
    ::testing::Values(ScaleCase{"4 x 2 bottom-up, 64 times", 4, 2, false, Bounds(43, 180, 256, 128), 64, 1},
                      ScaleCase{"4 x 2 top-down, 64 times", 4, 2, true, Bounds(43, 180, 256, 128), 64, 1},
                      ScaleCase{"3 x 5 top-down, 54 times", 3, 5, true, Bounds(90, 109, 162, 270), 54, 1},
                      ScaleCase{"512 x 8 bottom-up, halved", 512, 8, false, Bounds(43, 242, 256, 4), 1, 2}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return CaseName(info.param.Name); });

// The view follows the settings, the player picture switch and every change of the palette,
// an undo among them, each in one repaint; the switch shows the grid again and the skin back.
TEST_F(SkinTest, TheViewFollowsTheSettingsThePaletteAndAnUndo) {
  StartWithColours();
  OpenTeamColors();
  OpenSkin(Write("skin.bmp", SkinBytes(4, 2, false, Picture)));
  // Skin pixels (1, 0) and (2, 0) are indices 170 and 200, one in each team-row area; (0, 0)
  // is index 5.
  const TPoint team{43 + 64 + 30, 180 + 30};
  const TPoint other{43 + 128 + 30, 180 + 30};
  const TPoint plain{43 + 30, 180 + 30};
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"Top", [&] { TeamColors()->TopStrip->Position = 85; }},
      {"Bottom", [&] { TeamColors()->BottomStrip->Position = 20; }},
      {"player picture", [&] { fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->PlayerPictureText)); }},
      {"Choose Color", [&] {
         Select({170, 5});
         fake.QueueColorDialog(TColor{0x2040C0});
         main->ChooseColor1Click(main);
       }},
      {"undo from the Team Colors window", [&] { fake.TypeKey(*TeamColors(), 'Z', ssCtrl); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const std::vector<TColor> before = ViewPixels();
    c.change();
    const FakeSystem::Window* window = fake.WindowOf(*TeamColors());
    EXPECT_FALSE(window->Dirty.IsEmpty()) << "a repaint is due";
    EXPECT_EQ(Shows(team.x, team.y), ExpectedNow(170));
    EXPECT_EQ(Shows(other.x, other.y), ExpectedNow(200));
    EXPECT_EQ(Shows(plain.x, plain.y), ExpectedNow(5));
    EXPECT_TRUE(window->Dirty.IsEmpty()) << "one repaint did it";
    EXPECT_NE(ViewPixels(), before);
  }
  EXPECT_EQ(Sq(5)->Brush->Color, WorkingColour(5)) << "the undo restored the palette";

  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinText));
  EXPECT_FALSE(TeamColors()->SkinShown());
  EXPECT_FALSE(TeamColors()->SkinView->Visible);
  EXPECT_TRUE(Preview(170)->Visible);
  EXPECT_EQ(Shows(Preview(170)->Left + 7, Preview(170)->Top + 7), ExpectedNow(170));
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinBox));
  EXPECT_TRUE(TeamColors()->SkinShown());
  EXPECT_EQ(Shows(team.x, team.y), ExpectedNow(170));
  EXPECT_TRUE(fake.FileDialogs().size() == 1u) << "the switch opened no dialog once a skin was open";
}

// A file that is not an 8-bit bitmap gives the notice, centred over the window, and the view
// stays as it was; so does a cancelled dialog.
TEST_F(SkinTest, ARefusedFileKeepsThePreviousView) {
  StartWithColours();
  OpenTeamColors();
  OpenSkin(Write("skin.bmp", SkinBytes(4, 2, false, Picture)));
  const std::vector<TColor> before = ViewPixels();
  const TRect shown = TeamColors()->SkinView->BoundsRect();

  std::string truecolour = SkinBytes(4, 2, false, Picture);
  truecolour[28] = 24;
  const std::string cut = SkinBytes(4, 2, false, Picture).substr(0, 54 + 1024 + 5);
  for (const std::string& file : {Write("photo.bmp", truecolour), Write("cut.bmp", cut)}) {
    SCOPED_TRACE(file);
    ShownBox notice;
    QueueMessageBox(notice);
    OpenSkin(file);
    ASSERT_TRUE(notice.Shown);
    EXPECT_EQ(notice.Text, "Unsupported Palette.");
    EXPECT_EQ(notice.Left, TeamColors()->Left + (TeamColors()->Width - notice.Width) / 2);
    EXPECT_TRUE(TeamColors()->SkinShown());
    EXPECT_EQ(TeamColors()->SkinView->BoundsRect(), shown);
    EXPECT_EQ(ViewPixels(), before);
  }
  fake.QueueFileDialog(std::nullopt);
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinLink));
  EXPECT_EQ(ViewPixels(), before);
}

// "Skin..." and the switch (with no skin open) open the "Open Skin" dialog in the folder kept
// under "LastSkin"; the folder of the chosen file is written there at the close, the file
// itself nowhere: the next run starts with the grid.
TEST_F(SkinTest, TheDialogKeepsItsFolderButNotTheSkin) {
  fake.SeedString(HKEY_LOCAL_MACHINE, PaletteKey, "LastSkin", "D:\\skins");
  StartWithColours();
  OpenTeamColors();
  fake.QueueFileDialog(std::nullopt);
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinText));
  ASSERT_EQ(fake.FileDialogs().size(), 1u);
  const FileDialogRequest& request = fake.FileDialogs()[0];
  EXPECT_FALSE(request.Save);
  EXPECT_EQ(request.Title, "Open Skin");
  EXPECT_EQ(request.Filter, "Skin bitmap (*.bmp)|*.bmp");
  EXPECT_EQ(request.InitialDir, "D:\\skins");
  EXPECT_TRUE(request.FileMustExist);
  EXPECT_FALSE(TeamColors()->SkinShown());

  const std::string skin = Write("models\\skin.bmp", SkinBytes(4, 2, false, Picture));
  fake.QueueFileDialog(skin);
  fake.Click(*TeamColors(), CentreOf(*TeamColors(), *TeamColors()->SkinLink));
  EXPECT_TRUE(TeamColors()->SkinShown());
  fake.QueueFileDialog(std::nullopt);
  fake.TypeKey(*TeamColors(), 'O', ssCtrl);
  EXPECT_EQ(fake.FileDialogs().back().InitialDir, dir.string() + "/models");
  main->Close();
  const auto stored = fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "LastSkin");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Text, dir.string() + "/models");
  EXPECT_FALSE(fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, "LastOpened").has_value());
}

// The save dialog's last type, "Skin bitmap (*.bmp)", or a name typed with .bmp writes the
// palette into the skin's colour table; a new name gets a swatch of the indices; a bitmap that
// is not a skin is refused and left as it was, the selection kept.
TEST_F(SkinTest, TheSaveWritesThePaletteIntoTheSkin) {
  StartWithColours();
  Select({3});
  auto save = [&](const std::string& name, int typeIndex) {
    fake.QueueFileDialog(name, typeIndex);
    fake.QueueModal([this](TForm&) { fake.PressButton(*AboutBox->OKButton); });
    main->SavePalette1Click(main);
  };
  const std::string original = SkinBytes(4, 2, false, Picture);
  const std::string skin = Write("skin.bmp", original);
  save(skin, 5);
  std::string written = ReadFile(skin);
  ASSERT_EQ(written.size(), original.size());
  EXPECT_EQ(written.substr(0, 54), original.substr(0, 54));
  EXPECT_EQ(written.substr(54 + 1024), original.substr(54 + 1024)) << "every pixel byte as it was";
  for (int i = 0; i < 256; ++i) {
    const TColor c = WorkingColour(i);
    ASSERT_EQ(written.substr(54 + 4 * i, 4), (std::string{char(GetBValue(c)), char(GetGValue(c)), char(GetRValue(c)), '\0'}))
        << i;
  }
  EXPECT_EQ(Sq(3)->Pen->Color, clBlack) << "saved: the selection is cleared";

  const std::string swatch = (dir / "new.BMP").string();
  save(swatch, 1);
  written = ReadFile(swatch);
  ASSERT_EQ(written.size(), 54u + 1024 + 256) << "the typed extension chose the skin";
  EXPECT_EQ(written[54 + 1024 + 15 * 16], char(0)) << "index 0 at the top left, stored last";

  Select({4});
  std::string truecolour = original;
  truecolour[28] = 24;
  const std::string photo = Write("photo.bmp", truecolour);
  ShownBox notice;
  QueueMessageBox(notice);
  fake.QueueFileDialog(photo, 5);
  main->SavePalette1Click(main);
  EXPECT_EQ(notice.Text, "Could not save palette file.");
  EXPECT_EQ(ReadFile(photo), truecolour);
  EXPECT_EQ(Sq(4)->Pen->Color, clFuchsia) << "not saved: the selection stays";
  EXPECT_EQ(Listing(), (std::set<std::string>{"skin.bmp", "new.BMP", "photo.bmp"}));
}
