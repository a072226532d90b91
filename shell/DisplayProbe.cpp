// The look at the display at the main window's first show: the family of Windows, the font
// DPI that chooses the layout, and the colour depth that may earn a warning.
#include "shell/DisplayProbe.h"

#include "shell/Unit2.h"
#include "toolkit/Registry.h"

namespace {

constexpr const char* DisplaySettings9x = "Config\\0001\\Display\\Settings";

}  // namespace

void TDisplayProbe::DetectPlatform() {
  switch (Sys().PlatformId()) {
    case VER_PLATFORM_WIN32_WINDOWS: Platform = "WIN"; break;
    case VER_PLATFORM_WIN32_NT: Platform = "NT"; break;
    default: break;
  }
}

void TDisplayProbe::ProbeFontDpi() {
  TRegistry registry;
  registry.RootKey = HKEY_LOCAL_MACHINE;
  try {
    if (Platform == "WIN") {
      registry.OpenKey(DisplaySettings9x, false);
      dpiText_ = registry.ReadString("DPILogicalX");
    } else if (Platform == "NT") {
      registry.OpenKey("SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts", false);
      dpiNumber_ = registry.ReadInteger("LogPixels");
    }
  } catch (const ERegistryException&) {
  }
}

int TDisplayProbe::ChooseDpiMode() {
  DpiMode = dpiText_ == "120" || dpiNumber_ == 120 ? 2 : 1;
  return DpiMode;
}

void TDisplayProbe::ProbeColorDepth() {
  std::string depthText;
  std::int32_t depthNumber = 0;
  {
    TRegistry a;
    TRegistry b;
    a.RootKey = HKEY_LOCAL_MACHINE;
    b.RootKey = HKEY_LOCAL_MACHINE;
    if (Platform == "WIN") {
      a.OpenKey(DisplaySettings9x, false);
      try {
        depthText = a.ReadString("BitsPerPixel");
      } catch (const ERegistryException&) {
      }
    } else if (Platform == "NT") {
      a.OpenKey("HARDWARE\\DEVICEMAP\\VIDEO", false);
      std::string device;
      // A device value of another type reads as no device, so the show goes on.
      try {
        device = a.ReadString("\\Device\\Video0");
      } catch (const ERegistryException&) {
      }
      const std::size_t found = device.find("Services\\");
      const std::size_t p = found == std::string::npos ? 0 : found + 1;  // counted from 1, 0 when absent
      const std::string tail = p + 9 - 1 < device.size() ? device.substr(p + 9 - 1) : std::string();
      b.OpenKey("SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet\\Services\\" + tail,
                false);
      try {
        depthNumber = b.ReadInteger("DefaultSettings.BitsPerPel");
      } catch (const ERegistryException&) {
      }
    }
  }
  if (depthText == "8" || depthNumber == 8) {
    if (DpiMode == 2) {
      ShowMessageBox("Increase Desktop Color Mode above\n 256 colors or this will look really ugly.", 287, 242, 32, 9,
                     nullptr);
    } else {
      ShowMessageBox("Increase Desktop Color Mode above\n 256 colors or this will look really ugly.", 245, 205, 32, 9,
                     nullptr);
    }
  }
}
