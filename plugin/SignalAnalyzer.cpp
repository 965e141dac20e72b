#include "plugin/SignalAnalyzer.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
# include <emmintrin.h>
#endif

namespace orvex
{
namespace
{
constexpr float floorDb = AnalysisSnapshot::floorDb;
constexpr float spectrumInterval = 1.0f / 35.0f;
constexpr float attackSeconds[3] { 0.02f, 0.045f, 0.08f };
constexpr float releaseSeconds[3] { 0.09f, 0.2f, 0.38f };

float toDb (float magnitude) noexcept
{
    return magnitude > 1.0e-8f ? 20.0f * std::log10 (magnitude) : floorDb;
}

#if defined(__SSE2__) || defined(_M_X64)
// 20 log10 (m) of four finite magnitudes above 1e-8, within 1e-5 dB of the exact value (as
// close as the library's own): m = 2^e f with f in [sqrt 0.5, sqrt 2), and
// ln f = 2 atanh s = 2 (s + s^3/3 + ... + s^9/9) with s = (f - 1) / (f + 1), |s| < 0.172.
__m128 decibels (__m128 m) noexcept
{
    const __m128i halfRoot = _mm_set1_epi32 (0x3f3504f3); // the bits of sqrt 0.5
    const __m128i shifted = _mm_sub_epi32 (_mm_castps_si128 (m), halfRoot);
    const __m128 e = _mm_cvtepi32_ps (_mm_srai_epi32 (shifted, 23));
    const __m128 f = _mm_castsi128_ps (_mm_add_epi32 (_mm_and_si128 (shifted, _mm_set1_epi32 (0x007fffff)), halfRoot));

    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 s = _mm_div_ps (_mm_sub_ps (f, one), _mm_add_ps (f, one));
    const __m128 s2 = _mm_mul_ps (s, s);
    __m128 series = _mm_set1_ps (1.0f / 9.0f);
    series = _mm_add_ps (_mm_mul_ps (series, s2), _mm_set1_ps (1.0f / 7.0f));
    series = _mm_add_ps (_mm_mul_ps (series, s2), _mm_set1_ps (1.0f / 5.0f));
    series = _mm_add_ps (_mm_mul_ps (series, s2), _mm_set1_ps (1.0f / 3.0f));
    const __m128 lnF = _mm_mul_ps (_mm_set1_ps (2.0f), _mm_add_ps (s, _mm_mul_ps (_mm_mul_ps (s, s2), series)));

    // e times 20 log10 2, split so that e times its leading part is exact; ln f times 20 / ln 10.
    const __m128 leading = _mm_mul_ps (e, _mm_set1_ps (6.0205078125f));
    const __m128 rest =
        _mm_add_ps (_mm_mul_ps (e, _mm_set1_ps (9.21007796e-5f)), _mm_mul_ps (lnF, _mm_set1_ps (8.68588964f)));
    return _mm_add_ps (leading, rest);
}
#endif

// The largest of values[first..last], at least 0; exact, so the order does not matter.
float largestOf (const float* values, int first, int last) noexcept
{
    float largest = 0.0f;
    int i = first;

#if defined(__SSE2__) || defined(_M_X64)
    if (last - first >= 7)
    {
        __m128 wide = _mm_setzero_ps();

        for (; i + 3 <= last; i += 4)
            wide = _mm_max_ps (wide, _mm_loadu_ps (values + i));

        wide = _mm_max_ps (wide, _mm_shuffle_ps (wide, wide, _MM_SHUFFLE (1, 0, 3, 2)));
        wide = _mm_max_ps (wide, _mm_shuffle_ps (wide, wide, _MM_SHUFFLE (2, 3, 0, 1)));
        largest = _mm_cvtss_f32 (wide);
    }
#endif

    for (; i <= last; ++i)
        largest = std::max (values[i], largest);

    return largest;
}

// raw[i] = max (20 log10 (m[i]), -100), and -100 for a magnitude of 1e-8 or less.
void toLevels (const float* magnitudes, float* levels, int count) noexcept
{
    int i = 0;

#if defined(__SSE2__) || defined(_M_X64)
    const __m128 smallest = _mm_set1_ps (1.0e-8f);
    const __m128 floor = _mm_set1_ps (floorDb);

    for (; i + 4 <= count; i += 4)
    {
        const __m128 m = _mm_loadu_ps (magnitudes + i);
        const __m128 audible = _mm_cmpgt_ps (m, smallest);
        const __m128 db = _mm_or_ps (_mm_and_ps (audible, decibels (m)), _mm_andnot_ps (audible, floor));
        _mm_storeu_ps (levels + i, _mm_max_ps (db, floor));
    }
#endif

    for (; i < count; ++i)
        levels[i] = std::max (toDb (magnitudes[i]), floorDb);
}

// floor/ceil of a non-negative ratio as an integer, limited to `limit` before the conversion so
// that an extreme rate cannot overflow it.
std::int32_t limitedToInt (double value, std::int32_t limit) noexcept
{
    return value >= static_cast<double> (limit) ? limit : static_cast<std::int32_t> (value);
}

bool isUsableRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0;
}
} // namespace

SignalAnalyzer::SignalAnalyzer()
{
    // A Hann window whose last value is zero again (divides by N - 1), in single precision.
    for (int j = 0; j < fftSize; ++j)
    {
        window[j] = 0.5f - 0.5f * std::cos (static_cast<float> (j) * 6.2831855f / 8191.0f);
        windowSum += window[j];
    }

    std::fill (smoothed, smoothed + numBands, floorDb);
    std::fill (&history[0][0], &history[0][0] + historyRows * numBands, floorDb);
    prepareBands (sampleRate);
}

std::int32_t SignalAnalyzer::columnSizeFor (double rate) noexcept
{
    const auto size = std::ceil (rate / 1024.0);
    return size >= 1.0 ? limitedToInt (size, 1 << 30) : 1;
}

void SignalAnalyzer::reset (double rate) noexcept
{
    if (isUsableRate (rate))
        sampleRate = rate;

    historySlot = 0;
    ringWrite = 0;
    ringFill = 0;
    std::fill (ringLeft, ringLeft + fftSize, 0.0f);
    std::fill (ringRight, ringRight + fftSize, 0.0f);
    std::fill (smoothed, smoothed + numBands, floorDb);
    std::fill (&history[0][0], &history[0][0] + historyRows * numBands, floorDb);
    prepareBands (sampleRate);

    clearStereo();
    clearLevels();
    clearWaveform();

    snapshot.resetToTemplate();
    snapshot.sampleRate = sampleRate;

    idleTime = 0.0f;
    spectrumClock = 0.0f;
    sinceSpectrum = 0.0f;
    spectrumDirty = false;
    waveformDirty = false;
    lastRequest = AnalysisRequest { true, true, true, true, false, 4.0f };
}

void SignalAnalyzer::clearStereo() noexcept
{
    sumLL = sumRR = sumLR = 0.0;
    std::fill (pointsLeft, pointsLeft + pointCapacity, 0.0f);
    std::fill (pointsRight, pointsRight + pointCapacity, 0.0f);
    pointsWrite = 0;
    pointsCount = 0;
    pairCounter = 0;
}

void SignalAnalyzer::clearLevels() noexcept
{
    meanSquare[0] = meanSquare[1] = 0.0;
    sumSquares[0] = sumSquares[1] = 0.0;
    peak[0] = peak[1] = 0.0f;
    overloadHold = 0.0f;
}

void SignalAnalyzer::clearWaveform() noexcept
{
    samplesPerColumn = columnSizeFor (sampleRate);
    std::fill (columnMin, columnMin + columnCapacity, 0.0f);
    std::fill (columnMax, columnMax + columnCapacity, 0.0f);
    std::fill (columnMeanSquare, columnMeanSquare + columnCapacity, 0.0);
    columnWrite = 0;
    columnFill = 0;
    pendingCount = 0;
    pendingMin = 0.0f;
    pendingMax = 0.0f;
    pendingSum = 0.0;
    completedColumns = 0;
}

const AnalysisSnapshot& SignalAnalyzer::process (StereoFifo& fifo, std::int32_t smoothing, float dt,
                                                 const AnalysisRequest& request) noexcept
{
    // A stage asked for again starts from clear state; the spectrum keeps its ring.
    if (request.stereo && ! lastRequest.stereo)
        clearStereo();

    if (request.levels && ! lastRequest.levels)
        clearLevels();

    if (request.waveform && ! lastRequest.waveform)
        clearWaveform();

    // The feed works against this request.
    lastRequest = request;

    // Drain: this side is the only consumer.
    const auto r = fifo.readIndex.load (std::memory_order_relaxed);
    const auto w = fifo.writeIndex.load (std::memory_order_acquire);
    const auto n = static_cast<std::int32_t> (w - r);

    // In at most two contiguous runs: up to the end of the FIFO's storage, then from its start.
    for (auto i = r; i != w;)
    {
        const auto slot = i & StereoFifo::mask;
        const auto run = std::min (w - i, StereoFifo::capacity - slot);
        pushSamples (fifo.left + slot, fifo.right + slot, static_cast<std::int32_t> (run));
        i += run;
    }

    fifo.readIndex.store (w, std::memory_order_release);

    // Silence tolerance: twice the duration of what just arrived.
    if (n > 0)
    {
        idleTime = 0.0f;
        holdTime = std::clamp (static_cast<float> (2.0 * n / sampleRate), 0.12f, 0.5f);

        if (request.spectrum)
            spectrumDirty = true;

        if (request.waveform)
            waveformDirty = true;
    }
    else
    {
        idleTime += dt;
    }

    const bool stale = idleTime > holdTime;

    // Spectrum, at most once per call and 35 times a second.
    if (request.spectrum && request.running)
    {
        spectrumClock += dt;
        sinceSpectrum += dt;

        if (spectrumClock >= spectrumInterval)
        {
            if (spectrumDirty)
            {
                computeSpectrum (snapshot, sampleRate, smoothing, sinceSpectrum);
                spectrumDirty = false;
                sinceSpectrum = 0.0f;
            }
            else if (stale)
            {
                // Only what is shown decays; the ballistics resume from the last computed frame.
                const float k = 1.0f - std::exp (sinceSpectrum / -0.2f);

                for (auto& v : snapshot.spectrum)
                    v = v + (floorDb - v) * k;

                sinceSpectrum = 0.0f;
            }

            spectrumClock = std::fmod (spectrumClock, spectrumInterval);
        }
    }
    else
    {
        spectrumClock = 0.0f;
        sinceSpectrum = 0.0f;
    }

    // Waveform: only for new frames or a new history length, and never while frozen.
    if (request.waveform && request.running && (waveformDirty || snapshot.waveSeconds != request.historySeconds))
    {
        buildWaveform (snapshot, sampleRate, request.historySeconds);
        waveformDirty = false;
    }

    // Stereo and levels run frozen or not.
    if (request.stereo)
        updateStereo (snapshot, n, dt, stale);

    if (request.levels)
        updateLevels (snapshot, n, sampleRate, dt, stale);

    return snapshot;
}

void SignalAnalyzer::pushSample (float left, float right) noexcept
{
    pushSamples (&left, &right, 1);
}

// The per-sample feed, run stage by stage over a run of frames: each stage sees the frames in
// order and does exactly the per-sample arithmetic, while its state stays in registers and the
// frames stay in the first-level cache.
void SignalAnalyzer::pushSamples (const float* sourceLeft, const float* sourceRight, std::int32_t count) noexcept
{
    constexpr std::int32_t chunk = 256;
    float left[chunk];
    float right[chunk];

    for (std::int32_t done = 0; done < count; done += chunk)
    {
        const auto size = std::min (chunk, count - done);

        // A sample that is not finite counts as 0, each channel on its own.
        for (std::int32_t i = 0; i < size; ++i)
        {
            const float l = sourceLeft[done + i];
            const float r = sourceRight[done + i];
            left[i] = std::isfinite (l) ? l : 0.0f;
            right[i] = std::isfinite (r) ? r : 0.0f;
        }

        if (lastRequest.spectrum)
            feedSpectrum (left, right, size);

        if (lastRequest.stereo)
            feedStereo (left, right, size);

        if (lastRequest.levels)
            feedLevels (left, right, size);

        if (lastRequest.waveform)
            feedWaveform (left, right, size);
    }
}

void SignalAnalyzer::feedSpectrum (const float* left, const float* right, std::int32_t count) noexcept
{
    for (std::int32_t done = 0; done < count;)
    {
        const auto run = std::min (count - done, fftSize - ringWrite);
        std::copy (left + done, left + done + run, ringLeft + ringWrite);
        std::copy (right + done, right + done + run, ringRight + ringWrite);
        ringWrite = (ringWrite + run) & (fftSize - 1);
        done += run;
    }

    ringFill = std::min (ringFill + count, fftSize);
}

void SignalAnalyzer::feedStereo (const float* left, const float* right, std::int32_t count) noexcept
{
    double ll = sumLL, rr = sumRR, lr = sumLR;

    for (std::int32_t i = 0; i < count; ++i)
    {
        const auto l = static_cast<double> (left[i]);
        const auto r = static_cast<double> (right[i]);
        ll += l * l;
        rr += r * r;
        lr += l * r;
    }

    sumLL = ll;
    sumRR = rr;
    sumLR = lr;

    // Every second sample is stored; only the parity of the count matters, so it cannot
    // overflow however long the stage runs.
    for (std::int32_t i = pairCounter; i < count; i += 2)
    {
        pointsLeft[pointsWrite] = left[i];
        pointsRight[pointsWrite] = right[i];
        pointsWrite = (pointsWrite + 1) & (pointCapacity - 1);
        pointsCount = std::min (pointsCount + 1, pointCapacity);
    }

    pairCounter = (pairCounter + count) & 1;
}

void SignalAnalyzer::feedLevels (const float* left, const float* right, std::int32_t count) noexcept
{
    double squares0 = sumSquares[0], squares1 = sumSquares[1];
    float peak0 = peak[0], peak1 = peak[1];

    for (std::int32_t i = 0; i < count; ++i)
    {
        squares0 += static_cast<double> (left[i]) * static_cast<double> (left[i]);
        squares1 += static_cast<double> (right[i]) * static_cast<double> (right[i]);
        peak0 = std::max (std::abs (left[i]), peak0);
        peak1 = std::max (std::abs (right[i]), peak1);
    }

    sumSquares[0] = squares0;
    sumSquares[1] = squares1;
    peak[0] = peak0;
    peak[1] = peak1;
}

void SignalAnalyzer::feedWaveform (const float* left, const float* right, std::int32_t count) noexcept
{
    float mn = pendingMin, mx = pendingMax;
    double sum = pendingSum;
    std::int32_t pending = pendingCount;

    for (std::int32_t i = 0; i < count; ++i)
    {
        const float l = left[i];
        const float r = right[i];

        // The pending range starts at 0, so every column spans 0.
        mn = std::min (std::min (r, l), mn);
        mx = std::max (std::max (r, l), mx);
        sum += (static_cast<double> (l) * static_cast<double> (l) + static_cast<double> (r) * static_cast<double> (r))
            * 0.5;
        pending += 1;

        if (pending >= samplesPerColumn)
        {
            columnMin[columnWrite] = mn;
            columnMax[columnWrite] = mx;
            columnMeanSquare[columnWrite] = sum / pending;
            columnWrite = (columnWrite + 1) & (columnCapacity - 1);
            completedColumns += 1;
            columnFill = std::min (columnFill + 1, columnCapacity);
            pending = 0;
            mn = 0.0f;
            mx = 0.0f;
            sum = 0.0;
        }
    }

    pendingMin = mn;
    pendingMax = mx;
    pendingSum = sum;
    pendingCount = pending;
}

//==============================================================================
void SignalAnalyzer::prepareBands (double rate) noexcept
{
    const double bw = rate * 0.0001220703125; // bin width: rate / 8192
    std::int32_t highest = 1;

    for (int i = 0; i < numBands; ++i)
    {
        auto& band = bandBins[i];
        const double lo = 20.0 * std::pow (1000.0, (i - 0.5) / 511.0);
        const double hi = 20.0 * std::pow (1000.0, (i + 0.5) / 511.0);

        const double lowest = std::floor (lo / bw);
        band.first = std::max (limitedToInt (lowest, numBins), 1);

        const double ceiling = std::ceil (hi / bw);
        band.last = limitedToInt (ceiling, numBins);

        if (static_cast<double> (band.first) > ceiling)
            band.last = band.first;

        band.interpolate = 1.2 * bw > hi - lo;

        if (band.interpolate)
        {
            const double pos = 20.0 * std::pow (1000.0, i / 511.0) / bw;
            band.bin = std::max (limitedToInt (pos, numBins - 1), 1);
            band.frac = static_cast<float> (pos - band.bin);
            highest = std::max (highest, band.bin + 1);
        }
        else
        {
            highest = std::max (highest, band.last);
        }
    }

    binsUsed = highest + 1;
    bandRate = rate;
}

bool SignalAnalyzer::computeSpectrum (AnalysisSnapshot& out, double rate, std::int32_t smoothing,
                                      float elapsed) noexcept
{
    if (ringFill < fftSize)
        return false;

    if (rate != bandRate)
        prepareBands (rate);

    // Oldest sample first: the ring from ringWrite to its end, then from its start.
    using Vector = juce::FloatVectorOperations;
    const int older = fftSize - ringWrite;
    Vector::multiply (workLeft, ringLeft + ringWrite, window, older);
    Vector::multiply (workRight, ringRight + ringWrite, window, older);
    Vector::multiply (workLeft + older, ringLeft, window + older, ringWrite);
    Vector::multiply (workRight + older, ringRight, window + older, ringWrite);

    transformToMagnitudes (workLeft, binsUsed);
    transformToMagnitudes (workRight, binsUsed);

    float raw[numBands];
    gatherBands (raw);
    applyBallistics (out, raw, smoothing, elapsed);
    return true;
}

// The framework's frequency-only transform gives the same magnitudes, but through a complex
// absolute value per bin (a hypot call) and by clearing the unused half: most of a frame's cost.
// This is the real-only transform on the same engine, then one vectorised square root per bin.
void SignalAnalyzer::transformToMagnitudes (float* work, std::int32_t bins) const noexcept
{
    fft.performRealOnlyForwardTransform (work, true);
    binMagnitudes (work, bins);
}

// |X(k)| = sqrt (re^2 + im^2) of bins 0..bins-1 from the transform's (re, im) pairs, written in
// place to data[0..bins-1]; each store lands below every pair still to be read. Squares stay in
// single precision's normal range for |X| from about 1e-19 to 1.8e19: far below the -100 dB floor
// and far above any real signal.
void SignalAnalyzer::binMagnitudes (float* data, std::int32_t bins) noexcept
{
    std::int32_t k = 0;

#if defined(__SSE2__) || defined(_M_X64)
    for (; k + 4 <= bins; k += 4)
    {
        const __m128 low = _mm_loadu_ps (data + 2 * k);
        const __m128 high = _mm_loadu_ps (data + 2 * k + 4);
        const __m128 re = _mm_shuffle_ps (low, high, _MM_SHUFFLE (2, 0, 2, 0));
        const __m128 im = _mm_shuffle_ps (low, high, _MM_SHUFFLE (3, 1, 3, 1));
        _mm_storeu_ps (data + k, _mm_sqrt_ps (_mm_add_ps (_mm_mul_ps (re, re), _mm_mul_ps (im, im))));
    }
#endif

    for (; k < bins; ++k)
    {
        const float re = data[2 * k];
        const float im = data[2 * k + 1];
        data[k] = std::sqrt (re * re + im * im);
    }
}

void SignalAnalyzer::gatherBands (float* raw) const noexcept
{
    // Both channels combined as the root mean square of their magnitudes, scaled so that a
    // full-scale sine at a bin centre reads about 0 dB; only the bins some band reads. The root
    // is taken per band, not per bin: the largest root of a band's bins is the root of their
    // largest mean square, to the bit, as the rounded square root never decreases.
    const float scale = 2.0f / windowSum;
    alignas (16) float power[numBins + 4];
    int k = 0;

#if defined(__SSE2__) || defined(_M_X64)
    // Four bins at a time; the same single-precision operations in the same order.
    const __m128 scales = _mm_set1_ps (scale);
    const __m128 half = _mm_set1_ps (0.5f);

    for (; k + 4 <= binsUsed; k += 4)
    {
        const __m128 l = _mm_mul_ps (_mm_load_ps (workLeft + k), scales);
        const __m128 r = _mm_mul_ps (_mm_load_ps (workRight + k), scales);
        const __m128 sum = _mm_add_ps (_mm_mul_ps (l, l), _mm_mul_ps (r, r));
        _mm_store_ps (power + k, _mm_mul_ps (sum, half));
    }
#endif

    for (; k < binsUsed; ++k)
    {
        const float l = workLeft[k] * scale;
        const float r = workRight[k] * scale;
        power[k] = (l * l + r * r) * 0.5f;
    }

    alignas (16) float bandMagnitude[numBands];

    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = bandBins[i];

        if (band.interpolate)
        {
            bandMagnitude[i] =
                std::sqrt (power[band.bin + 1]) * band.frac + std::sqrt (power[band.bin]) * (1.0f - band.frac);
        }
        else
        {
            bandMagnitude[i] = std::sqrt (largestOf (power, band.first, band.last));
        }
    }

    toLevels (bandMagnitude, raw, numBands);
}

void SignalAnalyzer::applyBallistics (AnalysisSnapshot& out, const float* raw, std::int32_t smoothing,
                                      float elapsed) noexcept
{
    const auto s = std::clamp (smoothing, 0, 2);
    const float attackCoef = std::exp (-elapsed / attackSeconds[s]);
    const float releaseCoef = std::exp (-elapsed / releaseSeconds[s]);

    // The bands with their outer neighbours repeated: padded[i + 1] is band i.
    float padded[numBands + 2];
    std::copy (raw, raw + numBands, padded + 1);
    padded[0] = raw[0];
    padded[numBands + 1] = raw[numBands - 1];

#if defined(__SSE2__) || defined(_M_X64)
    // Four bands at a time; the same single-precision operations in the same order.
    static_assert (numBands % 4 == 0);
    const __m128 attack = _mm_set1_ps (attackCoef);
    const __m128 release = _mm_set1_ps (releaseCoef);
    const __m128 side = _mm_set1_ps (0.15f);
    const __m128 centre = _mm_set1_ps (0.7f);
    const __m128 one = _mm_set1_ps (1.0f);

    for (int i = 0; i < numBands; i += 4)
    {
        const __m128 below = _mm_loadu_ps (padded + i);
        const __m128 own = _mm_loadu_ps (padded + i + 1);
        const __m128 above = _mm_loadu_ps (padded + i + 2);
        const __m128 mixed =
            _mm_add_ps (_mm_mul_ps (side, above), _mm_add_ps (_mm_mul_ps (centre, own), _mm_mul_ps (side, below)));
        const __m128 target = _mm_max_ps (own, mixed);
        const __m128 current = _mm_loadu_ps (smoothed + i);
        const __m128 rising = _mm_cmplt_ps (current, target);
        const __m128 coef = _mm_or_ps (_mm_and_ps (rising, attack), _mm_andnot_ps (rising, release));
        _mm_storeu_ps (smoothed + i,
                       _mm_add_ps (current, _mm_mul_ps (_mm_sub_ps (one, coef), _mm_sub_ps (target, current))));
    }
#else
    for (int i = 0; i < numBands; ++i)
    {
        const float below = padded[i];
        const float above = padded[i + 2];

        // Fills dips between bands but never lowers a band below its own value.
        const float target = std::max (0.15f * above + (0.7f * raw[i] + 0.15f * below), raw[i]);
        const float coef = smoothed[i] < target ? attackCoef : releaseCoef;
        smoothed[i] = smoothed[i] + (1.0f - coef) * (target - smoothed[i]);
    }
#endif

    std::copy (smoothed, smoothed + numBands, out.spectrum);
    const auto& delayed = history[(historySlot + 4) % historyRows];
    std::copy (delayed, delayed + numBands, out.spectrumDelayed);
    std::copy (smoothed, smoothed + numBands, history[historySlot]);
    historySlot = (historySlot + 1) % historyRows;
}

//==============================================================================
template <int group>
void SignalAnalyzer::gatherWhole (AnalysisSnapshot& out, double* sums, std::int64_t first, std::int32_t from,
                                  std::int32_t to) const noexcept
{
    const double columnWeight = static_cast<double> (samplesPerColumn);

    for (std::int32_t k = from; k < to; ++k)
    {
        const auto slot = static_cast<std::size_t> (((first + k) * group) & (columnCapacity - 1));
        float mn = 0.0f;
        float mx = 0.0f;
        double sum = 0.0;

        for (std::size_t j = 0; j < static_cast<std::size_t> (group); ++j)
        {
            mn = std::min (columnMin[slot + j], mn);
            mx = std::max (columnMax[slot + j], mx);
            sum += columnMeanSquare[slot + j] * columnWeight;
        }

        out.waveMin[k] = mn;
        out.waveMax[k] = mx;
        sums[k] = sum;
    }
}

void SignalAnalyzer::buildWaveform (AnalysisSnapshot& out, double rate, float seconds) noexcept
{
    const float s = seconds > 8.0f ? 8.0f : (seconds >= 1.0f ? seconds : 1.0f);
    const double inView = std::clamp (static_cast<double> (s) * rate / samplesPerColumn, 1.0, 16382.0);

    std::int64_t group = 1;

    while (std::ceil (inView / static_cast<double> (group)) + 2.0 > AnalysisSnapshot::maxWaveColumns)
        group *= 2;

    const double groupsInView = inView / static_cast<double> (group);

    // The present moment, with the fraction of the column being filled (in floating point:
    // an integer quotient would make the view jump a whole column at a time).
    const double endPos = (static_cast<double> (pendingCount) / static_cast<double> (samplesPerColumn)
                           + static_cast<double> (completedColumns))
        / static_cast<double> (group);

    const auto first = static_cast<std::int64_t> (std::floor (endPos - groupsInView));
    const auto count =
        static_cast<std::int32_t> (std::clamp (static_cast<std::int64_t> (std::ceil (endPos)) - first,
                                               std::int64_t { 1 }, std::int64_t { AnalysisSnapshot::maxWaveColumns }));
    const std::int64_t oldest = completedColumns - columnFill;

    std::fill (out.waveMin, out.waveMin + AnalysisSnapshot::maxWaveColumns, 0.0f);
    std::fill (out.waveMax, out.waveMax + AnalysisSnapshot::maxWaveColumns, 0.0f);
    std::fill (out.waveRms, out.waveRms + AnalysisSnapshot::maxWaveColumns, 0.0f);

    const double columnWeight = static_cast<double> (samplesPerColumn);
    const double divisor = columnWeight * static_cast<double> (group);
    alignas (16) double sums[AnalysisSnapshot::maxWaveColumns];

    // Output columns whose stored columns are all in the ring, none pending: the bulk of the
    // history. A group never straddles the ring's end (both are powers of two and groups start
    // at multiples of their size), so these read contiguous slots.
    const auto wholeFrom = static_cast<std::int32_t> (
        std::clamp ((oldest + group - 1) / group - first, std::int64_t { 0 }, std::int64_t { count }));
    const auto wholeTo = static_cast<std::int32_t> (
        std::clamp (completedColumns / group - first, std::int64_t { wholeFrom }, std::int64_t { count }));

    const auto gatherPartly = [&] (std::int32_t k)
    {
        const std::int64_t begin = (first + k) * group;
        float mn = 0.0f;
        float mx = 0.0f;
        double sum = 0.0;

        // Stored columns still in the ring first, then the one being filled; anything before
        // the ring's oldest column or in the future adds nothing.
        const std::int64_t from = std::max (begin, oldest);
        const std::int64_t to = std::min (begin + group, completedColumns);

        for (std::int64_t c = from; c < to; ++c)
        {
            const auto slot = static_cast<std::size_t> (c & (columnCapacity - 1));
            mn = std::min (columnMin[slot], mn);
            mx = std::max (columnMax[slot], mx);
            sum += columnMeanSquare[slot] * columnWeight;
        }

        if (pendingCount > 0 && completedColumns >= begin && completedColumns < begin + group)
        {
            mn = std::min (pendingMin, mn);
            mx = std::max (pendingMax, mx);
            sum += pendingSum;
        }

        out.waveMin[k] = mn;
        out.waveMax[k] = mx;
        sums[k] = sum;
    };

    for (std::int32_t k = 0; k < wholeFrom; ++k)
        gatherPartly (k);

    switch (group)
    {
        case 1:
            gatherWhole<1> (out, sums, first, wholeFrom, wholeTo);
            break;
        case 2:
            gatherWhole<2> (out, sums, first, wholeFrom, wholeTo);
            break;
        case 4:
            gatherWhole<4> (out, sums, first, wholeFrom, wholeTo);
            break;
        case 8:
            gatherWhole<8> (out, sums, first, wholeFrom, wholeTo);
            break;
        default:
            gatherWhole<16> (out, sums, first, wholeFrom, wholeTo);
            break;
    }

    for (std::int32_t k = wholeTo; k < count; ++k)
        gatherPartly (k);

    // The roots in a second pass, where they do not wait on one another.
    std::int32_t k = 0;

#if defined(__SSE2__) || defined(_M_X64)
    const __m128d divisors = _mm_set1_pd (divisor);

    for (; k + 2 <= count; k += 2)
    {
        const __m128 rms = _mm_cvtpd_ps (_mm_sqrt_pd (_mm_div_pd (_mm_load_pd (sums + k), divisors)));
        _mm_storel_pi (reinterpret_cast<__m64*> (out.waveRms + k), rms);
    }
#endif

    for (; k < count; ++k)
        out.waveRms[k] = static_cast<float> (std::sqrt (sums[k] / divisor));

    out.waveStart = first;
    out.waveEnd = endPos;
    out.waveSpan = groupsInView;
    out.waveColumns = count;
    out.waveSeconds = s;
    out.waveIdentity += 1;
}

void SignalAnalyzer::updateStereo (AnalysisSnapshot& out, std::int32_t n, float dt, bool stale) noexcept
{
    if (n == 0 && ! stale)
        return;

    const double root = std::sqrt (sumLL * sumRR);
    const auto rawCorrelation = static_cast<float> (root > 1.0e-12 ? sumLR / root : 0.0);

    const double total = sumLL + sumRR;
    const auto rawWidth = static_cast<float> (
        total > 1.0e-12 ? 100.0 * std::sqrt (std::max (0.0, (total - 2.0 * sumLR) / (2.0 * total))) : 0.0);

    const float k = 1.0f - std::exp (dt / -0.12f);
    out.correlation += (rawCorrelation - out.correlation) * k;
    out.stereoWidth += (rawWidth - out.stereoWidth) * k;
    out.correlation = out.correlation > 1.0f ? 1.0f : std::max (out.correlation, -1.0f);
    out.stereoWidth = out.stereoWidth > 100.0f ? 100.0f : std::max (out.stereoWidth, 0.0f);

    out.stereoPoints = n > 0 ? pointsCount : 0;

    // The newest pairs, oldest first: from the oldest slot to the ring's end, then from its start.
    const std::int32_t oldest = (pointsWrite - pointsCount + pointCapacity) % pointCapacity;
    const std::int32_t head = std::min (out.stereoPoints, pointCapacity - oldest);
    std::copy (pointsLeft + oldest, pointsLeft + oldest + head, out.stereoLeft);
    std::copy (pointsRight + oldest, pointsRight + oldest + head, out.stereoRight);
    std::copy (pointsLeft, pointsLeft + (out.stereoPoints - head), out.stereoLeft + head);
    std::copy (pointsRight, pointsRight + (out.stereoPoints - head), out.stereoRight + head);

    sumLL = sumRR = sumLR = 0.0;
}

void SignalAnalyzer::updateLevels (AnalysisSnapshot& out, std::int32_t n, double rate, float dt, bool stale) noexcept
{
    const float t = n > 0 ? static_cast<float> (n / rate) : (stale ? dt : 0.0f);
    const double k = 1.0 - std::exp (-4.0 * static_cast<double> (t)); // 0.25 s of audio

    for (int c = 0; c < 2; ++c)
    {
        const double target = n > 0 ? sumSquares[c] / n : 0.0;
        meanSquare[c] += (target - meanSquare[c]) * k;

        out.rmsDb[c] = toDb (static_cast<float> (std::sqrt (std::max (meanSquare[c], 0.0))));

        // Falls by 22 dB a second, jumps up at once.
        out.peakDb[c] = std::max (out.peakDb[c] - 22.0f * dt, toDb (peak[c]));

        if (peak[c] >= 0.9999f)
            overloadHold = 1.0f;

        sumSquares[c] = 0.0;
        peak[c] = 0.0f;
    }

    out.clip = overloadHold - dt > 0.0f;
    overloadHold = std::max (overloadHold - dt, 0.0f);
}
} // namespace orvex
