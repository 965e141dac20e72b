#include "updates/Checker.h"

#include "platform/SafeJson.h"
#include "platform/Utf8.h"
#include "updates/ReleaseRules.h"
#include "updates/Site.h"

#include <algorithm>

namespace korluneupdates
{
namespace
{
constexpr const char* requestHeaders = "Accept: application/json\r\nCache-Control: no-cache\r\n";

// The preference file is one flat object; anything nested deeper than this is not one, and the
// framework's parser recurses once per level.
constexpr int maximumPreferenceDepth = 64;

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
        // Returned whatever the outcome, so the pool does not run the job again; failures travel
        // through the checker's status.
        return jobHasFinished;
    }

    // Makes the stream reachable for a stop request; false when the stop came first.
    bool attach (juce::WebInputStream& stream)
    {
        // Testing the flag and storing the pointer under one lock leaves no gap in which a stop
        // could miss the stream.
        const std::lock_guard<std::mutex> lock (streamMutex);

        if (stopping)
            return false;

        liveStream = &stream;
        return true;
    }

    void detach()
    {
        // exitSignalSent holds this lock while it cancels, so once detach returns no cancel is
        // running and the stream may be destroyed.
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
    // Runs on the thread that asks for the stop. The flag is set even without a live stream, so
    // that a later attach is refused.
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
                korlune::isSafeJsonText (text, maximumPreferenceDepth) ? juce::JSON::parse (text) : juce::var();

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
    // Interrupts the running job and waits up to 5 seconds. This happens before the members are
    // destroyed, while the job can still use the settings and the mutex.
    pool.removeAllJobs (true, 5000);
}

// Forcing skips the automatic setting and the interval, but not the environment switch or a check
// already under way.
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

            // A negative time skips the interval test altogether.
            if (lastCheckMs >= 0.0)
            {
                // The interval counts from the moment the last check was requested, not from its
                // end, and a failed check has an interval of its own.
                const auto interval = status == failed ? retryIntervalMs : checkIntervalMs;

                if (now - lastCheckMs < interval)
                    return;
            }
        }

        // All of this is set before the job is queued. A second request then sees inFlight at
        // once, and a fast job's result cannot be overwritten by "checking".
        inFlight = true;
        lastCheckMs = now;
        status = checking;
        ++changeCounter;
    }

    // The lock is already released here, since the job needs the same mutex to publish. Passing
    // true lets the pool delete the job when it is done.
    pool.addJob (new CheckJob (*this), true);
}

Checker::State Checker::getState() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    // The four values are copied under one lock, so they belong to the same moment.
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

    // The file is written after the lock is released, so readers do not wait for the disk.
    const auto file = updatePreferencesFile();
    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
        folder.createDirectory();

    file.replaceWithText (enabled ? "{\"automatic\":true}" : "{\"automatic\":false}", false, false, nullptr);
}

void Checker::runCheck (CheckJob& job)
{
    // The fetch runs without the lock, so getState stays quick during a slow transfer. Afterwards
    // all fields are replaced together, which means that a failed check also drops the version and
    // address found earlier.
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
        // Locals are destroyed in reverse order, so being declared after the stream makes this run
        // before the stream's destructor on every return.
        ~Detach() { owner.detach(); }
    } detachOnReturn { job };

    if (! stream.connect (nullptr) || job.stoppedOrBroken (stream) || stream.getStatusCode() != 200)
        return failedState();

    // The time starts once the connection stands; connecting has its own time-out.
    const auto deadline = realTimeMs() + settings.readDeadlineMs;
    // The extra byte tells an answer of exactly the maximum size, which is accepted, from a longer
    // one, which fills the buffer and fails.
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

        // Near the end the piece shrinks to the room left: with 5 bytes free it asks for 5 and not
        // 16.
        const auto wanted = std::min (readPieceBytes, maximumAnswerBytes + 1 - count);
        const auto got = stream.read (buffer + count, wanted);

        // Both the end of the data and an error leave the loop here; the test after the loop tells
        // them apart.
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

// The constructor and setAutomatic both take the path from here, so the setting is read from where
// it was written.
juce::File updatePreferencesFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Bexil")
        .getChildFile ("ORVEX update preferences.json");
}
} // namespace korluneupdates
