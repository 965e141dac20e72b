// Loads the built module as a host does and checks what a host sees: identity, buses, audio and
// state.

#include "tests/host/BuiltPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <random>

namespace
{
// Fixture that gives a test its own fresh instance of the built module, plus helpers that read and
// write the plug-in's bytes inside the state a host stores. Reading goes host state, XML,
// IComponent text, Base64, bytes; writing runs the same path backwards, so a test can compare or
// inject exact bytes.
class HostedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        // The scan must yield one type, because the tests take types[0] without looking further.
        format.findAllTypesForFile (types, orvex::test::pluginPath());
        ASSERT_EQ (types.size(), 1) << orvex::test::pluginPath();

        juce::String error;
        // 4096 is the largest block the audio test later prepares and processes.
        instance = format.createInstanceFromDescription (*types[0], 48000.0, 4096, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    // Runs even when SetUp stopped at a failed assertion; resetting an empty pointer does nothing.
    void TearDown() override { instance.reset(); }

    // The bytes the plug-in itself wrote into the host's state (the framework's VST3 host keeps
    // them as the component state).
    juce::MemoryBlock componentState()
    {
        // Two layers are peeled off: the host's own state is XML in JUCE's binary form, and the
        // plug-in's bytes sit in it as Base64 text. If the XML or the IComponent element is
        // absent, the result is an empty block.
        juce::MemoryBlock hostState;
        instance->getStateInformation (hostState);
        const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
        juce::MemoryBlock component;

        if (head != nullptr)
            if (auto* element = head->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());

        return component;
    }

    // Null when the component bytes do not parse as binary XML, so callers assert on the result
    // before using it.
    std::unique_ptr<juce::XmlElement> pluginStateXml()
    {
        const auto component = componentState();
        return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int)component.getSize());
    }

    // Hands the plug-in exactly these component-state bytes, as a host restoring a project does.
    void restoreComponentState (const void* data, size_t size)
    {
        juce::XmlElement head ("VST3PluginState");
        // The new child belongs to head. JUCE's Base64 form for a MemoryBlock carries its own
        // length prefix, so it must be read back with fromBase64Encoding and not with a standard
        // decoder.
        head.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (data, size).toBase64Encoding());
        juce::MemoryBlock hostState;
        juce::AudioProcessor::copyXmlToBinary (head, hostState);
        instance->setStateInformation (hostState.getData(), (int)hostState.getSize());
    }

    // For states that can be built as an XmlElement. Malformed text cannot, so those tests frame
    // their bytes by hand and call restoreComponentState directly.
    void restorePluginXml (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        restoreComponentState (block.getData(), block.getSize());
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Declared last, so it is destroyed before the format and the descriptions it was created
    // from.
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// The first group of checks reads the description found by the scan, the second the running
// instance.
TEST_F (HostedPlugin, IdentifiesItself)
{
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "KORLUNE ORVEX");
    EXPECT_EQ (description.manufacturerName, "KORLUNE PLUGINS");
    EXPECT_EQ (description.category, "Fx|Analyzer|Tools");
    EXPECT_EQ (description.version, "0.6.3");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    EXPECT_EQ (instance->getName(), "KORLUNE ORVEX");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    // The bit-exact test relies on this: it compares output with input of the same block, so a
    // delay of one sample would break it.
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_EQ (instance->getBusCount (true), 1);
    EXPECT_EQ (instance->getBusCount (false), 1);
}

TEST_F (HostedPlugin, AcceptsOnlyMatchingMonoOrStereoBuses)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool supported;
    };

    // A layout passes when input and output match and are mono or stereo. Quadraphonic to
    // quadraphonic matches too but is refused, which shows that matching alone is not enough.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::stereo(), Set::create5point1(), false },
    };

    // Switching buses off is not asked here: a VST3 host may always do that, and the framework's
    // wrapper accepts it whatever the plug-in's rule says (the rule itself is tested in-process).

    instance->releaseResources();

    for (const auto& c : cases)
    {
        // One bus in each direction, the same shape as the bus counts checked in IdentifiesItself.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (instance->checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

// Noise with denormals, infinities and NaNs mixed in: every bit must come out as it went in.
void fillWithAwkwardNoise (juce::AudioBuffer<float>& buffer, std::mt19937& random)
{
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    // Both ends are included, so there are 16 outcomes. Four of them pick a special value, which
    // makes about a quarter of the samples awkward and the rest ordinary noise.
    std::uniform_int_distribution<int> kind (0, 15);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            switch (kind (random))
            {
                case 0:
                    // Multiples 1 to 7 of the smallest denormal; flushing denormals to zero on the
                    // way through would change these bits.
                    samples[i] = std::numeric_limits<float>::denorm_min() * (float)(i % 7 + 1);
                    break;
                case 1:
                    // min() is the smallest normal float, so half of it is a denormal, here with
                    // the sign bit set.
                    samples[i] = -std::numeric_limits<float>::min() * 0.5f;
                    break;
                case 2:
                    samples[i] = std::numeric_limits<float>::infinity();
                    break;
                case 3:
                    samples[i] = std::numeric_limits<float>::quiet_NaN();
                    break;
                default:
                    samples[i] = noise (random);
                    break;
            }
        }
    }
}

// Runs block sizes 1 to 4096 after a single prepareToPlay per layout, as a host may send blocks
// shorter than the prepared maximum. That is 4096 * 4097 / 2 = 8,390,656 samples per channel.
TEST_F (HostedPlugin, PassesAudioThroughBitExactForEveryBlockSize)
{
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        // The layout is changed while the instance is not prepared, then prepareToPlay follows for
        // the new channel count.
        instance->releaseResources();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (instance->setBusesLayout (layout));
        instance->prepareToPlay (48000.0, 4096);

        const auto channels = set.size();
        // Fixed seeds, 1235 for mono and 1236 for stereo, so a failing block size fails again on
        // the next run.
        std::mt19937 random (1234u + (unsigned)channels);
        // Allocated at the largest size up front; the last argument of setSize in the loop then
        // lets both buffers shrink and grow within that memory.
        juce::AudioBuffer<float> buffer (channels, 4096), original (channels, 4096);
        juce::MidiBuffer midi;

        for (int blockSize = 1; blockSize <= 4096; ++blockSize)
        {
            buffer.setSize (channels, blockSize, false, false, true);
            original.setSize (channels, blockSize, false, false, true);
            fillWithAwkwardNoise (buffer, random);
            // Must come after the fill and before processBlock, which works in place and
            // overwrites its input.
            original.makeCopyOf (buffer, true);

            instance->processBlock (buffer, midi);

            for (int channel = 0; channel < channels; ++channel)
                // Bit for bit: the noise holds NaNs, which no value comparison finds equal.
                // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
                ASSERT_EQ (std::memcmp (buffer.getReadPointer (channel), original.getReadPointer (channel),
                                        sizeof (float) * (size_t)blockSize),
                           0)
                    << set.getDescription() << " block " << blockSize << " channel " << channel;
        }
    }
}

// Reads a fresh instance, so the values are defaults. Those of colourMap and waveformWindow hold
// while the user preference file sets no others; the last test in this file writes both there.
TEST_F (HostedPlugin, WritesItsStateAsOneElementWithAttributesInOrder)
{
    const auto xml = pluginStateXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BexilOrvex");

    const char* expected[][2] = { { "mode", "0" }, { "style", "2" },  { "smoothing", "1" }, { "expanded", "0" },
                                  { "fps", "60" }, { "pinned", "1" }, { "colourMap", "0" }, { "waveformWindow", "2" } };
    ASSERT_EQ (xml->getNumAttributes(), 8);

    // Access by index makes the order of the attributes part of the check, not just their names
    // and values.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), expected[i][0]);
        EXPECT_EQ (xml->getAttributeValue (i), expected[i][1]);
    }
}

// The cases run one after another on the same instance, so each also shows that nothing is left
// over from the one before. The third leaves style at 0; the fourth gives only fps, and style
// reads back as its default 2.
TEST_F (HostedPlugin, RestoresStateWithClampingAndDefaults)
{
    struct Case
    {
        const char* given;
        const char* readBack;
    };

    // Values outside a range go to its nearer end: mode 7 becomes 3 and mode -2 becomes 0. An
    // absent attribute takes its default, and fps reads back as 60 even when 30 is given.
    const Case cases[] = {
        { R"(mode="1" style="0" smoothing="0" expanded="1" fps="60" pinned="0" colourMap="4" waveformWindow="3")",
          R"(mode="1" style="0" smoothing="0" expanded="1" fps="60" pinned="0" colourMap="4" waveformWindow="3")" },
        { R"(mode="7" style="9" smoothing="5" colourMap="9" waveformWindow="5")",
          R"(mode="3" style="2" smoothing="2" expanded="0" fps="60" pinned="1" colourMap="6" waveformWindow="3")" },
        { R"(mode="-2" style="-1" smoothing="-7" colourMap="-1" waveformWindow="-3")",
          R"(mode="0" style="0" smoothing="0" expanded="0" fps="60" pinned="1" colourMap="0" waveformWindow="0")" },
        { R"(fps="30")",
          R"(mode="0" style="2" smoothing="1" expanded="0" fps="60" pinned="1" colourMap="0" waveformWindow="2")" },
        { R"(mode="2" pinned="0" expanded="1" colourMap="3")",
          R"(mode="2" style="2" smoothing="1" expanded="1" fps="60" pinned="0" colourMap="3" waveformWindow="2")" },
    };

    for (const auto& c : cases)
    {
        const auto given = juce::parseXML (juce::String ("<BexilOrvex ") + c.given + "/>");
        ASSERT_NE (given, nullptr);
        restorePluginXml (*given);

        const auto expected = juce::parseXML (juce::String ("<BexilOrvex ") + c.readBack + "/>");
        const auto actual = pluginStateXml();
        ASSERT_NE (actual, nullptr);
        // The false argument makes attribute order count in the comparison.
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false))
            << c.given << "\n  read back as "
            << actual->toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
    }
}

TEST_F (HostedPlugin, IgnoresAnotherTagAndGarbage)
{
    // Each value here differs from the default, so a rejected state that reset the plug-in would
    // show up as clearly as one that was applied.
    const auto changed = juce::parseXML (
        R"(<BexilOrvex mode="2" style="1" smoothing="2" expanded="1" pinned="0" colourMap="5" waveformWindow="0"/>)");
    restorePluginXml (*changed);
    // The reference for the rest of the test: a refused state must leave these bytes unchanged.
    const auto before = componentState();

    for (const char* other : { R"(<SomethingElse mode="1" style="0"/>)", R"(<bexilorvex mode="1" style="0"/>)",
                               R"(<BEXILORVEX mode="1" style="0"/>)" })
    {
        // These parse as good XML, so the tag name alone must cause the refusal. Two of them
        // differ from the real tag only in case, so the match has to be case-sensitive.
        const auto otherTag = juce::parseXML (other);
        restorePluginXml (*otherTag);
        EXPECT_EQ (componentState(), before) << other;
    }

    // Malformed text the framework's XML parser must never see.
    for (const std::string& text :
         { std::string ("<a b=\"\xc3"), std::string ("<BexilOrvex mode=\"\xe2\x82"),
           std::string ("<BexilOrvex mode=\"1\xc0\xaf\"/>"), std::string ("<BexilOrvex \x80/>"),
           std::string ("<BexilOrvex mode=\"\xed\xa0\x80\"/>"), std::string ("<\xf8\x88\x80\x80\x80") })
    {
        // The texts contain byte sequences that are not valid UTF-8. They are framed by hand in
        // the layout copyXmlToBinary uses: a marker, a length, the text and a closing zero byte.
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt ((int)0x21324356);
        // The length counts the closing zero byte as well, hence the one added.
        out.writeInt ((int)text.size() + 1);
        out.write (text.data(), text.size());
        out.writeByte (0);
        // Trims the block to what was written. The stream is still alive when the blob is read,
        // and its block may have grown beyond the data.
        out.flush();
        restoreComponentState (blob.getData(), blob.getSize());
        ASSERT_EQ (componentState(), before);
    }

    // Well-formed text the framework's XML parser would recurse on until the host's stack ends:
    // deep nesting, and an entity that refers to itself.
    const auto deep = "<BexilOrvex mode=\"1\">" + juce::String::repeatedString ("<a>", 100000);

    // The third text does not recurse: its entity is plain and its doctype is in lower case. It
    // must be refused all the same, or mode would change from 2 to 1.
    for (const auto& text :
         { deep, juce::String ("<!DOCTYPE x [<!ENTITY a \"x&a;\">]><BexilOrvex mode=\"1\">&a;</BexilOrvex>"),
           juce::String ("<?xml version=\"1.0\"?><!doctype x [<!ENTITY a \"1\">]><BexilOrvex mode=\"&a;\"/>") })
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt ((int)0x21324356);
        out.writeInt ((int)text.getNumBytesAsUTF8() + 1);
        // Writes the text as UTF-8 without a terminator, so the zero byte is added separately.
        out << text;
        out.writeByte (0);
        out.flush();
        restoreComponentState (blob.getData(), blob.getSize());
        // The nested text is over 300,000 characters long, so the failure message shows just its
        // start.
        ASSERT_EQ (componentState(), before) << text.substring (0, 60);
    }

    // A state element with a few children still loads.
    const auto withChildren = juce::parseXML (R"(<BexilOrvex mode="1"><!-- note --><x/><y>&amp;</y></BexilOrvex>)");
    // The counterpart to the refusals above: a comment, shallow children and a built-in entity
    // must not get a state rejected. Mode goes from 2 to 1, so the bytes differ.
    restorePluginXml (*withChildren);
    EXPECT_NE (componentState(), before);
    // Puts the reference state back, since the random rounds below compare against it.
    restorePluginXml (*changed);
    ASSERT_EQ (componentState(), before);

    // A fixed seed repeats the same blobs from run to run with the same standard library; another
    // library's distributions may draw different ones.
    std::mt19937 random (20261221u);
    std::uniform_int_distribution<int> byte (0, 255);
    juce::MemoryBlock valid;
    // The plug-in's own binary state, without the host's wrapping; it is the source for the
    // mutations and is also used to undo one that loads.
    juce::AudioProcessor::copyXmlToBinary (*changed, valid);

    for (int round = 0; round < 3000; ++round)
    {
        juce::MemoryBlock blob;

        // One round in three, 1000 of the 3000, uses random bytes; the other 2000 mutate the valid
        // state.
        if (round % 3 == 0)
        {
            // Random bytes of random length, sometimes behind the wrapper's magic number.
            blob.setSize ((size_t)std::uniform_int_distribution<int> (0, 300) (random));

            for (size_t i = 0; i < blob.getSize(); ++i)
                blob[i] = (char)byte (random);

            // Even multiples of three, so every sixth round, get the real first four bytes and
            // thus get past a check of the marker. Eight bytes are the least that hold both marker
            // and length.
            if (blob.getSize() >= 8 && round % 2 == 0)
                std::memcpy (blob.getData(), valid.getData(), 4);
        }
        else
        {
            // A valid state with a few bytes flipped, cut short or its length field changed.
            blob = valid;
            const auto flips = std::uniform_int_distribution<int> (1, 4) (random);

            // Positions and values are drawn freely, so a flip may repeat a position or write the
            // byte already there, and the blob can stay a loadable state.
            for (int f = 0; f < flips; ++f)
                blob[(size_t)std::uniform_int_distribution<int> (0, (int)blob.getSize() - 1) (random)] =
                    (char)byte (random);

            // Cutting has to come after the flips: it may leave zero bytes, and the position range
            // for a flip would then run from 0 to -1.
            if (round % 5 == 0)
                blob.setSize ((size_t)std::uniform_int_distribution<int> (0, (int)blob.getSize()) (random));
        }

        restoreComponentState (blob.getData(), blob.getSize());

        // A mutated blob may still be a well-formed state; only garbage must change nothing.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int)blob.getSize());
        // JUCE's own parser decides which blobs count as garbage. One that still parses under the
        // right tag may change the state or not, so the valid state is restored to keep the
        // reference true for the next round.
        if (xml == nullptr || xml->getTagName() != "BexilOrvex")
            ASSERT_EQ (componentState(), before) << "round " << round;
        else
            restoreComponentState (valid.getData(), valid.getSize());
    }
}

// The folder the module reads its UI preference file from: KORLUNE_UI_PREFS_DIR, unless
// ORVEX_TEST_PREFS_FOLDER names the folder the module is expected to pick by itself (for example
// the per-user folder of a throwaway Windows profile, with KORLUNE_UI_PREFS_DIR unset).
juce::File expectedPrefsFolder()
{
    // A non-empty ORVEX_TEST_PREFS_FOLDER wins over KORLUNE_UI_PREFS_DIR.
    const auto expected = juce::SystemStats::getEnvironmentVariable ("ORVEX_TEST_PREFS_FOLDER", {});
    return juce::File (expected.isNotEmpty() ? expected
                                             : juce::SystemStats::getEnvironmentVariable ("KORLUNE_UI_PREFS_DIR", {}));
}

// Does not use the fixture, whose SetUp would create the instance before the preference file is
// written.
TEST (FreshInstance, TakesColourMapAndHistoryFromTheUserFile)
{
    const auto folder = expectedPrefsFolder();
    ASSERT_TRUE (folder.isDirectory());
    // Replaces the whole file, including settings it held before. The values 5 and 1 differ from
    // the defaults 0 and 2, so the checks at the end cannot pass by default.
    ASSERT_TRUE (folder.getChildFile ("KorluneOrvexUI.settings")
                     .replaceWithText (
                         R"(<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="theme" val="3"/>
  <VALUE name="colourMap" val="5"/>
  <VALUE name="waveformWindow" val="1"/>
</PROPERTIES>
)"));

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, orvex::test::pluginPath());
    ASSERT_EQ (types.size(), 1);
    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], 44100.0, 512, error);
    ASSERT_NE (instance, nullptr) << error;

    // Unwraps the state in the same steps as componentState, but with an assertion on the way, so
    // a failure shows which layer was wrong.
    juce::MemoryBlock hostState;
    instance->getStateInformation (hostState);
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    ASSERT_NE (head, nullptr);
    juce::MemoryBlock component;
    ASSERT_TRUE (component.fromBase64Encoding (head->getChildByName ("IComponent")->getAllSubText()));
    const auto xml = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int)component.getSize());
    ASSERT_NE (xml, nullptr);
    // The fallback of -1 lies outside the valid values, so a missing attribute fails the check.
    EXPECT_EQ (xml->getIntAttribute ("colourMap", -1), 5);
    EXPECT_EQ (xml->getIntAttribute ("waveformWindow", -1), 1);
}
} // namespace
