#pragma once

#include <juce_core/juce_core.h>

namespace korlune
{
// True when the framework's JSON reader can take `text` safely: no array or object lies deeper
// than `maximumDepth` (the reader recurses once per level, so deep text overflows a thread's
// stack), no run of digits is longer than 18 (it accumulates integers in 64 bits without an
// overflow check) and no exponent longer than 9 digits (it accumulates those in 32 bits). Text
// inside strings, quoted with '"' or '\'' as the reader allows, does not count.
bool isSafeJsonText (const juce::String& text, int maximumDepth);
} // namespace korlune
