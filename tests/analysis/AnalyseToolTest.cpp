/*
 * Runs the command-line analyser as a child process on WAV files generated here, then checks its
 * exit code and the JSON lines it prints, one per shown tick. A test takes a Signal, writes it
 * with writeWav into its own Folder, starts runTool and parses the text with jsonLines. Expected
 * values come from signal theory, from a second run of the tool, or from a Rig that replays the
 * same ticks in this process. The Folder has to outlive the runs that read from it, because its
 * destructor deletes the files.
 */
#include "tests/analysis/AnalyzerRig.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace orvex;
using namespace orvex::test;

// Scratch directory of one test. The destructor also runs when a failed ASSERT returns early, so
// the files go in that case too.
struct Folder
{
    // A name of its own: test programs run in parallel, and a shared name would let one delete
    // the other's files.
    juce::File dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("orvex-analyse-test-" + juce::Uuid().toString());

    Folder() { dir.createDirectory(); }
    ~Folder() { dir.deleteRecursively(); }
};

// Writes `frames` frames of `signal` (32-bit float keeps the samples exact, 24-bit is what
// recordings usually are).
juce::File writeWav (const juce::File& file, double rate, int channels, int frames, const Signal& signal, int bits = 32)
{
    // The buffer keeps room for one sample even when frames is 0; only `frames` samples are
    // written below.
    juce::AudioBuffer<float> buffer (channels, std::max (frames, 1));

    for (int i = 0; i < frames; ++i)
    {
        const auto [l, r] = signal (i);
        buffer.setSample (0, i, l);

        if (channels > 1)
            buffer.setSample (1, i, r);

        // Channels past the second hold a constant that the first two lack, so a tool that mixed
        // them in would miss the values expected of the four-channel case.
        for (int c = 2; c < channels; ++c)
            buffer.setSample (c, i, 0.25f);
    }

    auto stream = std::make_unique<juce::FileOutputStream> (file);
    EXPECT_TRUE (stream->openedOk());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, static_cast<unsigned> (channels), bits, {}, 0));
    EXPECT_NE (writer, nullptr);

    if (writer != nullptr)
    {
        // The writer deletes the stream it was given, so the unique_ptr must let go of it. When no
        // writer was made, the unique_ptr still owns the stream and deletes it.
        [[maybe_unused]] const auto* ownedByTheWriter = stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }

    // The writer is a local, so it is destroyed on return, which completes the header and closes
    // the file before the caller hands the path to the tool.
    return file;
}

struct Result
{
    // Stays -1 when the process could not be started, which matches neither the 0 nor the 2 that
    // the tests expect.
    int exitCode = -1;
    juce::String output;
};

// Captures one stream only: standard output by default, standard error when wantErrors is set.
Result runTool (const juce::StringArray& args, bool wantErrors = false)
{
    juce::StringArray command { ORVEX_ANALYSE_TOOL };
    command.addArray (args);

    juce::ChildProcess process;
    Result result;

    if (! process.start (command, wantErrors ? juce::ChildProcess::wantStdErr : juce::ChildProcess::wantStdOut))
        return result;

    // Reading to the end comes before waiting: a tool that fills the pipe would block until
    // someone reads it, and waiting first would then run into the timeout.
    result.output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}

std::vector<juce::var> jsonLines (const juce::String& output)
{
    std::vector<juce::var> lines;

    // Without trimEnd the final newline would yield an extra empty line, and the line counts
    // checked by the tests would be one too high.
    for (const auto& line : juce::StringArray::fromLines (output.trimEnd()))
        lines.push_back (juce::JSON::parse (line));

    return lines;
}

// JSON numbers arrive as double; narrowing to float brings them back to the type the engine's own
// arrays use.
float at (const juce::var& object, const char* key, int index)
{
    return static_cast<float> (static_cast<double> (object[key][index]));
}

TEST (AnalyseTool, FullScaleSinePrintsWhatTheEnginePredicts)
{
    Folder folder;
    const auto file = writeWav (folder.dir.getChildFile ("sine.wav"), 48000.0, 2, 48000, sine (1000.0, 48000.0), 24);
    const auto result = runTool ({ file.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0);

    const auto lines = jsonLines (result.output);
    ASSERT_EQ (lines.size(), 180u); // one second of 60 Hz ticks, then two seconds more

    // Every key, in order.
    const juce::StringArray keys { "tick",        "time",        "framesIn",      "peakDb",       "rmsDb",
                                   "correlation", "stereoWidth", "clip",          "stereoPoints", "waveIdentity",
                                   "waveColumns", "waveStart",   "waveEnd",       "waveSpan",     "waveSeconds",
                                   "sampleRate",  "spectrumMax", "spectrumArgMax" };
    const auto& properties = lines[0].getDynamicObject()->getProperties();
    ASSERT_EQ (properties.size(), keys.size());

    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ (properties.getName (i).toString(), keys[i]);

    for (std::size_t t = 0; t < lines.size(); ++t)
    {
        EXPECT_EQ (static_cast<int> (lines[t]["tick"]), static_cast<int> (t) + 1);
        // t counts from 0 and ticks from 1. 48000 / 60 = 800 frames a tick use up the file after
        // 60 ticks; the other 120 bring none.
        EXPECT_EQ (static_cast<int> (lines[t]["framesIn"]), t < 60 ? 800 : 0);
    }

    const auto& end = lines[59]; // the file's last tick
    EXPECT_NEAR (static_cast<double> (end["time"]), 1.0, 1.0e-12);
    EXPECT_NEAR (static_cast<int> (end["spectrumArgMax"]), 289, 1);
    EXPECT_GT (static_cast<double> (end["spectrumMax"]), -1.5);
    // At 48 samples per cycle, sample 12 falls on the crest of the sine, so the peak really
    // reaches full scale and the clip flag checked below is set.
    EXPECT_NEAR (at (end, "peakDb", 0), 0.0f, 0.01f);
    // A full-scale sine has mean square 1/2, or -3.01 dB. Being 98.2 % of the way there costs
    // another 0.08 dB, which the tolerance of 0.1 covers.
    EXPECT_NEAR (at (end, "rmsDb", 1), -3.01f, 0.1f); // 1 - exp(-4) of the way after one second
    EXPECT_NEAR (static_cast<double> (end["correlation"]), 1.0, 1.0e-4);
    EXPECT_TRUE (static_cast<bool> (end["clip"]));
    EXPECT_EQ (static_cast<int> (end["stereoPoints"]), 2048);
    EXPECT_EQ (static_cast<int> (end["waveIdentity"]), 60);
    EXPECT_EQ (static_cast<double> (end["sampleRate"]), 48000.0);

    // Two seconds later everything has decayed; the waveform stays as it was.
    const auto& last = lines.back();
    EXPECT_LT (static_cast<double> (last["spectrumMax"]), -99.0);
    // From 0 dB to -44 dB in two seconds: the peak falls by 22 dB per second.
    EXPECT_NEAR (at (last, "peakDb", 0), -44.0f, 0.05f);
    EXPECT_FALSE (static_cast<bool> (last["clip"]));
    EXPECT_EQ (static_cast<int> (last["stereoPoints"]), 0);
    // Still 60, the value at the file's last tick: 120 ticks without input have not changed it.
    EXPECT_EQ (static_cast<int> (last["waveIdentity"]), 60);
}

TEST (AnalyseTool, ChannelsMapAsTheProcessorMapsThem)
{
    struct Case
    {
        const char* name;
        int channels;
        float right;
        float correlation;
        float width;
        float belowStereo;
    };

    Folder folder;
    // The same tone on both sides. Each case is measured against this run, so belowStereo is a
    // difference of levels and needs no absolute spectrum value.
    const auto reference =
        runTool ({ writeWav (folder.dir.getChildFile ("both.wav"), 44100.0, 2, 44100, sine (1000.0, 44100.0))
                       .getFullPathName() });
    const float stereoMax = static_cast<float> (static_cast<double> (jsonLines (reference.output)[59]["spectrumMax"]));

    // A mono file is to read as the same signal on both sides: correlation 1, width 0, no level
    // change; writeWav ignores its right gain. With the right side silent, half the power is left,
    // 10 * log10(2) = 3.0103 dB less, and the width is 100 / sqrt(2) = 70.71.
    for (const auto& c :
         { Case { "mono", 1, 0.0f, 1.0f, 0.0f, 0.0f }, Case { "left only", 2, 0.0f, 0.0f, 70.71f, 3.0103f },
           Case { "four channels", 4, 1.0f, 1.0f, 0.0f, 0.0f } })
    {
        const auto file = writeWav (folder.dir.getChildFile (juce::String (c.name) + ".wav"), 44100.0, c.channels,
                                    44100, sine (1000.0, 44100.0, 1.0f, c.right));
        const auto result = runTool ({ "--tick-hz", "60", file.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << c.name;

        const auto lines = jsonLines (result.output);
        ASSERT_EQ (lines.size(), 180u) << c.name;
        const auto& tick = lines[59]; // the file's last tick
        EXPECT_EQ (static_cast<int> (tick["framesIn"]), 735) << c.name;
        EXPECT_NEAR (static_cast<double> (tick["correlation"]), c.correlation, 0.01) << c.name;
        EXPECT_NEAR (static_cast<double> (tick["stereoWidth"]), c.width, 0.5) << c.name;
        EXPECT_NEAR (stereoMax - static_cast<float> (static_cast<double> (tick["spectrumMax"])), c.belowStereo, 0.01f)
            << c.name;
    }
}

TEST (AnalyseTool, OptionsAndArraysMatchTheEngineExactly)
{
    Folder folder;
    const double rate = 48000.0;
    const double tickHz = 70.0; // 685.7 frames a tick: the schedule must not drift
    juce::Random random (3);
    std::vector<float> left, right;

    for (int i = 0; i < 30000; ++i)
    {
        left.push_back (0.6f * std::sin (static_cast<float> (i) * 0.05f) + 0.1f * (random.nextFloat() - 0.5f));
        right.push_back (0.3f * std::sin (static_cast<float> (i) * 0.31f));
    }

    // Captures the vectors by reference and indexes them unchecked, so neither writeWav nor the
    // replay below may ask for frame 30000 or later.
    const Signal signal = [&] (std::int64_t i)
    { return std::make_pair (left[static_cast<std::size_t> (i)], right[static_cast<std::size_t> (i)]); };
    const auto file = writeWav (folder.dir.getChildFile ("noise.wav"), rate, 2, 30000, signal);

    const auto result = runTool ({ "--every", "9", "--arrays", "--stages", "spectrum,waveform,stereo", "--history", "2",
                                   "--smoothing", "2", "--tick-hz", "70", file.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0);
    const auto lines = jsonLines (result.output);

    // 44 ticks hold the file (30000 / 685.7), then 140 more; every ninth and the last are shown.
    const int ticks = 44 + 140;
    // 184 ticks hold 20 multiples of nine (the last is 180), and the final tick 184 adds one line:
    // 21. The replay indexes `lines` without a check, so this has to hold first.
    ASSERT_EQ (lines.size(), static_cast<std::size_t> (ticks / 9 + 1));
    EXPECT_EQ (static_cast<int> (lines.back()["tick"]), ticks);

    // The same ticks, in process.
    Rig rig (rate);
    // Has to mirror the command line above: levels off, the other stages on, two seconds of
    // history. Smoothing 2 and the tick length go to rig.tick instead.
    AnalysisRequest request { true, true, false, true, true, 2.0f };
    std::size_t line = 0;
    std::int64_t position = 0;

    for (int t = 1; t <= ticks; ++t)
    {
        // Differences of rounded-down totals: ticks 1, 2 and 3 get 685, 686 and 686 frames. The
        // sum after t ticks is floor(t * rate / tickHz), so rounding never accumulates.
        const auto due = static_cast<std::int64_t> (std::floor (t * rate / tickHz))
            - static_cast<std::int64_t> (std::floor ((t - 1) * rate / tickHz));
        // Tick 44 is due 686 frames but only 30000 - 29485 = 515 are left; later ticks get 0.
        const auto frames = static_cast<int> (std::min<std::int64_t> (due, 30000 - position));
        // Each tick is run, including those not printed, because the engine carries state from one
        // to the next and skipping some would change the later results.
        const auto& s = rig.tick (signal, frames, request, static_cast<float> (1.0 / tickHz), 2);
        position += frames;

        if (t % 9 != 0 && t != ticks)
            continue;

        const auto& printed = lines[line++];
        ASSERT_EQ (static_cast<int> (printed["tick"]), t);
        ASSERT_EQ (static_cast<int> (printed["framesIn"]), frames);
        // Compared for exact equality, so the tool must print enough digits for a value to survive
        // the trip through text.
        EXPECT_EQ (static_cast<float> (static_cast<double> (printed["correlation"])), s.correlation) << t;
        EXPECT_EQ (static_cast<double> (printed["waveEnd"]), s.waveEnd) << t;
        EXPECT_EQ (static_cast<double> (printed["waveSpan"]), s.waveSpan) << t;
        EXPECT_EQ (static_cast<juce::int64> (printed["waveStart"]), s.waveStart) << t;
        EXPECT_EQ (at (printed, "peakDb", 0), -100.0f); // levels not asked for

        // A failing ASSERT in here returns from the lambda only: it ends this array's comparison
        // at the first wrong value, and the test goes on with the next array. The size check
        // guards the indexing of `values`.
        const auto compare = [&] (const char* key, const float* values, int count)
        {
            const auto* array = printed[key].getArray();
            ASSERT_NE (array, nullptr) << key;
            ASSERT_EQ (array->size(), count) << key;

            for (int i = 0; i < count; ++i)
                ASSERT_EQ (static_cast<float> (static_cast<double> ((*array)[i])), values[i])
                    << key << " " << i << " tick " << t;
        };

        compare ("spectrum", s.spectrum, 512);
        compare ("spectrumDelayed", s.spectrumDelayed, 512);
        compare ("waveMin", s.waveMin, s.waveColumns);
        compare ("waveMax", s.waveMax, s.waveColumns);
        compare ("waveRms", s.waveRms, s.waveColumns);
        compare ("stereoLeft", s.stereoLeft, s.stereoPoints);
        compare ("stereoRight", s.stereoRight, s.stereoPoints);
    }

    // Each printed line was matched with a replayed tick and none is left over.
    EXPECT_EQ (line, lines.size());
}

TEST (AnalyseTool, BadInputOrOptionsExitWith2AndOneLine)
{
    Folder folder;
    const auto wav =
        writeWav (folder.dir.getChildFile ("ok.wav"), 48000.0, 1, 4800, sine (440.0, 48000.0)).getFullPathName();
    const auto text = folder.dir.getChildFile ("notes.wav");
    // The name ends in .wav but the content is plain text, so the extension alone must not be
    // enough to accept a file.
    text.replaceWithText ("these are not samples\n");
    const auto riff = folder.dir.getChildFile ("broken.wav");
    // The length is given because the data contains zero bytes. The file ends right after the name
    // of its format chunk, before any description of the samples.
    riff.replaceWithData ("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    const auto missing = folder.dir.getChildFile ("missing.wav").getFullPathName();

    // Unusable inputs come first: none at all, a missing file, a folder, and two files that hold
    // no readable audio. Then come option values that are out of range, empty, absent or followed
    // by stray characters, as in 60x. The rest are argument lists wrong as a whole, such as two
    // files at once.
    const std::vector<juce::StringArray> cases {
        {},
        { missing },
        { folder.dir.getFullPathName() },
        { text.getFullPathName() },
        { riff.getFullPathName() },
        { "--smoothing", "3", wav },
        { "--smoothing", wav },
        { "--history", "3", wav },
        { "--stages", "", wav },
        { "--stages", "spectrum,,levels", wav },
        { "--stages", "colours", wav },
        { "--tick-hz", "0", wav },
        { "--tick-hz", "nan", wav },
        { "--tick-hz", "60x", wav },
        { "--tick-hz", "1e9", wav },
        { "--every", "0", wav },
        { "--every", "-2", wav },
        { "--frames", wav },
        { wav, wav },
        { "--every" },
    };

    for (const auto& args : cases)
    {
        // Captures standard error, so the message has to appear there; one printed to standard
        // output would leave this text empty and fail the prefix check.
        const auto result = runTool (args, true);
        EXPECT_EQ (result.exitCode, 2) << args.joinIntoString (" ");
        EXPECT_TRUE (result.output.startsWith ("orvex-analyse: ")) << result.output;
        EXPECT_EQ (juce::StringArray::fromLines (result.output.trimEnd()).size(), 1) << result.output;
    }

    // The same file with good options is fine.
    EXPECT_EQ (runTool ({ "--smoothing", "0", "--history", "8", "--tick-hz", "5", "--every", "3", wav }).exitCode, 0);
}
} // namespace
