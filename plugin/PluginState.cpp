#include "plugin/OrvexProcessor.h"

#include "platform/SafeXml.h"

#include <cstring>

namespace
{
constexpr const char* stateTag = "BexilOrvex";

// The framework's binary XML wrapper: a magic number, the text length, then the text.
constexpr juce::uint32 xmlWrapperMagic = 0x21324356;

// The framework's XML parser assumes well-formed, shallow text: only a wrapper whose text passes
// the system's XML check reaches it. Returns false for anything else.
bool holdsParsableText (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != xmlWrapperMagic)
        return false;

    const auto declared = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));

    if (declared <= 0)
        return false;

    // The wrapper's reader stops at the first NUL byte, so only the text before it counts.
    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = static_cast<std::size_t> (juce::jmin (sizeInBytes - 8, declared));
    const auto* nul = static_cast<const char*> (std::memchr (text, 0, available));
    const auto length = nul != nullptr ? static_cast<std::size_t> (nul - text) : available;

    return korlune::isSafeXmlText (text, length);
}
} // namespace

void OrvexProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateTag);
    state.setAttribute ("mode", preferences->mode.load());
    state.setAttribute ("style", preferences->style.load());
    state.setAttribute ("smoothing", preferences->smoothing.load());
    state.setAttribute ("expanded", preferences->expanded ? 1 : 0);
    state.setAttribute ("fps", preferences->fps.load());
    state.setAttribute ("pinned", preferences->pinned ? 1 : 0);
    state.setAttribute ("colourMap", preferences->colourMap.load());
    state.setAttribute ("waveformWindow", preferences->waveformWindow.load());
    copyXmlToBinary (state, destData);
}

void OrvexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! holdsParsableText (data, sizeInBytes))
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);

    // Tags are case-sensitive: the framework's hasTagName is not.
    if (state == nullptr || state->getTagName() != stateTag)
        return;

    auto& prefs = *preferences;
    prefs.mode = juce::jlimit (0, 3, state->getIntAttribute ("mode", 0));
    prefs.style = juce::jlimit (0, 2, state->getIntAttribute ("style", 2));
    prefs.smoothing = juce::jlimit (0, 2, state->getIntAttribute ("smoothing", 1));
    prefs.expanded = state->getBoolAttribute ("expanded", false);
    prefs.fps = 60;
    prefs.displayedSmoothing = prefs.smoothing.load();
    prefs.pinned = state->getBoolAttribute ("pinned", true);
    prefs.colourMap = juce::jlimit (0, 6, state->getIntAttribute ("colourMap", 0));
    prefs.waveformWindow = juce::jlimit (0, 3, state->getIntAttribute ("waveformWindow", 2));
}
