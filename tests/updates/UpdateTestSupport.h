#pragma once

#include "updates/Checker.h"
#include "updates/ReleaseRules.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace orvextest
{
// The site these tests' build of the updates code was configured with.
inline const juce::String testRoot = "https://updates.korlune.test/";

// A release document; each field given as raw JSON, so tests can put any type in any field.
struct ReleaseFields
{
    std::string ready = "true";
    std::string product = "\"bexil_orvex\"";
    std::string platform = "\"" + korluneupdates::releasePlatform().toStdString() + "\"";
    std::string channel = "\"stable\"";
    std::string version = "\"0.7.0\"";
    std::string url = "\"https://updates.korlune.test/downloads/orvex-0.7.0.zip\"";

    std::string text() const
    {
        std::string out = "{";
        const auto add = [&out] (const char* key, const std::string& value)
        {
            if (value.empty())
                return; // leaves the key out

            if (out.size() > 1)
                out += ",";

            out += "\"" + std::string (key) + "\":" + value;
        };

        add ("ready", ready);
        add ("product", product);
        add ("platform", platform);
        add ("channel", channel);
        add ("version", version);
        add ("url", url);
        return out + "}";
    }
};

// Sets or removes one environment variable for the life of the object.
class ScopedEnvironment
{
public:
    ScopedEnvironment (const char* nameToUse, const char* value)
        : name (nameToUse)
    {
        if (const auto* old = std::getenv (name))
            previous = std::string (old);

        put (value);
    }

    ~ScopedEnvironment() { put (previous ? previous->c_str() : nullptr); }

private:
    void put (const char* value) const
    {
#if defined(_WIN32)
        _putenv_s (name, value != nullptr ? value : "");
#else
        if (value != nullptr)
            ::setenv (name, value, 1);
        else
            ::unsetenv (name);
#endif
    }

    const char* name;
    std::optional<std::string> previous;
};

// Waits until the checker is not checking; returns the milliseconds waited, or -1 on time-out.
inline double waitUntilSettled (const korluneupdates::Checker& checker, int timeoutMs = 20000)
{
    const auto started = std::chrono::steady_clock::now();

    for (;;)
    {
        const auto elapsed =
            std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();

        if (checker.getState().status != korluneupdates::Checker::checking)
            return elapsed;

        if (elapsed > timeoutMs)
            return -1.0;

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
}
} // namespace orvextest
