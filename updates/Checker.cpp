#include "updates/Checker.h"

#include "platform/SafeJson.h"
#include "platform/Utf8.h"
#include "updates/Site.h"

#include <algorithm>

namespace korluneupdates
{
namespace
{
constexpr const char* feedPath = "downloads/bexil-orvex-release.json";
constexpr const char* downloadFolder = "downloads/";
constexpr const char* requestHeaders = "Accept: application/json\r\nCache-Control: no-cache\r\n";
constexpr const char* downloadNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.";
constexpr int maximumUrlLength = 512;

// The release document is flat; anything nested deeper than this is not one, and the
// framework's parser recurses once per level.
constexpr int maximumJsonDepth = 64;

// The stream's read blocks until it has all the bytes asked for, so the answer is taken in
// small pieces to keep the deadline and a stop request close.
constexpr int readPieceBytes = 16;

Checker::State failedState()
{
    Checker::State state;
    state.status = Checker::failed;
    return state;
}

double realTimeMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}
} // namespace

//==============================================================================
// One check on the pool's thread. A stop request from the pool (the checker being destroyed)
// cancels the network stream, so the job ends within one poll of the stream instead of the
// pool's time-out, after which the framework would kill the thread inside the network library.
class CheckJob final : public juce::ThreadPoolJob, private juce::Thread::Listener
{
public:
    explicit CheckJob (Checker& owner)
        : juce::ThreadPoolJob ("Update check"),
          checker (owner)
    {
        addListener (this);
    }

    ~CheckJob() override { removeListener (this); }

    JobStatus runJob() override
    {
        checker.runCheck (*this);
        return jobHasFinished;
    }

    // Makes the stream reachable for a stop request; false when the stop came first.
    bool attach (juce::WebInputStream& stream)
    {
        const std::lock_guard<std::mutex> lock (streamMutex);

        if (stopping)
            return false;

        liveStream = &stream;
        return true;
    }

    void detach()
    {
        const std::lock_guard<std::mutex> lock (streamMutex);
        liveStream = nullptr;
    }

    bool stopRequested() const
    {
        const std::lock_guard<std::mutex> lock (streamMutex);
        return stopping;
    }

    // The stream's error state, read only where no cancel can be running on it.
    bool stoppedOrBroken (const juce::WebInputStream& stream) const
    {
        const std::lock_guard<std::mutex> lock (streamMutex);
        return stopping || stream.isError();
    }

private:
    void exitSignalSent() override
    {
        const std::lock_guard<std::mutex> lock (streamMutex);
        stopping = true;

        if (liveStream != nullptr)
            liveStream->cancel();
    }

    Checker& checker;
    mutable std::mutex streamMutex;
    juce::WebInputStream* liveStream = nullptr;
    bool stopping = false;
};

//==============================================================================
Checker::Settings Checker::Settings::product()
{
    Settings result;
    result.siteRoot = site::root();
    result.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    return result;
}

Checker& Checker::instance()
{
    static Checker checker (Settings::product());
    return checker;
}

Checker::Checker (Settings settingsToUse)
    : settings (std::move (settingsToUse)),
      pool (1, 0, juce::Thread::Priority::normal)
{
    const auto file = updatePreferencesFile();

    if (file.existsAsFile())
    {
        juce::MemoryBlock bytes;

        if (file.loadFileAsData (bytes) && korlune::isValidUtf8 (bytes.getData(), bytes.getSize()))
        {
            const auto text = bytes.toString();
            const auto parsed =
                korlune::isSafeJsonText (text, maximumJsonDepth) ? juce::JSON::parse (text) : juce::var();

            if (parsed.getDynamicObject() != nullptr)
            {
                const auto value = parsed.getProperty ("automatic", {});

                if (value.isBool())
                    automatic = static_cast<bool> (value);
            }
        }
    }
}

Checker::~Checker()
{
    pool.removeAllJobs (true, 5000);
}

void Checker::request (bool force)
{
    if (juce::SystemStats::getEnvironmentVariable (disableVariable, {}) == "1")
        return;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        const auto now = settings.clock ? settings.clock() : juce::Time::getMillisecondCounterHiRes();

        if (inFlight)
            return;

        if (! force)
        {
            if (! automatic)
                return;

            if (lastCheckMs >= 0.0)
            {
                const auto interval = status == failed ? retryIntervalMs : checkIntervalMs;

                if (now - lastCheckMs < interval)
                    return;
            }
        }

        inFlight = true;
        lastCheckMs = now;
        status = checking;
        ++changeCounter;
    }

    pool.addJob (new CheckJob (*this), true);
}

Checker::State Checker::getState() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return { status, latestVersion, downloadUrl, changeCounter };
}

bool Checker::isAutomatic() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return automatic;
}

void Checker::setAutomatic (bool enabled)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        automatic = enabled;
        ++changeCounter;
    }

    const auto file = updatePreferencesFile();
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    file.replaceWithText (enabled ? "{\"automatic\":true}" : "{\"automatic\":false}", false, false, nullptr);
}

void Checker::runCheck (CheckJob& job)
{
    const auto result = fetch (job);

    const std::lock_guard<std::mutex> lock (mutex);
    status = result.status;
    latestVersion = result.latestVersion;
    downloadUrl = result.downloadUrl;
    ++changeCounter;
    inFlight = false;
}

Checker::State Checker::fetch (CheckJob& job) const
{
    const auto address = feedAddressFor (settings.siteRoot);

    if (address.isEmpty())
        return failedState();

    juce::WebInputStream stream (juce::URL (address), false);
    stream.withExtraHeaders (requestHeaders)
        .withConnectionTimeout (settings.connectionTimeoutMs)
        .withNumRedirectsToFollow (0);

    if (! job.attach (stream))
        return failedState();

    // Leaves the stream unreachable for a stop request before it is destroyed.
    struct Detach
    {
        CheckJob& owner;
        ~Detach() { owner.detach(); }
    } detachOnReturn { job };

    if (! stream.connect (nullptr) || job.stoppedOrBroken (stream) || stream.getStatusCode() != 200)
        return failedState();

    const auto deadline = realTimeMs() + settings.readDeadlineMs;
    char buffer[maximumAnswerBytes + 1] = {};
    int count = 0;

    for (;;)
    {
        if (count == maximumAnswerBytes + 1)
            return failedState();

        if (job.stopRequested())
            return failedState();

        if (realTimeMs() >= deadline)
            break;

        const auto wanted = std::min (readPieceBytes, maximumAnswerBytes + 1 - count);
        const auto got = stream.read (buffer + count, wanted);

        if (got <= 0)
            break;

        count += got;
    }

    // An answer cut off by the deadline, a broken transfer or a stop is no answer.
    if (realTimeMs() >= deadline || job.stoppedOrBroken (stream))
        return failedState();

    if (! korlune::isValidUtf8 (buffer, static_cast<std::size_t> (count)))
        return failedState();

    return parseReleaseInfo (juce::String::fromUTF8 (buffer, count), ownVersion, settings.siteRoot);
}

//==============================================================================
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
    auto result = failedState();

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

    const auto rest = url.substring (prefix.length());

    return rest.isNotEmpty() && rest.endsWith (".zip") && ! rest.contains ("..")
        && rest.containsOnly (downloadNameCharacters);
}

juce::File updatePreferencesFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Bexil")
        .getChildFile ("ORVEX update preferences.json");
}
} // namespace korluneupdates
