# Warnings for the project's own code only; the framework's sources and headers are compiled
# without them (its headers come in as system headers).
add_library(orvex_warnings INTERFACE)
target_compile_options(orvex_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Wunused
    -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wdouble-promotion
    -Wimplicit-fallthrough)
