# The framework's modules, compiled once into static libraries that the plug-in, the tests and
# the tools link.
#
#   orvex_juce       every module the system uses; no plug-in hosting
#   orvex_juce_host  the same with VST3 hosting, for the test host only (hosting and the VST3
#                    client wrapper must not share one binary)

set(ORVEX_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_dsp)

set(ORVEX_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_USE_LAME_AUDIO_FORMAT=0
    JUCE_USE_WINDOWS_MEDIA_FORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_DSP_USE_STATIC_FFTW=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

find_library(ORVEX_FFTW3F_STATIC NAMES libfftw3f.a REQUIRED)
find_path(ORVEX_FFTW3_INCLUDE NAMES fftw3.h REQUIRED)
if(WIN32)
    # Windows: the codecs are static libraries built for the target; URLs go through WinINet.
    include(${CMAKE_CURRENT_LIST_DIR}/OrvexWindowsDeps.cmake)
    set(ORVEX_JUCE_SYSTEM_LIBS orvex_windows_codecs)
else()
    find_package(CURL REQUIRED)
    find_package(PkgConfig REQUIRED)
    # Debian's framework is built against the system image codecs.
    pkg_check_modules(ORVEX_IMAGE_CODECS REQUIRED IMPORTED_TARGET libpng libjpeg)
    set(ORVEX_JUCE_SYSTEM_LIBS PkgConfig::ORVEX_IMAGE_CODECS CURL::libcurl)
endif()

function(orvex_add_juce_library name)
    add_library(${name} STATIC)
    target_link_libraries(${name}
        PRIVATE
            ${ORVEX_JUCE_MODULES}
        PUBLIC
            juce::juce_recommended_config_flags
            ${ORVEX_FFTW3F_STATIC}
            ${ORVEX_JUCE_SYSTEM_LIBS})
    target_compile_definitions(${name}
        PUBLIC
            ${ORVEX_JUCE_DEFINITIONS}
            ${ARGN}
        INTERFACE
            $<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>)
    target_include_directories(${name} PRIVATE ${ORVEX_FFTW3_INCLUDE})
    target_include_directories(${name} SYSTEM INTERFACE
        $<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>)
    set_target_properties(${name} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

orvex_add_juce_library(orvex_juce JUCE_PLUGINHOST_VST3=0)

if(ORVEX_BUILD_TESTS)
    orvex_add_juce_library(orvex_juce_host JUCE_PLUGINHOST_VST3=1)
endif()
