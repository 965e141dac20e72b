/*
 * Turns the text of a release document into a Checker::State and decides which download addresses
 * are allowed. parseReleaseInfo limits size and nesting before it parses, then checks the fields,
 * both versions and the address; the result stays failed until all of them pass. The overloads
 * without a site root take the compiled-in one.
 */
#include "updates/ReleaseRules.h"

#include "platform/SafeJson.h"
#include "updates/Site.h"

namespace korluneupdates
{
namespace
{
constexpr const char* feedPath = "downloads/bexil-orvex-release.json";
constexpr const char* downloadFolder = "downloads/";
constexpr const char* downloadNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.";
constexpr int maximumUrlLength = 512;

// The release document is flat; anything nested deeper than this is not one, and the
// framework's parser recurses once per level.
constexpr int maximumJsonDepth = 64;
} // namespace

juce::String releasePlatform()
{
#if JUCE_WINDOWS && JUCE_64BIT
    return "windows-x64";
#elif JUCE_LINUX && JUCE_64BIT
    return "linux-x64";
#else
# error "no release platform for this target"
#endif
}

juce::String feedAddressFor (const juce::String& siteRoot)
{
    // The path is appended as it stands, so a root that is not empty must end in a slash.
    return siteRoot.isEmpty() ? juce::String() : siteRoot + feedPath;
}

juce::String downloadPrefixFor (const juce::String& siteRoot)
{
    return siteRoot.isEmpty() ? juce::String() : siteRoot + downloadFolder;
}

Checker::State parseReleaseInfo (const juce::String& body, const juce::String& currentVersion)
{
    return parseReleaseInfo (body, currentVersion, site::root());
}

Checker::State parseReleaseInfo (const juce::String& body, const juce::String& currentVersion,
                                 const juce::String& siteRoot)
{
    Checker::State result;
    result.status = Checker::failed;

    if (body.getNumBytesAsUTF8() > static_cast<size_t> (Checker::maximumAnswerBytes))
        return result;

    if (! korlune::isSafeJsonText (body, maximumJsonDepth))
        return result;

    const auto document = juce::JSON::parse (body);

    if (document.getDynamicObject() == nullptr)
        return result;

    const auto ready = document.getProperty ("ready", {});
    const auto version = document.getProperty ("version", {});
    const auto url = document.getProperty ("url", {});

    // Types are strict where toString() would hide a difference: a "ready" of 1 or "true" is
    // refused, and so is a version written as a JSON number.
    if (! ready.isBool() || ! static_cast<bool> (ready)
        || document.getProperty ("product", {}).toString() != "bexil_orvex"
        || document.getProperty ("platform", {}).toString() != releasePlatform()
        || document.getProperty ("channel", {}).toString() != "stable" || ! version.isString() || ! url.isString())
        return result;

    const auto remote = parseVersion (version.toString());
    const auto local = parseVersion (currentVersion);
    const auto address = url.toString();

    if (! remote.valid || ! local.valid || ! isAllowedDownloadUrl (address, siteRoot))
        return result;

    result.latestVersion = version.toString();
    result.status = Checker::upToDate;

    // The first part that differs decides, compared as a number: local 1.9.3 against remote 1.10.0
    // stops at 9 < 10 and reports an update, while local 2.0.0 against 1.9.9 stops at the first
    // part and stays upToDate with an empty downloadUrl.
    for (int i = 0; i < 3; ++i)
    {
        if (local.parts[i] != remote.parts[i])
        {
            if (local.parts[i] < remote.parts[i])
            {
                result.status = Checker::updateAvailable;
                result.downloadUrl = address;
            }

            break;
        }
    }

    return result;
}

ParsedVersion parseVersion (const juce::String& text)
{
    ParsedVersion result;

    if (text.isEmpty())
        return result;

    juce::StringArray parts;
    int start = 0;

    for (;;)
    {
        const auto dot = text.indexOfChar (start, '.');

        if (dot < 0)
        {
            // A trailing dot still adds an empty last part, so "1.2." gives three parts and is
            // refused below for the empty one.
            parts.add (text.substring (start));
            break;
        }

        parts.add (text.substring (start, dot));
        start = dot + 1;
    }

    if (parts.size() != 3)
        return result;

    for (int i = 0; i < 3; ++i)
    {
        const auto& part = parts[i];

        // Six digits at most keep the value well inside an int. A return here can leave earlier
        // parts filled in, so callers must test valid before they read parts.
        if (part.isEmpty() || part.length() > 6 || ! part.containsOnly ("0123456789"))
            return result;

        result.parts[i] = part.getIntValue();
    }

    result.valid = true;
    return result;
}

bool isAllowedDownloadUrl (const juce::String& url)
{
    return isAllowedDownloadUrl (url, site::root());
}

bool isAllowedDownloadUrl (const juce::String& url, const juce::String& siteRoot)
{
    const auto prefix = downloadPrefixFor (siteRoot);

    if (prefix.isEmpty() || ! url.startsWith (prefix))
        return false;

    if (url.length() > maximumUrlLength)
        return false;

    if (url.containsAnyOf ("\r\n\t \\") || url.containsAnyOf ("?#%"))
        return false;

    // The character list has no slash, so only a file directly in the download folder passes:
    // "x-1.2.0.zip" does, "a/x.zip" does not.
    const auto rest = url.substring (prefix.length());

    return rest.isNotEmpty() && rest.endsWith (".zip") && ! rest.contains ("..")
        && rest.containsOnly (downloadNameCharacters);
}
} // namespace korluneupdates
