#pragma once

#include "platform/ProductInfo.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

namespace korluneupdates
{
class CheckJob;

// Checks the maker's release feed for a newer version of the plug-in. One process-wide object
// serves every instance and editor: requests come from the message thread, the check runs on a
// one-thread pool, and editors poll getState() for the result. What an answer must hold to count
// (versions, the document's fields, allowed addresses) is in ReleaseRules.h.
class Checker
{
public:
    enum Status
    {
        idle = 0,
        checking = 1,
        upToDate = 2,
        updateAvailable = 3,
        failed = 4
    };

    struct State
    {
        Status status = idle;
        juce::String latestVersion;
        juce::String downloadUrl;
        int changeCounter = 0;
    };

    // Where a checker fetches from and how long it waits. The process-wide checker uses
    // product(); another root serves a checker made for a local test server.
    struct Settings
    {
        // "scheme://host/" under which the feed and the downloads lie; empty: no network.
        juce::String siteRoot;
        int connectionTimeoutMs = 3000;
        int readDeadlineMs = 5000;
        // The millisecond clock of the throttle.
        std::function<double()> clock;

        static Settings product();
    };

    static constexpr const char* ownVersion = korlune::product::version;
    static constexpr const char* disableVariable = "BEXIL_DISABLE_UPDATE_CHECKS";
    static constexpr double checkIntervalMs = 86400000.0;
    static constexpr double retryIntervalMs = 3600000.0;
    static constexpr int maximumAnswerBytes = 8192;

    static Checker& instance();

    explicit Checker (Settings settings);
    ~Checker();

    Checker (const Checker&) = delete;
    Checker& operator= (const Checker&) = delete;
    Checker (Checker&&) = delete;
    Checker& operator= (Checker&&) = delete;

    // Starts a check unless the environment switch, a check in flight or (without force) the
    // automatic setting and the interval since the last check forbid it. Returns at once.
    void request (bool force);

    State getState() const;
    bool isAutomatic() const;

    // Stores the choice and writes the update preference file; starts no check.
    void setAutomatic (bool enabled);

private:
    friend class CheckJob;
    void runCheck (CheckJob& job);
    State fetch (CheckJob& job) const;

    const Settings settings;

    mutable std::mutex mutex;
    Status status = idle;
    juce::String latestVersion;
    juce::String downloadUrl;
    int changeCounter = 0;
    bool automatic = true;
    bool inFlight = false;
    double lastCheckMs = -1.0;

    // Last, so it is destroyed first: a running check ends before the fields it writes go.
    juce::ThreadPool pool;
};

// "ORVEX update preferences.json" in the "Bexil" folder of the user application-data folder.
juce::File updatePreferencesFile();
} // namespace korluneupdates
