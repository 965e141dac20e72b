// The framework's XML parser loops for ever, or for minutes, or reads past the end of the text on
// some input. Every reader of outside XML (the host's state block, the UI preference file) runs
// here in a child process with a deadline, so a hang fails its case instead of stalling the run.

#include "platform/SafeXml.h"
#include "plugin/OrvexProcessor.h"
#include "plugin/UiPrefs.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using orvex::test::ChildEnd;

// Generous for sanitizer builds; a refused text takes microseconds.
constexpr auto deadline = 20s;

// Element content the parser cannot finish with: each case goes inside a document that would
// otherwise load (a state with mode 1, a preference file with colour map 3).
struct Content
{
    const char* name;
    juce::String inner;
    bool closed = true; // false: the text ends inside the content
};

std::vector<Content> unfinishableContent()
{
    return {
        // readChildElements skips the instruction as white space, finds text, rolls back to the
        // instruction and stops the text there: no progress, for ever.
        { "instruction before text", "<?p?>x" },
        { "instruction after white space", " <?p?> x" },
        { "instruction between texts", "a<?p?>b" },
        { "instruction and comment before text", "<?p?><!--c-->x" },
        { "instruction before a reference", "<?p?>&amp;" },
        // Each open '&' searches the rest of the text for ';': quadratic, minutes for 400 KB.
        { "open ampersands", juce::String::repeatedString ("&", 400000) },
        // A hexadecimal reference cut by the end of the text: the parser steps over the final NUL.
        { "hex reference at the end", "&#x", false },
        { "hex digits at the end", "&#x4", false },
    };
}

juce::MemoryBlock stateBlock (const juce::String& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getNumBytesAsUTF8())); // as the framework writes it: without the NUL
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The text of a state block with every byte outside printable ASCII escaped, for a failure message.
std::string printable (const juce::MemoryBlock& block)
{
    std::string text;

    for (std::size_t i = 8; i < block.getSize(); ++i)
    {
        const auto byte = static_cast<unsigned char> (block[i]);

        if (byte >= 0x20 && byte < 0x7f)
            text += static_cast<char> (byte);
        else
            text += juce::String::formatted ("\\x%02x", byte).toStdString();
    }

    return text;
}

juce::String stateText (const Content& c)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BexilOrvex mode=\"1\" colourMap=\"3\">" + c.inner
        + (c.closed ? "</BexilOrvex>" : "");
}

juce::String prefsText (const Content& c)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"colourMap\" val=\"3\"/>" + c.inner
        + (c.closed ? "</PROPERTIES>\n" : "");
}

juce::File uiFile()
{
    return orvex::uiPrefsFile (orvex::uiPrefsName);
}

const char* describe (ChildEnd end)
{
    return end == ChildEnd::exited ? "finished" : (end == ChildEnd::timedOut ? "hung" : "crashed");
}

// The child's work returns 0 when the reader left everything as it was.
void expectFinishedUnchanged (const orvex::test::ChildResult& result, const char* name)
{
    EXPECT_STREQ (describe (result.end), "finished") << name;
    EXPECT_EQ (result.exitCode, 0) << name;
}

TEST (XmlGuard, StateReaderRefusesWhatTheParserCannotFinish)
{
    for (const auto& c : unfinishableContent())
    {
        const auto block = stateBlock (stateText (c));
        const auto result = orvex::test::runInChild (
            [&]
            {
                OrvexProcessor processor;
                const auto& prefs = processor.getUiState()->preferences;
                const int colourMap = prefs.colourMap;
                processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
                return prefs.mode == 0 && prefs.colourMap == colourMap ? 0 : 1;
            },
            deadline);

        expectFinishedUnchanged (result, c.name);
    }
}

TEST (XmlGuard, PreferenceReaderRefusesWhatTheParserCannotFinish)
{
    for (const auto& c : unfinishableContent())
    {
        ASSERT_TRUE (uiFile().replaceWithText (prefsText (c)));
        const auto result = orvex::test::runInChild (
            []
            {
                const bool defaults =
                    orvex::readColourPrefs() == std::make_pair (0, 2) && orvex::readThemePref (orvex::uiPrefsName) == 1;
                return defaults ? 0 : 1;
            },
            deadline);

        expectFinishedUnchanged (result, c.name);
    }
}

TEST (XmlGuard, DocumentsTheSystemWritesStillLoad)
{
    // A state with every field away from its default.
    OrvexProcessor writer;
    auto& written = writer.getUiState()->preferences;
    written.mode = 3;
    written.style = 0;
    written.smoothing = 2;
    written.expanded = true;
    written.pinned = false;
    written.colourMap = 6;
    written.waveformWindow = 0;
    juce::MemoryBlock state;
    writer.getStateInformation (state);

    OrvexProcessor reader;
    reader.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    const auto& read = reader.getUiState()->preferences;
    EXPECT_EQ (read.mode, 3);
    EXPECT_EQ (read.smoothing, 2);
    EXPECT_EQ (read.colourMap, 6);
    EXPECT_FALSE (read.pinned);

    // A preference file the framework wrote, with a value it has to escape every way it knows.
    {
        juce::PropertiesFile file (uiFile(), orvex::makeUiPrefsOptions (orvex::uiPrefsName));
        file.setValue ("colourMap", 5);
        file.setValue ("theme", 2);
        file.setValue ("note", juce::String::fromUTF8 ("a&b<c>\"d\"\t\xc3\xa9\xe2\x82\xac\n'"));
        ASSERT_TRUE (file.saveIfNeeded());
    }

    EXPECT_EQ (orvex::readColourPrefs(), std::make_pair (5, 2));
    EXPECT_EQ (orvex::readThemePref (orvex::uiPrefsName), 2);
}

TEST (XmlGuard, TheCheckFollowsTheParsersOwnRules)
{
    struct Case
    {
        const char* text;
        bool safe;
    };

    const Case cases[] = {
        { "<a b=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x20AC;&#10;&#1114111;&unknown;\"/>", true },
        { "\xef\xbb\xbf \n<?xml version=\"1.0\"?>\n<a/>", true },
        { "<?xml version=\"1.0\"?><?other?><a/>", false },
        { "<a/><?xml version=\"1.0\"?>", false },
        { "<?xml version=\"1.0\"", false },
        { "<a>&#x110000;</a>", false },
        { "<a>&#xD800;</a>", false },
        { "<a>&#0;</a>", false },
        { "<a>&#12a;</a>", false },
        { "<a>&amp</a>", false },
        { "<a>& </a>", false },
        { "<a>&#;</a>", false },
        { "<a>&#x;</a>", false },
        { "<!DOCTYPE a><a/>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (korlune::isSafeXmlText (c.text, std::strlen (c.text)), c.safe) << c.text;
}

TEST (XmlGuard, AFileIsCheckedAsTheFrameworksFirstReadCutsIt)
{
    // The framework's file parser first reads only 8192 bytes to look at the root: a reference
    // or a character cut there would be read past the end of that first read.
    struct Case
    {
        const char* straddling;
        std::size_t before; // bytes ahead of it
    };

    for (const auto& c : { Case { "&#x41;", 8189 }, Case { "\xc3\xa9", 8191 } })
    {
        std::string text = "<PROPERTIES a=\"";
        text.append (c.before - text.size(), 'x');
        text += c.straddling;
        text += "\"/>";
        EXPECT_TRUE (korlune::isSafeXmlText (text.data(), text.size())) << c.straddling;
        EXPECT_FALSE (korlune::isSafeXmlFile (text.data(), text.size())) << c.straddling;

        text.insert (0, 5, ' '); // moved away from the cut
        EXPECT_TRUE (korlune::isSafeXmlFile (text.data(), text.size())) << c.straddling;
    }
}

// Mutations of a state the system wrote and of one with content, built from the parser's own
// syntax. Each block has a deadline of its own, and whatever loads must be in range.
TEST (XmlGuard, StateReaderFinishesEveryFuzzedBlockInTime)
{
    const std::vector<std::string> seeds = {
        R"(<?xml version="1.0" encoding="UTF-8"?><BexilOrvex mode="1" style="0" smoothing="2" expanded="1" fps="60" pinned="0" colourMap="4" waveformWindow="3"/>)",
        R"(<?xml version="1.0"?><BexilOrvex mode="2"><a b="c"/>text<!--c--><![CDATA[d]]></BexilOrvex>)",
    };
    const std::vector<std::string> tokens = { "<?p?>", "<?",   "?>",        "&",   "&#x",     "&#",  ";",
                                              "<!--",  "-->",  "<![CDATA[", "]]>", "<",       ">",   "/>",
                                              "\"",    "x",    " ",         "\n",  "&amp;",   "&#9", "</BexilOrvex>",
                                              "<a>",   "</a>", "=",         "'",   "\xc3\xa9" };
    constexpr int blocks = 20000;

    std::mt19937 random (20240611);
    std::vector<juce::MemoryBlock> cases;

    for (int b = 0; b < blocks; ++b)
    {
        auto text = seeds[random() % seeds.size()];

        for (auto edits = 1 + random() % 4; edits > 0; --edits)
        {
            const auto at = random() % (text.size() + 1);

            switch (random() % 4)
            {
                case 0:
                case 1:
                    text.insert (at, tokens[random() % tokens.size()]);
                    break;
                case 2:
                    text.erase (at, random() % 8);
                    break;
                default:
                    if (at < text.size())
                        text[at] = static_cast<char> (random() % 256);
                    break;
            }
        }

        cases.push_back (stateBlock (juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()))));

        // Raw bytes as they are, not through a string: invalid UTF-8 stays invalid.
        if (b % 8 == 0)
        {
            juce::MemoryOutputStream out;
            out.writeInt (0x21324356);
            out.writeInt (static_cast<int> (text.size()));
            out.write (text.data(), text.size());
            cases.back() = out.getMemoryBlock();
        }
    }

    OrvexProcessor processor;
    const auto& prefs = processor.getUiState()->preferences;

    const auto result = orvex::test::runStepsInChild (
        blocks,
        [&] (int b)
        {
            const auto& block = cases[static_cast<std::size_t> (b)];
            processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));

            if (prefs.mode < 0 || prefs.mode > 3 || prefs.colourMap < 0 || prefs.colourMap > 6 || prefs.fps != 60)
                std::abort();
        },
        5s);

    EXPECT_STREQ (describe (result.end), "finished")
        << "block " << result.failedStep << "\n"
        << (result.failedStep >= 0 ? printable (cases[static_cast<std::size_t> (result.failedStep)]) : std::string());
}
} // namespace
