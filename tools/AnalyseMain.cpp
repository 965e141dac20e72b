// orvex-analyse: runs a WAV file through the analysis engine tick by tick, as the plug-in's
// session would, and prints each snapshot as one JSON object per line.
//
//   orvex-analyse [--smoothing 0|1|2] [--history 1|2|4|8]
//                 [--stages spectrum,stereo,levels,waveform] [--tick-hz F] [--every N]
//                 [--arrays] INPUT.wav

#include "plugin/SignalAnalyzer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// For a bad command line or input file. Failed output ends with 1 instead, so a script can tell
// them apart.
constexpr int exitBadInput = 2;
constexpr int blockSize = 512; // the most the host hands over at once here

// The initial values apply when an option is not given; an empty input means no file was named.
struct Options
{
    std::int32_t smoothing = 1;
    float historySeconds = 4.0f;
    // All stages are on unless --stages is given. parseOptions sets running and the history length
    // again at its end.
    orvex::AnalysisRequest request { true, true, true, true, true, 4.0f };
    double tickHz = 60.0;
    long long every = 1;
    bool arrays = false;
    std::string input;
};

// Ends the process, so callers carry on without checking a result. Destructors of their local
// objects do not run.
[[noreturn]] void fail (const std::string& message)
{
    std::fprintf (stderr, "orvex-analyse: %s\n", message.c_str());
    std::exit (exitBadInput);
}

// The list replaces the default, so all four stages go off first. A repeated name does no harm. On
// an unknown name the request is left half changed, which is fine only because the caller then
// exits.
bool parseStages (const std::string& text, orvex::AnalysisRequest& request)
{
    request.spectrum = request.stereo = request.levels = request.waveform = false;
    std::size_t start = 0;

    // Equality matters: after "levels," start is 7, the length of the text, and one more round
    // finds an empty name and rejects it. An empty list fails the same way.
    while (start <= text.size())
    {
        const auto comma = text.find (',', start);
        const auto name = text.substr (start, comma == std::string::npos ? std::string::npos : comma - start);

        if (name == "spectrum")
            request.spectrum = true;
        else if (name == "stereo")
            request.stereo = true;
        else if (name == "levels")
            request.levels = true;
        else if (name == "waveform")
            request.waveform = true;
        else
            return false;

        if (comma == std::string::npos)
            break;

        start = comma + 1;
    }

    return true;
}

// The tick rate must keep dt = 1 / F within what the engine is specified for: 0.001..0.2 s.
bool parseTickHz (const std::string& text, double& hz)
{
    if (text.empty())
        return false;

    // strtod sets errno on a range error but does not clear it, so an older value would look like
    // a failure.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);

    // The end pointer must reach the end of the text, so 60Hz is refused. 5 gives the longest
    // step, 0.2 s, and 1000 the shortest, 0.001 s.
    if (errno != 0 || end != text.c_str() + text.size() || ! std::isfinite (value) || value < 5.0 || value > 1000.0)
        return false;

    hz = value;
    return true;
}

bool parseCount (const std::string& text, long long& count)
{
    // Digits only, so no sign or space, and at most twelve of them: the conversion below can then
    // neither overflow nor throw.
    if (text.empty() || text.find_first_not_of ("0123456789") != std::string::npos || text.size() > 12)
        return false;

    count = std::stoll (text);
    // Zero is refused because the tick number is later divided by this count.
    return count >= 1;
}

Options parseOptions (int argc, char** argv)
{
    Options options;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];

        if (arg == "--arrays")
        {
            options.arrays = true;
            continue;
        }

        const bool takesValue =
            arg == "--smoothing" || arg == "--history" || arg == "--stages" || arg == "--tick-hz" || arg == "--every";

        if (takesValue)
        {
            if (i + 1 >= argc)
                fail ("option " + arg + " needs a value");

            // The next argument is taken whatever it looks like: "--every --arrays" reads --arrays
            // as the count and fails.
            const std::string value = argv[++i];
            bool ok = true;

            if (arg == "--smoothing")
            {
                ok = value == "0" || value == "1" || value == "2";
                if (ok)
                    options.smoothing = value[0] - '0';
            }
            else if (arg == "--history")
            {
                ok = value == "1" || value == "2" || value == "4" || value == "8";
                // The accepted values are single digits, so subtracting the character 0 gives the
                // number, 8 for "8".
                if (ok)
                    options.historySeconds = static_cast<float> (value[0] - '0');
            }
            else if (arg == "--stages")
            {
                ok = parseStages (value, options.request);
            }
            else if (arg == "--tick-hz")
            {
                ok = parseTickHz (value, options.tickHz);
            }
            else
            {
                ok = parseCount (value, options.every);
            }

            if (! ok)
                fail (std::string ("bad value '").append (value).append ("' for ").append (arg));

            continue;
        }

        // A lone dash is not an option and is taken as a file name.
        if (arg.size() > 1 && arg[0] == '-')
            fail ("unknown option " + arg);

        if (! options.input.empty())
            fail ("more than one input file");

        options.input = arg;
    }

    if (options.input.empty())
        fail ("no input file; usage: orvex-analyse [--smoothing 0|1|2] [--history 1|2|4|8] "
              "[--stages spectrum,stereo,levels,waveform] [--tick-hz F] [--every N] [--arrays] INPUT.wav");

    // Done after the loop, so the result does not depend on the order of --history and --stages.
    options.request.running = true;
    options.request.historySeconds = options.historySeconds;
    return options;
}

//==============================================================================
class JsonLine
{
public:
    // One object serves all lines. The space reserved here is reused, as begin() replaces the text
    // without giving memory back.
    JsonLine() { text.reserve (1 << 16); }

    // Starts a new line and drops the last one, so that must be written out first. Then each key()
    // is followed by exactly one value, and end() closes the object.
    void begin()
    {
        text.assign (1, '{');
        first = true;
    }
    void end() { text += "}\n"; }
    const std::string& str() const { return text; }

    // Puts the comma before each key but the first. The name is not escaped, so it must hold no
    // quote or backslash.
    void key (const char* name)
    {
        if (! first)
            text += ',';

        first = false;
        text += '"';
        text += name;
        text += "\":";
    }

    // 9 significant digits bring every float back exactly; 17 every double.
    void number (float value) { appendFormatted ("%.9g", static_cast<double> (value)); }
    void number (double value) { appendFormatted ("%.17g", value); }
    void integer (long long value) { appendFormatted ("%lld", value); }
    void boolean (bool value) { text += value ? "true" : "false"; }

    // A count of zero gives an empty array.
    void floats (const float* values, int count)
    {
        text += '[';

        for (int i = 0; i < count; ++i)
        {
            if (i > 0)
                text += ',';

            number (values[i]);
        }

        text += ']';
    }

private:
    template <typename T>
    void appendFormatted (const char* format, T value)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            // JSON has no NaN or infinity, so these become null and the line stays readable. For
            // integers this test is compiled out.
            if (! std::isfinite (value))
            {
                text += "null";
                return;
            }
        }

        // The longest double in this format takes 24 characters and a 64-bit integer 20, so
        // nothing is cut and the returned length is what was written.
        char buffer[40];
        const int length = std::snprintf (buffer, sizeof (buffer), format, value);
        text.append (buffer, static_cast<std::size_t> (std::max (length, 0)));
    }

    std::string text;
    bool first = true;
};

void writeSnapshot (JsonLine& line, long long tick, double time, std::uint32_t framesIn,
                    const orvex::AnalysisSnapshot& s, bool arrays)
{
    int argMax = 0;

    // The strict comparison keeps the lowest band when several share the maximum.
    for (int i = 1; i < orvex::AnalysisSnapshot::numBands; ++i)
        if (s.spectrum[i] > s.spectrum[argMax])
            argMax = i;

    line.begin();
    line.key ("tick");
    line.integer (tick);
    line.key ("time");
    line.number (time);
    line.key ("framesIn");
    line.integer (framesIn);
    line.key ("peakDb");
    line.floats (s.peakDb, 2);
    line.key ("rmsDb");
    line.floats (s.rmsDb, 2);
    line.key ("correlation");
    line.number (s.correlation);
    line.key ("stereoWidth");
    line.number (s.stereoWidth);
    line.key ("clip");
    line.boolean (s.clip);
    line.key ("stereoPoints");
    line.integer (s.stereoPoints);
    line.key ("waveIdentity");
    line.integer (s.waveIdentity);
    line.key ("waveColumns");
    line.integer (s.waveColumns);
    line.key ("waveStart");
    line.integer (s.waveStart);
    line.key ("waveEnd");
    line.number (s.waveEnd);
    line.key ("waveSpan");
    line.number (s.waveSpan);
    line.key ("waveSeconds");
    line.number (s.waveSeconds);
    line.key ("sampleRate");
    line.number (s.sampleRate);
    line.key ("spectrumMax");
    line.number (s.spectrum[argMax]);
    line.key ("spectrumArgMax");
    line.integer (argMax);

    if (arrays)
    {
        // The wave and stereo arrays are only as long as the counts printed above, so their length
        // can change from line to line.
        line.key ("spectrum");
        line.floats (s.spectrum, orvex::AnalysisSnapshot::numBands);
        line.key ("spectrumDelayed");
        line.floats (s.spectrumDelayed, orvex::AnalysisSnapshot::numBands);
        line.key ("waveMin");
        line.floats (s.waveMin, s.waveColumns);
        line.key ("waveMax");
        line.floats (s.waveMax, s.waveColumns);
        line.key ("waveRms");
        line.floats (s.waveRms, s.waveColumns);
        line.key ("stereoLeft");
        line.floats (s.stereoLeft, s.stereoPoints);
        line.key ("stereoRight");
        line.floats (s.stereoRight, s.stereoPoints);
    }

    line.end();
}

std::unique_ptr<juce::AudioFormatReader> openWav (const std::string& path)
{
    // A relative path starts at the working directory; an absolute one is used as it stands.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));

    if (! file.existsAsFile())
        fail ("cannot open '" + path + "'");

    auto stream = std::make_unique<juce::FileInputStream> (file);

    if (! stream->openedOk())
        fail ("cannot read '" + path + "'");

    juce::WavAudioFormat wav;
    // The stream's ownership passes on here: with true, it is deleted even when no reader can be
    // made, so it must not be touched afterwards.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr)
        fail ("'" + path + "' is not a readable WAV file");

    // The rate sets how many frames each tick gets, so zero or NaN would break the loop in main.
    if (reader->numChannels < 1 || ! std::isfinite (reader->sampleRate) || reader->sampleRate <= 0.0
        || reader->lengthInSamples < 0)
        fail ("'" + path + "' has no usable audio format");

    return reader;
}
} // namespace

int main (int argc, char** argv)
{
    const auto options = parseOptions (argc, argv);

    // Must come before openWav, which turns the path into text as UTF-8.
    if (! juce::CharPointer_UTF8::isValidString (options.input.c_str(), static_cast<int> (options.input.size())))
        fail ("the input path is not valid UTF-8");

    auto reader = openWav (options.input);

    const double rate = reader->sampleRate;
    const auto totalFrames = reader->lengthInSamples;
    const bool mono = reader->numChannels < 2;

    auto analyzer = std::make_unique<orvex::SignalAnalyzer>();
    auto fifo = std::make_unique<orvex::StereoFifo>();
    // The analyzer has to know the file's rate before the first tick.
    analyzer->reset (rate);

    juce::AudioBuffer<float> block (2, blockSize);
    const float dt = static_cast<float> (1.0 / options.tickHz);
    // Rounded up, so the tail is never shorter than two seconds: 120 ticks at 60 Hz, 11 at 5.3 Hz.
    const auto extraTicks = static_cast<long long> (std::ceil (2.0 * options.tickHz));

    JsonLine line;
    juce::int64 position = 0;
    // Starts counting on the first tick that begins with no frames left; for an empty file that is
    // tick 1.
    long long tailTicks = 0;

    for (long long tick = 1;; ++tick)
    {
        // Frames due by the end of this tick, counted from the start so no rounding drifts.
        const auto due = static_cast<juce::int64> (std::floor (static_cast<double> (tick) * rate / options.tickHz))
            - static_cast<juce::int64> (std::floor (static_cast<double> (tick - 1) * rate / options.tickHz));
        // Due is the difference of two rounded totals. At 44100 Hz and 8 ticks a second that is
        // 5512 frames, then 5513, together exactly 11025. Near the end it is cut to what the file
        // still holds.
        auto remaining = std::min (due, totalFrames - position);
        std::uint32_t framesIn = 0;

        // After the file, two more seconds of ticks without frames show the decay.
        if (position >= totalFrames)
            ++tailTicks;

        while (remaining > 0)
        {
            // A tick may need several rounds: 800 frames go as 512 and 288.
            const auto count = static_cast<int> (std::min<juce::int64> (remaining, blockSize));
            float* const channels[2] { block.getWritePointer (0), block.getWritePointer (1) };

            // A failed read becomes silence and the position still moves on, so timing is kept and
            // the loop ends.
            if (! reader->read (channels, mono ? 1 : 2, position, count))
                block.clear();

            // A mono file feeds the same samples to both sides.
            const float* right = mono ? channels[0] : channels[1];
            framesIn += fifo->push (channels[0], right, static_cast<std::uint32_t> (count));
            position += count;
            remaining -= count;
        }

        // Runs on every tick, also without new frames or output, since the engine's state moves on
        // by dt each time.
        const auto& snapshot = analyzer->process (*fifo, options.smoothing, dt, options.request);

        // The last tick is printed whatever --every says. A one-second file at 48000 Hz and 60
        // ticks a second ends at tick 180, so --every 50 prints 50, 100, 150 and 180.
        const bool last = tailTicks >= extraTicks;

        if (last || tick % options.every == 0)
        {
            writeSnapshot (line, tick, static_cast<double> (tick) / options.tickHz, framesIn, snapshot, options.arrays);

            if (std::fwrite (line.str().data(), 1, line.str().size(), stdout) != line.str().size())
                return 1;
        }

        if (last)
            break;
    }

    // Buffered output can still fail after fwrite accepted it, on a full disk for instance, so the
    // flush decides the exit status.
    return std::fflush (stdout) == 0 ? 0 : 1;
}
