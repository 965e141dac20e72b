#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <utility>

namespace orvex
{
inline constexpr const char* uiPrefsName = "KorluneOrvexUI";

// Options of the per-user UI preference file `name` (suffix "settings").
juce::PropertiesFile::Options makeUiPrefsOptions (const juce::String& name);

// Where the UI preference file `name` lives.
juce::File uiPrefsFile (const juce::String& name);

// (colourMap 0..6, waveformWindow 0..3) from "KorluneOrvexUI"; defaults (0, 2).
std::pair<int, int> readColourPrefs();

// The theme index 0..3 of the file `name`; default 1.
int readThemePref (const juce::String& name);

void writeThemePref (const juce::String& name, int index);
void writeColourPrefs (int colourMap, int waveformWindow);
} // namespace orvex
