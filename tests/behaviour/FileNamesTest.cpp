// Folders and file names in any script. Inside the program a name is UTF-8 text from the
// moment the system hands it over (a dialog, a drop, the command line, the registry) to the
// moment it goes back (a file operation, the registry); on the NT family the system side
// speaks UTF-16 to Windows, on the 9x family the system's code page.
#include "ImportFixture.h"

namespace {

const char* const PaletteKey = "SOFTWARE\\Brindlewick\\Palette";

struct ScriptCase {
  const char* Name;
  int PlatformId;
  const char* ImportFolder;
  const char* SaveFolder;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.Name; }

class NamesTest : public ImportTest {
 protected:
  // Ends the program and starts it again on the same system, registry and files.
  void Restart() {
    main->Close();
    ASSERT_TRUE(app->Terminated);
    app.reset();
    app = std::make_unique<TApplication>();
    app->Title = "Tintmesh";
    Start();
  }
  std::string Stored(const char* name) const {
    const auto value = fake.ValueOf(HKEY_LOCAL_MACHINE, PaletteKey, name);
    return value ? value->Text : "(none)";
  }
};

class FileNamesTest : public NamesTest, public ::testing::WithParamInterface<ScriptCase> {};

}  // namespace

TEST_P(FileNamesTest, ImportSaveAndTheRememberedFoldersKeepTheNameWhole) {
  const ScriptCase& c = GetParam();
  fake.SetPlatformId(c.PlatformId);
  StartWithColours();
  const std::string here = dir.string() + "/";
  const std::string importFolder = here + c.ImportFolder;
  const std::string saveFolder = here + c.SaveFolder;

  Select({5});
  Import(WriteRiff(std::string(c.ImportFolder) + "\\red.pal"), [&] {
    EndImportLockOut();
    ClickImported(9);
    ClickOk();
  });
  ASSERT_EQ(Sq(5)->Brush->Color, FileColour(9)) << "the file was read";
  Colours expected{};
  for (int i = 0; i < 256; ++i) expected[i] = Sq(i)->Brush->Color;

  const std::string saved = saveFolder + "\\out.pal";
  fake.QueueFileDialog(saved);
  fake.QueueModal([](TForm&) {});  // the About box after the save
  main->SavePalette1Click(main);
  EXPECT_EQ(ReadFile(saved), RiffBytes(expected));
  EXPECT_EQ(Listing().size(), 2u) << "the palette read and the one saved; no temporary file is left";

  Restart();
  EXPECT_EQ(Stored("LastOpened"), importFolder);
  EXPECT_EQ(Stored("LastSaved"), saveFolder);
  fake.QueueFileDialog(std::nullopt);
  main->OpenPalette1Click(main);
  fake.QueueFileDialog(std::nullopt);
  main->SavePalette1Click(main);
  const std::vector<FileDialogRequest>& dialogs = fake.FileDialogs();
  ASSERT_EQ(dialogs.size(), 4u);
  EXPECT_EQ(dialogs[2].InitialDir, importFolder);
  EXPECT_EQ(dialogs[3].InitialDir, saveFolder);

  // The saved file dropped on the window is imported from where it lies, and the import
  // folder follows it.
  Select({6});
  fake.QueueModal([&](TForm& form) {
    ASSERT_EQ(&form, Form1);
    EndImportLockOut();
    ClickImported(5);
    ClickOk();
  });
  fake.DropFiles(*main, {saved});
  EXPECT_EQ(Sq(6)->Brush->Color, FileColour(9));
  fake.QueueFileDialog(std::nullopt);
  main->OpenPalette1Click(main);
  EXPECT_EQ(fake.FileDialogs().back().InitialDir, saveFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, FileNamesTest,
    ::testing::Values(ScriptCase{"NT family, Cyrillic and Chinese", 2, "Палитры", "調色板"},
                      ScriptCase{"NT family, Greek folders one in another", 2, "Παλέτες", "Παλέτες\\Χρώματα"},
                      // The 9x family's names arrive in the system's code page and become
                      // UTF-8 at the system side; in code page 932 the second byte of 表 and of
                      // ソ is a backslash, in UTF-8 no byte of either is.
                      ScriptCase{"9x family, code page 932 characters with a backslash byte", 1, "表", "表\\ソフト"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(ImportTest, AFileNamedOnTheCommandLineInAnyScriptIsImported) {
  const std::string file = WriteRiff("Παλέτες\\κόκκινο.pal");
  fake.SetCommandLine({file});
  StartWithColours();
  Select({2});
  bool shown = false;
  fake.QueueModal([&](TForm& form) {
    ASSERT_EQ(&form, Form1);
    shown = true;
    EndImportLockOut();
    ClickImported(4);
    ClickOk();
  });
  fake.DispatchPosted();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Sq(2)->Brush->Color, FileColour(4));
}

// A file named on the command line by a name relative to the folder the program was started
// in ("Tintmesh.exe red.pal") is taken from that folder, and that folder is remembered as the
// import dialog would remember it.
TEST_F(NamesTest, ARelativeNameOnTheCommandLineIsTakenFromTheStartingFolder) {
  fake.SeedString(HKEY_LOCAL_MACHINE, PaletteKey, "LastOpened", "C:\\Old");
  WriteRiff("skins\\red.pal");
  fake.SetCurrentFolder(dir.string() + "/skins");
  fake.SetCommandLine({"red.pal"});
  StartWithColours();
  bool shown = false;
  fake.QueueModal([&](TForm& form) {
    ASSERT_EQ(&form, Form1);
    shown = true;
    ClickCancel();
  });
  fake.DispatchPosted();
  ASSERT_TRUE(shown);
  Restart();
  EXPECT_EQ(Stored("LastOpened"), dir.string() + "/skins");
}

// A folder dropped on the window is no palette: it says so, and the import dialog keeps its
// folder, as it would when the folder could not be chosen in it.
TEST_F(NamesTest, ADroppedFolderLeavesTheRememberedFolderAlone) {
  fake.SeedString(HKEY_LOCAL_MACHINE, PaletteKey, "LastOpened", "C:\\Old");
  StartWithColours();
  const fs::path folder = dir / "palettes";
  fs::create_directory(folder);
  ShownBox box;
  QueueMessageBox(box);
  fake.DropFiles(*main, {folder.string()});
  EXPECT_EQ(box.Text, "Could not open palette file.");
  fake.QueueFileDialog(std::nullopt);
  main->OpenPalette1Click(main);
  EXPECT_EQ(fake.FileDialogs().back().InitialDir, "C:\\Old");
  Restart();
  EXPECT_EQ(Stored("LastOpened"), "C:\\Old");
}
