// Access to the system registry, one key at a time.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "toolkit/SystemPort.h"
#include "toolkit/Types.h"

// Holds its message itself: std::runtime_error would bring the old string of the library's
// other ABI into the Windows program, some 30 KiB.
class ERegistryException : public std::exception {
 public:
  explicit ERegistryException(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class TRegistry {
 public:
  TRegistry() = default;
  ~TRegistry() { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  TRegRoot RootKey = HKEY_CURRENT_USER;
  const std::string& CurrentPath() const { return currentPath_; }

  // A path without a leading backslash is taken below the open key, if any, else below the root.
  bool OpenKey(const std::string& key, bool canCreate);
  // Opens an existing key for reading only; values cannot be written through it.
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  // A missing value, or no open key, reads as empty text; a value of another type throws.
  std::string ReadString(const std::string& name);
  // Throws when the value is missing, of another type, or no key is open.
  std::int32_t ReadInteger(const std::string& name);
  // Throws when no key is open or the value cannot be written.
  void WriteString(const std::string& name, const std::string& value);

 private:
  std::string PathOf(const std::string& key) const;
  bool Opened(RegKeyId opened, const std::string& path);
  RegKeyId key_ = 0;
  std::string currentPath_;
};
