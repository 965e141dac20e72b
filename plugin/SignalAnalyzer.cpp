#include "plugin/SignalAnalyzer.h"

#include <algorithm>
#include <cmath>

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
    // 1. A stage asked for again starts from clear state; the spectrum keeps its ring.
    if (request.stereo && ! lastRequest.stereo)
        clearStereo();

    if (request.levels && ! lastRequest.levels)
        clearLevels();

    if (request.waveform && ! lastRequest.waveform)
        clearWaveform();

    // 2. pushSample works against this request.
    lastRequest = request;

    // 3. Drain: this side is the only consumer.
    const auto r = fifo.readIndex.load (std::memory_order_relaxed);
    const auto w = fifo.writeIndex.load (std::memory_order_acquire);
    const auto n = static_cast<std::int32_t> (w - r);

    for (auto i = r; i != w; ++i)
        pushSample (fifo.left[i & StereoFifo::mask], fifo.right[i & StereoFifo::mask]);

    fifo.readIndex.store (w, std::memory_order_release);

    // 4. Silence tolerance: twice the duration of what just arrived.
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

    // 5.
    const bool stale = idleTime > holdTime;

    // 6. Spectrum, at most once per call and 35 times a second.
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

    // 7.
    if (request.waveform && request.running
        && (waveformDirty || snapshot.waveSeconds != request.historySeconds))
    {
        buildWaveform (snapshot, sampleRate, request.historySeconds);
        waveformDirty = false;
    }

    // 8, 9.
    if (request.stereo)
        updateStereo (snapshot, n, dt, stale);

    if (request.levels)
        updateLevels (snapshot, n, sampleRate, dt, stale);

    return snapshot;
}

void SignalAnalyzer::pushSample (float left, float right) noexcept
{
    if (! std::isfinite (left))
        left = 0.0f;

    if (! std::isfinite (right))
        right = 0.0f;

    if (lastRequest.spectrum)
    {
        ringLeft[ringWrite] = left;
        ringRight[ringWrite] = right;
        ringWrite = (ringWrite + 1) & (fftSize - 1);
        ringFill = std::min (ringFill + 1, fftSize);
    }

    if (lastRequest.stereo)
    {
        const auto l = static_cast<double> (left);
        const auto r = static_cast<double> (right);
        sumLL += l * l;
        sumRR += r * r;
        sumLR += l * r;

        // Every second sample is stored; only the parity of the count matters.
        const auto c = pairCounter;
        pairCounter = c ^ 1;

        if (c == 0)
        {
            pointsLeft[pointsWrite] = left;
            pointsRight[pointsWrite] = right;
            pointsWrite = (pointsWrite + 1) % pointCapacity;
            pointsCount = std::min (pointsCount + 1, pointCapacity);
        }
    }

    if (lastRequest.levels)
    {
        sumSquares[0] += static_cast<double> (left) * static_cast<double> (left);
        sumSquares[1] += static_cast<double> (right) * static_cast<double> (right);
        peak[0] = std::max (std::abs (left), peak[0]);
        peak[1] = std::max (std::abs (right), peak[1]);
    }

    if (lastRequest.waveform)
    {
        // The pending range starts at 0, so every column spans 0.
        pendingMin = std::min (std::min (right, left), pendingMin);
        pendingMax = std::max (std::max (right, left), pendingMax);
        pendingSum += (static_cast<double> (left) * static_cast<double> (left)
                       + static_cast<double> (right) * static_cast<double> (right)) * 0.5;
        pendingCount += 1;

        if (pendingCount >= samplesPerColumn)
        {
            columnMin[columnWrite] = pendingMin;
            columnMax[columnWrite] = pendingMax;
            columnMeanSquare[columnWrite] = pendingSum / pendingCount;
            columnWrite = (columnWrite + 1) & (columnCapacity - 1);
            completedColumns += 1;
            columnFill = std::min (columnFill + 1, columnCapacity);
            pendingCount = 0;
            pendingMin = 0.0f;
            pendingMax = 0.0f;
            pendingSum = 0.0;
        }
    }
}

//==============================================================================
void SignalAnalyzer::prepareBands (double rate) noexcept
{
    const double bw = rate * 0.0001220703125;   // bin width: rate / 8192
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

bool SignalAnalyzer::computeSpectrum (AnalysisSnapshot& out, double rate, std::int32_t smoothing, float elapsed) noexcept
{
    if (ringFill < fftSize)
        return false;

    if (rate != bandRate)
        prepareBands (rate);

    // Oldest sample first.
    for (int j = 0; j < fftSize; ++j)
    {
        const auto idx = (ringWrite + j) & (fftSize - 1);
        workLeft[j] = ringLeft[idx] * window[j];
        workRight[j] = ringRight[idx] * window[j];
    }

    fft.performFrequencyOnlyForwardTransform (workLeft, true);
    fft.performFrequencyOnlyForwardTransform (workRight, true);

    float raw[numBands];
    gatherBands (raw);
    applyBallistics (out, raw, smoothing, elapsed);
    return true;
}

void SignalAnalyzer::gatherBands (float* raw) const noexcept
{
    // Both channels combined as the root mean square of their magnitudes, scaled so that a
    // full-scale sine at a bin centre reads about 0 dB. Kept in a local copy of the left work
    // buffer's first bins, which holds every bin a band can read.
    const float scale = 2.0f / windowSum;
    float mag[numBins + 1];

    for (int k = 0; k < binsUsed; ++k)
    {
        const float l = workLeft[k] * scale;
        const float r = workRight[k] * scale;
        mag[k] = std::sqrt ((l * l + r * r) * 0.5f);
    }

    for (int i = 0; i < numBands; ++i)
    {
        const auto& band = bandBins[i];
        float m = 0.0f;

        if (band.interpolate)
        {
            m = mag[band.bin + 1] * band.frac + mag[band.bin] * (1.0f - band.frac);
        }
        else
        {
            for (int k = band.first; k <= band.last; ++k)
                m = std::max (mag[k], m);
        }

        raw[i] = std::max (toDb (m), floorDb);
    }
}

void SignalAnalyzer::applyBallistics (AnalysisSnapshot& out, const float* raw, std::int32_t smoothing, float elapsed) noexcept
{
    const auto s = std::clamp (smoothing, 0, 2);
    const float attackCoef = std::exp (-elapsed / attackSeconds[s]);
    const float releaseCoef = std::exp (-elapsed / releaseSeconds[s]);

    for (int i = 0; i < numBands; ++i)
    {
        const float below = raw[std::max (i - 1, 0)];
        const float above = raw[std::min (i + 1, numBands - 1)];

        // Fills dips between bands but never lowers a band below its own value.
        const float target = std::max (0.15f * above + (0.7f * raw[i] + 0.15f * below), raw[i]);
        const float coef = smoothed[i] < target ? attackCoef : releaseCoef;
        smoothed[i] = smoothed[i] + (1.0f - coef) * (target - smoothed[i]);
    }

    std::copy (smoothed, smoothed + numBands, out.spectrum);
    const auto& delayed = history[(historySlot + 4) % historyRows];
    std::copy (delayed, delayed + numBands, out.spectrumDelayed);
    std::copy (smoothed, smoothed + numBands, history[historySlot]);
    historySlot = (historySlot + 1) % historyRows;
}

//==============================================================================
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
                           + static_cast<double> (completedColumns)) / static_cast<double> (group);

    const auto first = static_cast<std::int64_t> (std::floor (endPos - groupsInView));
    const auto count = static_cast<std::int32_t> (std::clamp (static_cast<std::int64_t> (std::ceil (endPos)) - first,
                                                              std::int64_t { 1 },
                                                              std::int64_t { AnalysisSnapshot::maxWaveColumns }));
    const std::int64_t oldest = completedColumns - columnFill;

    std::fill (out.waveMin, out.waveMin + AnalysisSnapshot::maxWaveColumns, 0.0f);
    std::fill (out.waveMax, out.waveMax + AnalysisSnapshot::maxWaveColumns, 0.0f);
    std::fill (out.waveRms, out.waveRms + AnalysisSnapshot::maxWaveColumns, 0.0f);

    const double columnWeight = static_cast<double> (samplesPerColumn);
    const double divisor = columnWeight * static_cast<double> (group);

    for (std::int32_t k = 0; k < count; ++k)
    {
        const std::int64_t begin = (first + k) * group;
        float mn = 0.0f;
        float mx = 0.0f;
        double sum = 0.0;

        // Stored columns in the ring first, then the one being filled.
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
        out.waveRms[k] = static_cast<float> (std::sqrt (sum / divisor));
    }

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
    const auto rawWidth = static_cast<float> (total > 1.0e-12
                                                  ? 100.0 * std::sqrt (std::max (0.0, (total - 2.0 * sumLR) / (2.0 * total)))
                                                  : 0.0);

    const float k = 1.0f - std::exp (dt / -0.12f);
    out.correlation += (rawCorrelation - out.correlation) * k;
    out.stereoWidth += (rawWidth - out.stereoWidth) * k;
    out.correlation = out.correlation > 1.0f ? 1.0f : std::max (out.correlation, -1.0f);
    out.stereoWidth = out.stereoWidth > 100.0f ? 100.0f : std::max (out.stereoWidth, 0.0f);

    out.stereoPoints = n > 0 ? pointsCount : 0;

    // The newest pairs, oldest first.
    for (std::int32_t i = 0; i < out.stereoPoints; ++i)
    {
        const auto idx = (pointsWrite - pointsCount + i + pointCapacity) % pointCapacity;
        out.stereoLeft[i] = pointsLeft[idx];
        out.stereoRight[i] = pointsRight[idx];
    }

    sumLL = sumRR = sumLR = 0.0;
}

void SignalAnalyzer::updateLevels (AnalysisSnapshot& out, std::int32_t n, double rate, float dt, bool stale) noexcept
{
    const float t = n > 0 ? static_cast<float> (n / rate) : (stale ? dt : 0.0f);
    const double k = 1.0 - std::exp (-4.0 * static_cast<double> (t));   // 0.25 s of audio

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
