#pragma once

#include "plugin/RelaxedAtomic.h"
#include "plugin/StereoFifo.h"

#include <atomic>
#include <cstdint>

namespace orvex
{
// The settings record of one instance. The host's state thread writes it while the message
// thread reads it, so every field is a relaxed atomic word.
struct Preferences
{
    RelaxedAtomic<std::int32_t> mode { 0 };      // 0 spectrum, 1 stereo, 2 levels, 3 waveform
    RelaxedAtomic<std::int32_t> style { 2 };     // 0 line, 1 fill, 2 line and fill
    RelaxedAtomic<std::int32_t> smoothing { 1 }; // 0 fast, 1 medium, 2 slow
    RelaxedAtomic<bool> frozen { false };
    RelaxedAtomic<bool> expanded { false };
    RelaxedAtomic<std::int32_t> displayedSmoothing { 1 };
    RelaxedAtomic<float> hoverHz { 247.0f };
    RelaxedAtomic<std::int32_t> fps { 60 };
    RelaxedAtomic<bool> pinned { true };
    RelaxedAtomic<std::int32_t> colourMap { 0 };      // 0..6
    RelaxedAtomic<std::int32_t> waveformWindow { 2 }; // history of 1 << n seconds, n in 0..3
};

// State shared by one processor and its session.
struct alignas (64) ProcessorUiState
{
    StereoFifo fifo;
    Preferences preferences;
    std::atomic<bool> uiActive { false };
    std::atomic<bool> processorClosing { false };
    std::atomic<double> sampleRate { 44100.0 };
};
} // namespace orvex
