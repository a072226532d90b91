// The real side of the system seam: the registry.
#include "toolkit/Types.h"

// The toolkit's numbers of the registry roots, before the system headers name them.
constexpr TRegRoot Toolkit_HKEY_CLASSES_ROOT = HKEY_CLASSES_ROOT;
constexpr TRegRoot Toolkit_HKEY_CURRENT_USER = HKEY_CURRENT_USER;
constexpr TRegRoot Toolkit_HKEY_LOCAL_MACHINE = HKEY_LOCAL_MACHINE;

#include "toolkit/win32/Win32System.h"

namespace win32side {

// The system's handle of one of the toolkit's registry roots; null for any other number.
static HKEY RootHandle(TRegRoot root) {
  switch (root) {
    case Toolkit_HKEY_CLASSES_ROOT: return HKEY_CLASSES_ROOT;
    case Toolkit_HKEY_CURRENT_USER: return HKEY_CURRENT_USER;
    case Toolkit_HKEY_LOCAL_MACHINE: return HKEY_LOCAL_MACHINE;
    default: return nullptr;
  }
}

RegKeyId Win32System::OpenRegistryKey(TRegRoot root, const std::string& path, bool create) {
  const HKEY base = RootHandle(root);
  if (!base) return 0;
  HKEY key = nullptr;
  LONG result;
  if (create) {
    result = RegCreateKeyExA(base, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  } else {
    result = RegOpenKeyExA(base, path.c_str(), 0, KEY_ALL_ACCESS, &key);
  }
  return result == ERROR_SUCCESS ? reinterpret_cast<RegKeyId>(key) : 0;
}

RegKeyId Win32System::OpenRegistryKeyReadOnly(TRegRoot root, const std::string& path) {
  const HKEY base = RootHandle(root);
  if (!base) return 0;
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, &key);
  return result == ERROR_SUCCESS ? reinterpret_cast<RegKeyId>(key) : 0;
}

void Win32System::CloseRegistryKey(RegKeyId key) {
  if (key) ::RegCloseKey(reinterpret_cast<HKEY>(key));
}

RegStatus Win32System::RegReadString(RegKeyId key, const std::string& name, std::string& value) {
  DWORD type = 0;
  DWORD size = 0;
  LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), name.c_str(), nullptr, &type, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND) return RegStatus::Missing;
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return RegStatus::WrongType;
  std::vector<char> data(size + 1, '\0');
  result = RegQueryValueExA(reinterpret_cast<HKEY>(key), name.c_str(), nullptr, &type,
                            reinterpret_cast<BYTE*>(data.data()), &size);
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  value.assign(data.data());
  return RegStatus::Ok;
}

RegStatus Win32System::RegReadInteger(RegKeyId key, const std::string& name, std::int32_t& value) {
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof(data);
  const LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), name.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(&data), &size);
  if (result == ERROR_FILE_NOT_FOUND) return RegStatus::Missing;
  if (result == ERROR_MORE_DATA) return RegStatus::WrongType;
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  if (type != REG_DWORD) return RegStatus::WrongType;
  value = static_cast<std::int32_t>(data);
  return RegStatus::Ok;
}

bool Win32System::RegWriteString(RegKeyId key, const std::string& name, const std::string& value) {
  return RegSetValueExA(reinterpret_cast<HKEY>(key), name.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1)) ==
         ERROR_SUCCESS;
}

}  // namespace win32side
