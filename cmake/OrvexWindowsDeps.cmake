# The system libraries of the framework's modules in the Windows build: libpng and libjpeg built
# as static libraries for the target (scripts/build-windows.sh), zlib from Debian's mingw package.
# The framework adds these only on Linux, so they are set here as usage requirements of
# orvex_windows_codecs, which orvex_juce links PUBLIC.

find_path(ORVEX_PNG_INCLUDE NAMES png.h REQUIRED)
find_path(ORVEX_JPEG_INCLUDE NAMES jpegint.h PATH_SUFFIXES jpeg REQUIRED)
find_library(ORVEX_PNG_STATIC NAMES libpng16.a REQUIRED)
find_library(ORVEX_JPEG_STATIC NAMES libjpeg.a REQUIRED)
find_library(ORVEX_ZLIB_STATIC NAMES libz.a REQUIRED)

add_library(orvex_windows_codecs INTERFACE)
# The wrapper folder comes before libjpeg's own: its jpeglib.h includes the real one.
target_include_directories(orvex_windows_codecs INTERFACE
    ${CMAKE_CURRENT_LIST_DIR}/mingw/include
    ${ORVEX_PNG_INCLUDE}
    ${ORVEX_JPEG_INCLUDE})
target_link_libraries(orvex_windows_codecs INTERFACE
    ${ORVEX_PNG_STATIC}
    ${ORVEX_JPEG_STATIC}
    ${ORVEX_ZLIB_STATIC})
