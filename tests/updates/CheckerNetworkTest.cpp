// The whole check through the framework's URL stream against a server on 127.0.0.1, and the
// throttle and environment switch around it. The server speaks plain HTTP: the product's own
// HTTPS verification stays as it is, and the test checker is given the server's root.

#include "LoopbackServer.h"
#include "UpdateTestSupport.h"
#include "updates/Checker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using korluneupdates::Checker;
using orvextest::httpAnswer;
using orvextest::LoopbackServer;
using orvextest::Reply;
using orvextest::ScopedEnvironment;

namespace
{
Reply sendReply (const std::string& bytes)
{
    Reply reply;
    reply.bytes = bytes;
    return reply;
}

// A release document whose download lies under the given root.
std::string releaseFor (const std::string& root, const std::string& version)
{
    orvextest::ReleaseFields fields;
    fields.version = "\"" + version + "\"";
    fields.url = "\"" + root + "downloads/KorluneOrvex-" + version + ".zip\"";
    return fields.text();
}

// Reaches exactly `size` bytes by inserting spaces after the first character, where JSON allows
// white space: a 200-byte body padded to 8192 gets 7992 of them. `size` must not be below the
// body's length, or the unsigned subtraction wraps.
std::string padTo (std::string body, std::size_t size)
{
    body.insert (1, std::string (size - body.size(), ' '));
    return body;
}

// The checker's time in milliseconds. It moves only when a test adds to it, so a day passes
// without waiting.
struct ManualClock
{
    double now = 1000.0;
};

class CheckerNetwork : public ::testing::Test
{
protected:
    // The test program runs with checks disabled; these tests switch them on themselves.
    ScopedEnvironment checksOn { Checker::disableVariable, nullptr };
    ManualClock clock;

    std::unique_ptr<Checker> makeChecker (const std::string& root, int connectMs = 3000, int readMs = 5000)
    {
        Checker::Settings settings;
        settings.siteRoot = root;
        settings.connectionTimeoutMs = connectMs;
        settings.readDeadlineMs = readMs;
        // The checker reads the clock through the captured fixture, so it must be gone before the
        // fixture is. The tests keep it as a local of the test body, which ends first.
        settings.clock = [this] { return clock.now; };
        return std::make_unique<Checker> (settings);
    }

    static double steadyMs()
    {
        return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

TEST_F (CheckerNetwork, NewerReleaseWithTheExactRequest)
{
    // The port is known only once the server exists, so the real reply, whose download address
    // contains it, is set afterwards.
    LoopbackServer server (Reply {});
    server.setReply (sendReply (httpAnswer ("200 OK", releaseFor (server.root(), "0.7.0"))));
    auto checker = makeChecker (server.root());

    checker->request (false);
    // A check changes the counter twice: once before request() returns and once when the result is
    // in.
    EXPECT_EQ (checker->getState().status, Checker::checking);
    EXPECT_EQ (checker->getState().changeCounter, 1);
    ASSERT_GE (orvextest::waitUntilSettled (*checker), 0.0);

    const auto state = checker->getState();
    EXPECT_EQ (state.status, Checker::updateAvailable);
    EXPECT_EQ (state.latestVersion, juce::String ("0.7.0"));
    EXPECT_EQ (state.downloadUrl, juce::String (server.root() + "downloads/KorluneOrvex-0.7.0.zip"));
    EXPECT_EQ (state.changeCounter, 2);

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ (request.rfind ("GET /downloads/bexil-orvex-release.json HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE (request.find ("\r\nAccept: application/json\r\n"), std::string::npos) << request;
    EXPECT_NE (request.find ("\r\nCache-Control: no-cache\r\n"), std::string::npos) << request;

    // Matches line start, name and colon together, so a longer name such as Accept-Encoding is not
    // counted as Accept.
    const auto occurrences = [&request] (const std::string& text)
    {
        std::size_t count = 0;
        for (auto at = request.find (text); at != std::string::npos; at = request.find (text, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ (occurrences ("\r\nAccept:"), 1u) << "the stream's own Accept line is replaced: " << request;
    EXPECT_EQ (occurrences ("\r\nCache-Control:"), 1u) << request;
}

TEST_F (CheckerNetwork, AnswersEndAsSpecified)
{
    struct Case
    {
        const char* name;
        std::function<Reply (const std::string& root)> reply;
        Checker::Status status;
        double maximumMs;
    };

    // The size pair fixes the limit on the body alone: 8192 bytes are accepted, 8193 are not. The
    // 8192 brackets stay within that limit, so they have to fail on their content and not on their
    // size.
    const Case cases[] = {
        { "up to date",
          [] (const std::string& root) { return sendReply (httpAnswer ("200 OK", releaseFor (root, "0.6.3"))); },
          Checker::upToDate, 3000 },
        { "302",
          [] (const std::string& root)
          {
              // The body is a valid newer release and the Location leads back to this server, so a
              // followed redirect would show up below as a second request.
              return sendReply (httpAnswer ("302 Found", releaseFor (root, "0.7.0"),
                                            "Location: " + root + "downloads/bexil-orvex-release.json\r\n"));
          },
          Checker::failed, 3000 },
        { "404",
          [] (const std::string& root) { return sendReply (httpAnswer ("404 Not Found", releaseFor (root, "0.7.0"))); },
          Checker::failed, 3000 },
        { "8192 bytes",
          [] (const std::string& root)
          { return sendReply (httpAnswer ("200 OK", padTo (releaseFor (root, "0.7.0"), 8192))); },
          Checker::updateAvailable, 3000 },
        { "8193 bytes",
          [] (const std::string& root)
          { return sendReply (httpAnswer ("200 OK", padTo (releaseFor (root, "0.7.0"), 8193))); },
          Checker::failed, 3000 },
        { "8192-deep nesting",
          [] (const std::string&) { return sendReply (httpAnswer ("200 OK", std::string (8192, '['))); },
          Checker::failed, 3000 },
        { "invalid UTF-8",
          [] (const std::string& root)
          {
              auto body = releaseFor (root, "0.7.0");
              // Adds a member before the closing brace. Bytes 0xff and 0xfe never occur in valid
              // UTF-8; version and address stay intact, so only the encoding can fail the check.
              body.insert (body.size() - 1, ",\"notes\":\"\xff\xfe\"");
              return sendReply (httpAnswer ("200 OK", body));
          },
          Checker::failed, 3000 },
        { "no status line", [] (const std::string&) { return sendReply ("garbage\r\n\r\n"); }, Checker::failed, 3000 },
        { "cut short",
          [] (const std::string& root)
          {
              const auto answer = httpAnswer ("200 OK", releaseFor (root, "0.7.0"));
              // Content-Length still states the full size, so the connection closes with 10 bytes
              // owed.
              return sendReply (answer.substr (0, answer.size() - 10));
          },
          Checker::failed, 3000 },
    };

    for (const auto& c : cases)
    {
        LoopbackServer server (Reply {});
        server.setReply (c.reply (server.root()));
        auto checker = makeChecker (server.root());

        checker->request (true);
        const auto waited = orvextest::waitUntilSettled (*checker);
        const auto state = checker->getState();

        EXPECT_GE (waited, 0.0) << c.name;
        EXPECT_LT (waited, c.maximumMs) << c.name;
        EXPECT_EQ (state.status, c.status) << c.name;
        // An address comes only with an update, while a version also comes with "up to date":
        // 0.6.3 gives a version and no address.
        EXPECT_EQ (state.downloadUrl.isNotEmpty(), c.status == Checker::updateAvailable) << c.name;
        EXPECT_EQ (state.latestVersion.isNotEmpty(), c.status != Checker::failed) << c.name;
        EXPECT_EQ (server.requests().size(), 1u) << c.name << ": one request, no redirect followed";
    }
}

TEST_F (CheckerNetwork, RefusedConnectionFails)
{
    orvextest::RefusingPort port;
    auto checker = makeChecker (port.root());

    checker->request (true);
    const auto waited = orvextest::waitUntilSettled (*checker);
    EXPECT_GE (waited, 0.0);
    // The bound equals the connection time-out from makeChecker, so the check has to end through
    // the refusal and not by waiting for that time-out.
    EXPECT_LT (waited, 3000.0);
    EXPECT_EQ (checker->getState().status, Checker::failed);
}

TEST_F (CheckerNetwork, TricklingAnswerFailsAtTheDeadline)
{
    LoopbackServer server (Reply {});
    Reply trickle;
    trickle.kind = Reply::trickle;
    trickle.bytes = httpAnswer ("200 OK", padTo (releaseFor (server.root(), "0.7.0"), 1200));
    // Covers exactly the headers, which go out at once. The 1200-byte body then needs 60 pieces at
    // 50 ms, about 3000 ms, so only some 400 bytes have arrived when the deadline of 1000 ms
    // passes.
    trickle.headBytes = trickle.bytes.size() - 1200;
    trickle.pieceBytes = 20; // 400 bytes a second: fast enough for the stream, too slow for the deadline
    trickle.pieceIntervalMs = 50;
    server.setReply (trickle);

    const int deadlineMs = 1000;
    auto checker = makeChecker (server.root(), 3000, deadlineMs);
    checker->request (true);
    const auto waited = orvextest::waitUntilSettled (*checker);

    EXPECT_EQ (checker->getState().status, Checker::failed);
    // The lower bound, with 50 ms of tolerance, shows that nothing gave up before the deadline;
    // the upper one, 2500 ms, lies before the answer could be complete.
    EXPECT_GE (waited, deadlineMs - 50.0);
    EXPECT_LT (waited, deadlineMs + 1500.0);
}

TEST_F (CheckerNetwork, StalledAnswerEndsWithinTheStreamTimeOut)
{
    LoopbackServer server (Reply {});
    Reply silent;
    silent.kind = Reply::silent;
    server.setReply (silent);

    // The time-out of 1000 ms is far below the read deadline of 5000 ms, so ending within 4000 ms
    // cannot be the deadline's doing.
    auto checker = makeChecker (server.root(), 1000, 5000);
    checker->request (true);
    const auto waited = orvextest::waitUntilSettled (*checker);

    EXPECT_EQ (checker->getState().status, Checker::failed);
    EXPECT_GE (waited, 0.0);
    EXPECT_LT (waited, 4000.0);
}

TEST_F (CheckerNetwork, DestroyingTheCheckerStopsARunningCheckPromptly)
{
    LoopbackServer server (Reply {});
    Reply silent;
    silent.kind = Reply::silent;
    server.setReply (silent);

    // The product's time-outs: without a stop the check would run for seconds.
    auto checker = makeChecker (server.root());
    checker->request (true);
    // The server has read the request by now, so the checker is destroyed while it waits for an
    // answer and not before it has connected.
    ASSERT_TRUE (server.waitForRequests (1, 5000));

    const auto started = steadyMs();
    checker.reset();
    // 1500 ms lies below both default time-outs, 3000 and 5000 ms, so the destructor cannot pass
    // by letting either run out.
    EXPECT_LT (steadyMs() - started, 1500.0);
}

TEST_F (CheckerNetwork, ThrottleAfterSuccessAndFailure)
{
    LoopbackServer server (Reply {});
    const auto newer = sendReply (httpAnswer ("200 OK", releaseFor (server.root(), "0.7.0")));
    server.setReply (newer);
    auto checker = makeChecker (server.root());

    // Tells whether request() started a check by the counter changing before the call returns. A
    // started check is waited for, so the next step does not meet one in flight.
    const auto starts = [&checker] (bool force)
    {
        const auto before = checker->getState();
        checker->request (force);
        const auto after = checker->getState();

        if (after.changeCounter == before.changeCounter)
            return false;

        EXPECT_EQ (after.status, Checker::checking);
        EXPECT_EQ (after.latestVersion, before.latestVersion) << "the previous result stays while checking";
        EXPECT_GE (orvextest::waitUntilSettled (*checker), 0.0);
        return true;
    };

    const double day = 86400000.0, hour = 3600000.0;

    EXPECT_TRUE (starts (false)) << "the first automatic check";
    EXPECT_EQ (checker->getState().status, Checker::updateAvailable);

    // One millisecond short of 24 h is refused. The next one makes it exactly 24 h, which is
    // allowed: the limit itself counts as elapsed.
    clock.now += day - 1.0;
    EXPECT_FALSE (starts (false)) << "within 24 h of a good check";
    EXPECT_EQ (checker->getState().status, Checker::updateAvailable);
    clock.now += 1.0;
    EXPECT_TRUE (starts (false)) << "24 h later";

    clock.now += 1.0;
    EXPECT_TRUE (starts (true)) << "a forced check ignores the interval";

    server.setReply (sendReply (httpAnswer ("404 Not Found", "")));
    clock.now += 1.0;
    EXPECT_TRUE (starts (true));
    EXPECT_EQ (checker->getState().status, Checker::failed);
    EXPECT_TRUE (checker->getState().latestVersion.isEmpty()) << "a failure empties the result";
    EXPECT_TRUE (checker->getState().downloadUrl.isEmpty());

    clock.now += hour - 1.0;
    EXPECT_FALSE (starts (false)) << "within 1 h of a failed check";
    clock.now += 1.0;
    EXPECT_TRUE (starts (false)) << "1 h after a failed check";

    checker->setAutomatic (false);
    // A day exceeds the one-hour wait after the last failure, so only the switch can refuse the
    // automatic request.
    clock.now += day;
    EXPECT_FALSE (starts (false)) << "automatic checks off";
    EXPECT_TRUE (starts (true)) << "a forced check still runs";
}

TEST_F (CheckerNetwork, NoSecondCheckWhileOneIsInFlight)
{
    LoopbackServer server (Reply {});
    Reply silent;
    silent.kind = Reply::silent;
    server.setReply (silent);
    auto checker = makeChecker (server.root(), 1000, 1000);

    checker->request (true);
    ASSERT_TRUE (server.waitForRequests (1, 5000));
    const auto during = checker->getState();
    // Two days on, the interval no longer holds back an automatic check, so the unchanged counter
    // shows that the running check blocks it.
    clock.now += 2 * 86400000.0;
    checker->request (true);
    checker->request (false);
    EXPECT_EQ (checker->getState().changeCounter, during.changeCounter);
    EXPECT_EQ (checker->getState().status, Checker::checking);

    // Stopping closes the silent connection without an answer, so the check fails. The single
    // recorded request then shows that the two ignored ones were not queued.
    server.stop();
    ASSERT_GE (orvextest::waitUntilSettled (*checker), 0.0);
    EXPECT_EQ (checker->getState().status, Checker::failed);
    EXPECT_EQ (server.requests().size(), 1u);
}

TEST_F (CheckerNetwork, EnvironmentSwitchDisablesOnlyWithOne)
{
    LoopbackServer server (Reply {});
    server.setReply (sendReply (httpAnswer ("200 OK", releaseFor (server.root(), "0.6.3"))));
    auto checker = makeChecker (server.root());

    {
        // The checker already exists when the variable changes, so the value has to be read after
        // construction. Even a forced request is ignored.
        ScopedEnvironment off (Checker::disableVariable, "1");
        checker->request (true);
        checker->request (false);
        const auto state = checker->getState();
        EXPECT_EQ (state.status, Checker::idle);
        EXPECT_EQ (state.changeCounter, 0);
    }

    // Nothing was recorded as started, so the first automatic request still runs.
    checker->request (false);
    ASSERT_GE (orvextest::waitUntilSettled (*checker), 0.0);
    EXPECT_EQ (checker->getState().status, Checker::upToDate);

    // Only the exact text "1" disables: a space beside it, a second digit or a word leaves checks
    // on.
    for (const char* value : { "0", "true", "yes", "", " 1", "1 ", "11" })
    {
        ScopedEnvironment set (Checker::disableVariable, value);
        const auto before = checker->getState().changeCounter;
        checker->request (true);
        EXPECT_EQ (checker->getState().changeCounter, before + 1) << '"' << value << '"';
        ASSERT_GE (orvextest::waitUntilSettled (*checker), 0.0);
    }

    // One automatic check plus seven forced ones, one for each value; the two requests made under
    // "1" never reached the server.
    EXPECT_EQ (server.requests().size(), 8u);
}
