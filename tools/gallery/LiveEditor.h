#pragma once

#include "editor/OrvexEditor.h"
#include "editor/OrvexSession.h"
#include "plugin/OrvexProcessor.h"
#include "tools/gallery/AnalyzerFixtures.h"

#include <algorithm>
#include <memory>

namespace orvex::gallery
{
// An editor on a session that counts everything as on screen and runs on its own clock, fed with a
// generated signal one 60 Hz tick at a time: the editor as a host shows it, without a display.
class LiveEditor
{
public:
    LiveEditor (bool expanded, int mode, int theme = 1, int colourMap = 0)
        : signal (fixtures::makeSineAndPinkNoise (6.0))
    {
        // As a host would before it plays: the analysis then runs at the signal's rate.
        processor.prepareToPlay (signal.sampleRate, 512);
        auto& prefs = processor.getUiState()->preferences;
        prefs.expanded = expanded;
        prefs.mode = mode;
        prefs.colourMap = colourMap;
        session = std::make_unique<OrvexSession> (
            processor.getUiState(), [] (const juce::Component&) { return true; }, [this] { return clockMs; });
        session->setTheme (theme, false);
        editor = std::make_unique<OrvexEditor> (processor, *session, checker);
        editor->setExpanded (expanded);
        editor->setSize (expanded ? 1200 : 480, expanded ? 703 : 190);
        session->updateActivity();
    }

    ~LiveEditor()
    {
        editor.reset();
        session.reset();
    }

    // One tick's worth of the signal into the FIFO, then the tick.
    void tick()
    {
        const auto perTick = static_cast<int> (signal.sampleRate / 60.0);
        auto& fifo = processor.getUiState()->fifo;
        const auto size = static_cast<int> (signal.left.size());
        const auto start = (position % (size - perTick));
        fifo.push (signal.left.data() + start, signal.right.data() + start, static_cast<std::uint32_t> (perTick));
        position += perTick;
        clockMs += 1000.0 / 60.0;
        session->tick();
    }

    void run (int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            tick();
    }

    // Paints the whole editor into `image` at `scale` pixels per unit.
    void paint (juce::Image& image, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, false);
    }

    juce::Image snapshot (float scale)
    {
        juce::Image image (juce::Image::RGB, juce::roundToInt (static_cast<float> (editor->getWidth()) * scale),
                           juce::roundToInt (static_cast<float> (editor->getHeight()) * scale), true,
                           juce::SoftwareImageType());
        paint (image, scale);
        return image;
    }

    OrvexProcessor processor;
    korluneupdates::Checker checker { korluneupdates::Checker::Settings {} };
    std::unique_ptr<OrvexSession> session;
    std::unique_ptr<OrvexEditor> editor;

private:
    fixtures::StereoSignal signal;
    int position = 0;
    double clockMs = 1000.0;
};
} // namespace orvex::gallery
