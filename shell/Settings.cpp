/*
 * Remembers folders and team colours between runs in the registry under the maker's key. Load
 * fills the fields at start; the setters only mark what changed; Save writes only the marked
 * values and the folders of the given files. A registry error on any one value is swallowed.
 */
#include "shell/Settings.h"

#include "palettefiles/FilePaths.h"
#include "shell/Maker.h"
#include "toolkit/Registry.h"

namespace {

constexpr const char* MakerKey = "SOFTWARE\\Brindlewick";
constexpr const char* PaletteKey = "SOFTWARE\\Brindlewick\\Palette";

}  // namespace

// Examples: "042" gives 42; "256", "-1", "1000" and "" give the default. At most three digits
// means the value cannot overflow.
int TeamSettingFromText(const std::string& text, int defaultValue) {
  if (text.empty() || text.size() > 3) return defaultValue;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return defaultValue;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : defaultValue;
}

void TSettingsStore::Load() {
  TRegistry registry;
  registry.RootKey = HKEY_LOCAL_MACHINE;
  registry.OpenKey(MakerKey, true);
  try {
    registry.WriteString(MakerSlogan, MakerWebAddress);
  } catch (const ERegistryException&) {
  }
  // Opened relative to the maker's key already open, which gives the same key as PaletteKey.
  registry.OpenKey("Palette", true);
  try {
    LastOpenedDir = registry.ReadString("LastOpened");
    LastSavedDir = registry.ReadString("LastSaved");
  } catch (const ERegistryException&) {
  }
  // The team colours, each read on its own.
  auto readSetting = [&registry](const char* name, int& setting) {
    try {
      setting = TeamSettingFromText(registry.ReadString(name), setting);
    } catch (const ERegistryException&) {
    }
  };
  // A missing or bad value keeps the current field, which is the default at first load.
  readSetting("TopColor", topColor_);
  readSetting("BottomColor", bottomColor_);
  try {
    lastSkinDir_ = registry.ReadString("LastSkin");
  } catch (const ERegistryException&) {
  }
}

void TSettingsStore::Save(const std::string& lastOpenedFile, const std::string& lastSavedFile) {
  // Each value opens its own registry key by full path, and a failed write is dropped.
  auto store = [](const std::string& name, const std::string& value) {
    TRegistry registry;
    registry.RootKey = HKEY_LOCAL_MACHINE;
    registry.OpenKey(PaletteKey, true);
    try {
      registry.WriteString(name, value);
    } catch (const ERegistryException&) {
    }
  };
  if (!lastOpenedFile.empty()) {
    LastOpenedDir = FolderOf(lastOpenedFile);
    store("LastOpened", LastOpenedDir);
  }
  if (!lastSavedFile.empty()) {
    LastSavedDir = FolderOf(lastSavedFile);
    store("LastSaved", LastSavedDir);
  }
  // These values are written only if they were set during this run, so stored values are otherwise
  // left as they were.
  if (skinChosen_) store("LastSkin", lastSkinDir_);
  if (teamColorsChanged_) {
    store("TopColor", IntToStr(topColor_));
    store("BottomColor", IntToStr(bottomColor_));
  }
}

void TSettingsStore::SkinChosen(const std::string& fileName) {
  lastSkinDir_ = FolderOf(fileName);
  skinChosen_ = true;
}

void TSettingsStore::SetTeamColors(int top, int bottom) {
  // Setting the same pair does not mark the colours as changed, so Save will not rewrite them.
  if (top == topColor_ && bottom == bottomColor_) return;
  topColor_ = top;
  bottomColor_ = bottom;
  teamColorsChanged_ = true;
}
