# Palette file formats: standard library only, built for the host and for Windows alike.
file(GLOB PALETTEFILES_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(palettefiles STATIC ${PALETTEFILES_SOURCES})
target_include_directories(palettefiles PUBLIC ${CMAKE_SOURCE_DIR})
