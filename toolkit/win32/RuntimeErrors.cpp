// The C++ library's own throws (a string or vector grown past its limit, memory run out, a
// position out of range), as the program throws them: each as an exception whose what() is the
// library's text. The library's versions throw std::logic_error and its kin, whose messages
// are strings of the library's other ABI; with them those strings, their functions and their
// unwinding tables come into the program, some 50 KiB of the 512 the release may take. Linked
// into the exe itself, so that these stand in for the library's; every one the program and the
// library's parts in it reach must be here, or the linker brings the library's whole set and
// stops at the duplicates.
#include <cstdarg>
#include <exception>
#include <new>
#include <typeinfo>

namespace {

class RuntimeLibraryError : public std::exception {
 public:
  explicit RuntimeLibraryError(const char* what) : what_(what ? what : "runtime library error") {}
  const char* what() const noexcept override { return what_; }

 private:
  const char* what_;
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_bad_exception() { throw bad_exception(); }
void __throw_logic_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_domain_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_invalid_argument(const char* what) { throw RuntimeLibraryError(what); }
void __throw_length_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_out_of_range(const char* what) { throw RuntimeLibraryError(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw RuntimeLibraryError(format); }
void __throw_runtime_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_range_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_overflow_error(const char* what) { throw RuntimeLibraryError(what); }
void __throw_underflow_error(const char* what) { throw RuntimeLibraryError(what); }

}  // namespace std
