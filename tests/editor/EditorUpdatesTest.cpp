// The editor's update results, against a checker that asks a server on this machine.
#include "tests/editor/EditorRig.h"
#include "tests/editor/WindowTestSupport.h"
#include "tests/updates/LoopbackServer.h"
#include "tests/updates/UpdateTestSupport.h"

namespace orvex
{
using korluneupdates::Checker;
using test::SessionRig;

namespace
{
// An editor whose checker asks a server on this machine.
struct UpdateRig
{
    orvextest::ScopedEnvironment checksOn { Checker::disableVariable, nullptr };
    orvextest::LoopbackServer server { orvextest::Reply {} };
    std::unique_ptr<Checker> checker;
    SessionRig rig;
    std::unique_ptr<OrvexEditor> editor;

    UpdateRig()
    {
        Checker::Settings settings;
        settings.siteRoot = server.root();
        checker = std::make_unique<Checker> (settings);
    }

    // The editor asks for an automatic check as it opens.
    void openEditor()
    {
        editor = std::make_unique<OrvexEditor> (rig.processor, *rig.session, *checker);
        editor->setMessagePresenter ([this] (const juce::String& message) { rig.messages.add (message); });
    }

    ~UpdateRig()
    {
        editor.reset();
        checker.reset();
    }

    // A slow answer keeps the check running for a while (about 150 ms).
    void answer (const std::string& bytes, bool slowly = false)
    {
        orvextest::Reply reply;
        reply.bytes = bytes;

        if (slowly)
        {
            reply.kind = orvextest::Reply::trickle;
            reply.pieceBytes = bytes.size() / 5 + 1;
            reply.pieceIntervalMs = 30;
        }

        server.setReply (reply);
    }

    bool settle() { return orvextest::waitUntilSettled (*checker) >= 0.0; }
};

std::string release (const std::string& root, const std::string& version)
{
    orvextest::ReleaseFields fields;
    fields.version = "\"" + version + "\"";
    fields.url = "\"" + root + "downloads/KorluneOrvex-" + version + ".zip\"";
    return orvextest::httpAnswer ("200 OK", fields.text());
}
} // namespace

TEST (EditorUpdates, AskedForChecksShowTheirResultOnce)
{
    struct Case
    {
        const char* name;
        std::function<std::string (const std::string& root)> answer;
        juce::String message, version;
    };

    const Case cases[] = {
        { "up to date", [] (const std::string& root) { return release (root, Checker::ownVersion); },
          "Your plugin is up to date.", Checker::ownVersion },
        { "newer", [] (const std::string& root) { return release (root, "99.1.0"); },
          "Update available: v99.1.0. Click the update icon to download.", "99.1.0" },
        { "failed", [] (const std::string&) { return orvextest::httpAnswer ("404 Not Found", ""); },
          "Could not check for updates. Try again later.", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        UpdateRig updates;
        updates.answer (c.answer (updates.server.root()), true);
        updates.checker->setAutomatic (false);
        updates.openEditor();
        auto& editor = *updates.editor;
        auto& messages = updates.rig.messages;

        // On the desktop, so the editor's once-a-second poll looks at the checker.
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (editor.isShowing());

        // Asked for: nothing while the check runs, then the result once, brought by the poll.
        editor.handleSettingsResult (200);
        EXPECT_EQ (updates.checker->getState().status, Checker::checking);
        EXPECT_TRUE (messages.isEmpty());
        ASSERT_TRUE (updates.settle());
        EXPECT_TRUE (test::runLoopUntil ([&] { return ! messages.isEmpty(); }, 2500.0))
            << "the poll never brought the result";
        test::runLoopFor (1200); // another poll, the same change counter
        ASSERT_EQ (messages.size(), 1);
        EXPECT_EQ (messages[0], c.message);
        // The badge took the state (it shows only for the compiled-in site's downloads).
        EXPECT_EQ (editor.getUpdateIndicator().getTooltip(),
                   "Update available: v" + c.version + ". Click to download.");

        // A later automatic result is not announced.
        updates.checker->request (true);
        ASSERT_TRUE (updates.settle());
        editor.showUpdateResult();
        EXPECT_EQ (messages.size(), 1);
    }
}

TEST (EditorUpdates, AutomaticChecksOnlyReachTheBadge)
{
    UpdateRig updates;
    updates.answer (release (updates.server.root(), "99.1.0"));

    // Opening the editor asks for the automatic check.
    updates.openEditor();
    ASSERT_TRUE (updates.settle());
    EXPECT_EQ (updates.checker->getState().status, Checker::updateAvailable);
    updates.editor->showUpdateResult();
    EXPECT_EQ (updates.editor->getUpdateIndicator().getTooltip(), "Update available: v99.1.0. Click to download.");
    EXPECT_TRUE (updates.rig.messages.isEmpty());

    // Turning automatic checks on asks for one, within the interval rules: none so soon after.
    const auto counter = updates.checker->getState().changeCounter;
    updates.editor->handleSettingsResult (201);
    updates.editor->handleSettingsResult (201);
    EXPECT_TRUE (updates.checker->isAutomatic());
    EXPECT_EQ (updates.checker->getState().changeCounter, counter + 2) << "the two settings, no check";
    EXPECT_EQ (updates.server.requests().size(), 1u);
}

TEST (EditorUpdates, TurningAutomaticChecksOnAsksAtOnce)
{
    UpdateRig updates;
    updates.answer (release (updates.server.root(), Checker::ownVersion), true);
    updates.checker->setAutomatic (false);
    updates.openEditor();
    EXPECT_EQ (updates.checker->getState().status, Checker::idle) << "automatic checks are off";

    updates.editor->handleSettingsResult (201);
    EXPECT_TRUE (updates.checker->isAutomatic());
    EXPECT_EQ (updates.checker->getState().status, Checker::checking);
    ASSERT_TRUE (updates.settle());
    updates.editor->showUpdateResult();
    EXPECT_EQ (updates.checker->getState().status, Checker::upToDate);
    EXPECT_TRUE (updates.rig.messages.isEmpty());
}

TEST (EditorUpdates, AManualCheckThatCouldNotStartWaitsForTheNextResult)
{
    UpdateRig updates;
    updates.answer (release (updates.server.root(), "99.1.0"));
    updates.checker->setAutomatic (false);
    updates.openEditor();

    {
        // Checks switched off by the environment: the request does nothing.
        orvextest::ScopedEnvironment checksOff { Checker::disableVariable, "1" };
        updates.editor->handleSettingsResult (200);
        EXPECT_EQ (updates.checker->getState().status, Checker::idle);
        EXPECT_TRUE (updates.rig.messages.isEmpty());
    }

    // The flag stays set: the next result is announced.
    updates.checker->request (true);
    ASSERT_TRUE (updates.settle());
    updates.editor->showUpdateResult();
    ASSERT_EQ (updates.rig.messages.size(), 1);
    EXPECT_TRUE (updates.rig.messages[0].startsWith ("Update available: v99.1.0"));
}
} // namespace orvex
