# Palette file formats: standard library only, but for zlib, which inflates PNG images' pixels;
# built for the host and for Windows alike.
file(GLOB PALETTEFILES_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(palettefiles STATIC ${PALETTEFILES_SOURCES})
target_include_directories(palettefiles PUBLIC ${CMAKE_SOURCE_DIR})
# zlib's static library, so that the program stays one file importing only the system's.
find_path(ZLIB_HEADER_DIR zlib.h REQUIRED)
find_library(ZLIB_STATIC_LIBRARY NAMES libz.a REQUIRED)
target_include_directories(palettefiles PRIVATE ${ZLIB_HEADER_DIR})
target_link_libraries(palettefiles PUBLIC ${ZLIB_STATIC_LIBRARY})
