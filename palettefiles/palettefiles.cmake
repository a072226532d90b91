# Palette file formats: standard library only, built for the host and for Windows alike. The
# Import Palette window, the file commands and the system files in the same folder belong to the program.
file(GLOB PALETTEFILES_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER PALETTEFILES_SOURCES EXCLUDE REGEX "/(OpenPal|FileCommands|SystemFiles)\\.cpp$")
add_library(palettefiles STATIC ${PALETTEFILES_SOURCES})
target_include_directories(palettefiles PUBLIC ${CMAKE_SOURCE_DIR})
