// Where and when the processor's destructor ends its session: the session owns timers and
// windows, so it may only ever be destroyed on the message thread.
#include "plugin/OrvexProcessor.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using SessionPointer = juce::Component::SafePointer<orvex::OrvexSession>;

// Destroys the processor on a thread of its own, as a host's worker thread may.
void destroyOnAnotherThread (std::unique_ptr<OrvexProcessor>& processor)
{
    std::thread host ([&processor] { processor.reset(); });
    host.join();
}

TEST (SessionLifetime, OnTheMessageThreadTheSessionGoesAtOnce)
{
    auto processor = std::make_unique<OrvexProcessor>();
    SessionPointer session (&processor->getOrCreateSession());
    auto shared = processor->getUiState();
    shared->uiActive = true;

    processor.reset();

    EXPECT_EQ (session.getComponent(), nullptr);
    EXPECT_TRUE (shared->processorClosing.load());
    EXPECT_FALSE (shared->uiActive.load());
}

TEST (SessionLifetime, FromAnotherThreadItGoesOnTheMessageThreadAfterTheLoopRan)
{
    auto processor = std::make_unique<OrvexProcessor>();
    SessionPointer session (&processor->getOrCreateSession());
    auto shared = processor->getUiState();

    destroyOnAnotherThread (processor);
    EXPECT_NE (session.getComponent(), nullptr) << "not on the host's thread";
    EXPECT_TRUE (shared->processorClosing.load());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (session.getComponent(), nullptr);
    EXPECT_EQ (shared.use_count(), 1) << "the session let go of the shared state";
}

// Once the message loop has quit nothing can be posted: the session is then kept alive rather
// than destroyed on the host's thread.
TEST (SessionLifetime, WhenNothingCanBePostedTheSessionIsNeverDestroyedOffTheMessageThread)
{
    auto processor = std::make_unique<OrvexProcessor>();
    SessionPointer session (&processor->getOrCreateSession());

    juce::MessageManager::getInstance()->stopDispatchLoop();
    destroyOnAnotherThread (processor);

    ASSERT_NE (session.getComponent(), nullptr);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    ASSERT_NE (session.getComponent(), nullptr);

    // Tidied here, on the message thread, so the leak checker sees a clean exit.
    delete session.getComponent();
}

TEST (SessionLifetime, WithoutAMessageManagerTheSessionGoesAtOnce)
{
    const auto result = orvex::test::runInChild (
        []
        {
            auto processor = std::make_unique<OrvexProcessor>();
            SessionPointer session (&processor->getOrCreateSession());
            juce::MessageManager::deleteInstance();
            processor.reset();
            return session.getComponent() == nullptr ? 0 : 1;
        },
        std::chrono::seconds (20));

    EXPECT_EQ (result.end, orvex::test::ChildEnd::exited);
    EXPECT_EQ (result.exitCode, 0);
}
} // namespace
