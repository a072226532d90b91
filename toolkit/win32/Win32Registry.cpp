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

// Opens the key under one of the three known roots, or with create set makes it first if it is
// absent. Full access is asked for, and the system handle itself is returned as the key's id. Pass
// it to CloseRegistryKey when done.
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
  // Zero stands for no key, both for a refused open and, above, for an unknown root.
  return result == ERROR_SUCCESS ? reinterpret_cast<RegKeyId>(key) : 0;
}

// Asks only for read rights, so this can open a key that the full-access open above would be
// refused.
RegKeyId Win32System::OpenRegistryKeyReadOnly(TRegRoot root, const std::string& path) {
  const HKEY base = RootHandle(root);
  if (!base) return 0;
  HKEY key = nullptr;
  const LONG result = RegOpenKeyExA(base, path.c_str(), 0, KEY_READ, &key);
  return result == ERROR_SUCCESS ? reinterpret_cast<RegKeyId>(key) : 0;
}

void Win32System::CloseRegistryKey(RegKeyId key) {
  // A zero id is skipped, so the result of a failed open can be passed here as it is.
  if (key) ::RegCloseKey(reinterpret_cast<HKEY>(key));
}

namespace {

using QueryValueW = LONG(WINAPI*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using SetValueW = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD);

// On the NT family the registry keeps text as UTF-16 whichever function wrote it, so the
// wide-character functions read a value an earlier single-byte version wrote just as well.
QueryValueW WideQuery() {
  // The static is looked up once. It stays null on the 9x family or when the lookup fails, and
  // callers then take the single-byte functions.
  static const auto query = UnicodeSystem() ? SystemFunction<QueryValueW>("advapi32.dll", "RegQueryValueExW") : nullptr;
  return query;
}

SetValueW WideSet() {
  static const auto set = UnicodeSystem() ? SystemFunction<SetValueW>("advapi32.dll", "RegSetValueExW") : nullptr;
  return set;
}

// Asks for the value's type and size, then its data (with room for a missing terminator).
template <class Char, class Query, class Name>
RegStatus QueryText(Query query, HKEY key, const Name* name, std::vector<Char>& text) {
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer, the call only reports the type and the data's size in bytes.
  LONG result = query(key, name, nullptr, &type, nullptr, &size);
  if (result == ERROR_FILE_NOT_FOUND) return RegStatus::Missing;
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return RegStatus::WrongType;
  // The size is in bytes, so it is divided into characters plus one. Example: 10 bytes of wide
  // text give 5 + 1 = 6 elements, and the extra element keeps room for a terminator the stored
  // data may lack.
  std::vector<Char> data(size / sizeof(Char) + 1, Char(0));
  // The second call is told the whole buffer in bytes, 6 × 2 = 12 in the example.
  size = static_cast<DWORD>(data.size() * sizeof(Char));
  result = query(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  // Ends the text even if the stored data filled the buffer without a terminator.
  data.back() = Char(0);
  text = std::move(data);
  return RegStatus::Ok;
}

}  // namespace

RegStatus Win32System::RegReadString(RegKeyId key, const std::string& name, std::string& value) {
  if (const QueryValueW query = WideQuery()) {
    WideText text;
    const RegStatus status = QueryText<wchar_t>(query, reinterpret_cast<HKEY>(key), Wide(name).data(), text);
    // On any status but Ok, value is left as it was.
    if (status == RegStatus::Ok) value = Utf8(text.data());
    return status;
  }
  std::vector<char> text;
  const RegStatus status =
      QueryText<char>(RegQueryValueExA, reinterpret_cast<HKEY>(key), ToAnsi(name).c_str(), text);
  if (status == RegStatus::Ok) value = FromAnsi(text.data());
  return status;
}

RegStatus Win32System::RegReadInteger(RegKeyId key, const std::string& name, std::int32_t& value) {
  DWORD type = 0;
  DWORD data = 0;
  // The buffer holds exactly four bytes. A larger value reports ERROR_MORE_DATA, which cannot be a
  // DWORD and so counts as the wrong type.
  DWORD size = sizeof(data);
  const LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), name.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(&data), &size);
  if (result == ERROR_FILE_NOT_FOUND) return RegStatus::Missing;
  if (result == ERROR_MORE_DATA) return RegStatus::WrongType;
  if (result != ERROR_SUCCESS) return RegStatus::Failed;
  if (type != REG_DWORD) return RegStatus::WrongType;
  // The bits are kept as they are, so 0xFFFFFFFF reads as -1.
  value = static_cast<std::int32_t>(data);
  return RegStatus::Ok;
}

bool Win32System::RegWriteString(RegKeyId key, const std::string& name, const std::string& value) {
  if (const SetValueW set = WideSet()) {
    const WideText text = Wide(value);
    return set(reinterpret_cast<HKEY>(key), Wide(name).data(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
               static_cast<DWORD>(text.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  const std::string text = ToAnsi(value);
  // The length counts the terminating null, which REG_SZ data carries, so "abc" is stored as 4
  // bytes.
  return RegSetValueExA(reinterpret_cast<HKEY>(key), ToAnsi(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1)) ==
         ERROR_SUCCESS;
}

}  // namespace win32side
