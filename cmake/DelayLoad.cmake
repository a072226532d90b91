# Delay-load import libraries, made with the toolchain's dlltool: a DLL linked through one
# is not loaded with the program but when one of its functions is first called (by the
# helper in the C runtime's libdelayimp, with LoadLibraryA and GetProcAddress, which every
# 32-bit Windows has). A function is given by its name, with "@N" after it when its arguments
# take N bytes on the 32-bit stack other than 4 (one pointer-sized argument).
string(REGEX REPLACE "(g\\+\\+|gcc)$" "dlltool" TINTMESH_DLLTOOL "${CMAKE_CXX_COMPILER}")
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TINTMESH_DLLTOOL_FLAGS --kill-at)
  set(TINTMESH_STDCALL_SUFFIX "@4")
else()
  set(TINTMESH_DLLTOOL_FLAGS)
  set(TINTMESH_STDCALL_SUFFIX "")
endif()

# tintmesh_delay_load_library(dll function...): an imported library target <dll>_delay.
function(tintmesh_delay_load_library dll)
  set(def "${CMAKE_BINARY_DIR}/delayload/${dll}.def")
  set(lib "${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a")
  set(text "LIBRARY ${dll}.dll\nEXPORTS\n")
  set(keep)
  foreach(entry IN LISTS ARGN)
    string(REGEX REPLACE "@[0-9]+$" "" function "${entry}")
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND entry MATCHES "@[0-9]+$")
      string(REGEX MATCH "@[0-9]+$" suffix "${entry}")
    else()
      set(suffix "${TINTMESH_STDCALL_SUFFIX}")
    endif()
    string(APPEND text "  ${function}${suffix}\n")
    # The i686 linker drops a function's stub when the program only reaches it through the
    # address slot (as every call to a function declared imported does), and leaves 0 in the
    # slot: the first call would jump there. Naming the stub's symbol keeps it.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      list(APPEND keep "-Wl,--undefined=_${function}${suffix}")
    endif()
  endforeach()
  file(WRITE "${def}" "${text}")
  add_custom_command(OUTPUT "${lib}"
    COMMAND "${TINTMESH_DLLTOOL}" ${TINTMESH_DLLTOOL_FLAGS} -d "${def}" -y "${lib}"
    DEPENDS "${def}" VERBATIM)
  add_custom_target(${dll}_delay_lib DEPENDS "${lib}")
  add_library(${dll}_delay STATIC IMPORTED GLOBAL)
  set_target_properties(${dll}_delay PROPERTIES IMPORTED_LOCATION "${lib}" INTERFACE_LINK_OPTIONS "${keep}")
  add_dependencies(${dll}_delay ${dll}_delay_lib)
endfunction()
