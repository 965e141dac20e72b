#include "plugin/UiPrefs.h"

#include "platform/UserFolders.h"
#include "platform/SafeXml.h"

namespace orvex
{
namespace
{
constexpr juce::int64 maxPrefsFileBytes = 1 << 20;

// The framework's parser assumes well-formed, shallow text, so an existing file that is not
// (or cannot be read) is treated as empty instead of being handed to it.
bool isMalformedFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;

    if (file.getSize() > maxPrefsFileBytes)
        return true;

    juce::MemoryBlock bytes;
    return ! file.loadFileAsData (bytes)
        || ! korlune::isSafeXmlFile (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// One open UI preference file. The framework's own default path on Linux ignores the
// application-data folder, so the file is always opened at the path the system names.
// A malformed file reads as empty; a write then builds a fresh file beside it and moves it
// into place only once it is complete, so a failed write leaves the old file as it was.
class UiPrefsFile
{
public:
    explicit UiPrefsFile (const juce::String& name)
        : target (uiPrefsFile (name)),
          replacing (isMalformedFile (target))
    {
        auto source = target;

        if (replacing)
        {
            source = target.getSiblingFile (target.getFileName() + ".new");
            source.deleteFile();
        }

        props = std::make_unique<juce::PropertiesFile> (source, makeUiPrefsOptions (name));
    }

    juce::PropertiesFile* operator->() const { return props.get(); }

    void save()
    {
        // A failed save is not reported: the next write tries again.
        if (props->saveIfNeeded() && replacing)
            props->getFile().moveFileTo (target);
    }

private:
    juce::File target;
    bool replacing;
    std::unique_ptr<juce::PropertiesFile> props;
};
} // namespace

juce::PropertiesFile::Options makeUiPrefsOptions (const juce::String& name)
{
    juce::PropertiesFile::Options options;
    options.applicationName = name;
    options.filenameSuffix = "settings";
    options.folderName = korlune::platform::uiPrefsFolderName;
    options.osxLibrarySubFolder = "Application Support";

    const auto overridden = juce::SystemStats::getEnvironmentVariable (korlune::platform::uiPrefsFolderVariable, {});

    if (korlune::platform::isAbsolutePrefsPath (overridden))
        options.folderName = overridden;

    return options;
}

juce::File uiPrefsFile (const juce::String& name)
{
    return korlune::platform::uiPrefsFolder().getChildFile (name + ".settings");
}

std::pair<int, int> readColourPrefs()
{
    const UiPrefsFile file (uiPrefsName);
    const auto colourMap = file->getIntValue ("colourMap", 0);
    const auto waveformWindow = file->getIntValue ("waveformWindow", 2);
    return { juce::jlimit (0, 6, colourMap), juce::jlimit (0, 3, waveformWindow) };
}

int readThemePref (const juce::String& name)
{
    return juce::jlimit (0, 3, UiPrefsFile (name)->getIntValue ("theme", 1));
}

void writeThemePref (const juce::String& name, int index)
{
    UiPrefsFile file (name);
    file->setValue ("theme", index);
    file.save();
}

void writeColourPrefs (int colourMap, int waveformWindow)
{
    UiPrefsFile file (uiPrefsName);
    file->setValue ("colourMap", colourMap);
    file->setValue ("waveformWindow", waveformWindow);
    file.save();
}
} // namespace orvex
