// The settings store: what the program remembers between runs in the registry under the
// maker's key, the folders last used (import, save and skin) and the team colours, and the
// maker's value it records at each start. Read at the main window's show, written at its close.
#pragma once

#include <string>

// The colours the game's settings "top colour" and "bottom colour" take when none is stored:
// blue and red, far apart on the strip.
constexpr int DefaultTopColor = 170;
constexpr int DefaultBottomColor = 0;
// A stored setting as the registry holds it: decimal text of 0 to 255; anything else gives
// the default.
int TeamSettingFromText(const std::string& text, int defaultValue);

class TSettingsStore {
 public:
  // Writes the maker's value, then reads the folders and the team colours, each on its own: a
  // value that cannot be read leaves what was there.
  void Load();
  // Stores the import and the save folder, in that order, of the last file confirmed in each
  // dialog (none for an empty name); the skin folder once a skin was chosen; the team colours
  // once they were changed.
  void Save(const std::string& lastOpenedFile, const std::string& lastSavedFile);

  // The folders the import and save dialogs open in.
  std::string LastOpenedDir;
  std::string LastSavedDir;

  // The folder the skin dialog opens in; a skin chosen there makes its folder the next one.
  const std::string& LastSkinDir() const { return lastSkinDir_; }
  void SkinChosen(const std::string& fileName);

  // The team colours the Team Colors window shows.
  int TopColor() const { return topColor_; }
  int BottomColor() const { return bottomColor_; }
  void SetTeamColors(int top, int bottom);

 private:
  std::string lastSkinDir_;
  bool skinChosen_ = false;
  int topColor_ = DefaultTopColor;
  int bottomColor_ = DefaultBottomColor;
  bool teamColorsChanged_ = false;
};
