// The live editor the gallery draws its editor sheets from.
#include "graphs/SpectrumGeometry.h"
#include "tools/gallery/LiveEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orvex
{
// The editor analyses its 1 kHz sine at the signal's own rate: the spectrum's peak lies on the
// background's 1k grid line, compact and expanded.
TEST (LiveEditor, SinePeakSitsOnTheOneKilohertzLine)
{
    for (const bool expanded : { false, true })
    {
        gallery::LiveEditor live (expanded, 0);
        live.run (120);
        const auto& panel = live.editor->getSpectrumPanel();
        const auto* levels = panel.getDisplay()[0];
        const auto peak = static_cast<int> (std::max_element (levels, levels + spectrum::numBands) - levels);

        const auto plot = panel.getPlotArea();
        const auto bandWidth = plot.getWidth() / static_cast<float> (spectrum::lastBand);
        const auto peakX = plot.getX() + static_cast<float> (peak) * bandWidth;
        const auto lineX =
            plot.getX() + static_cast<float> (std::log (1000.0 / 20.0) / std::log (1000.0)) * plot.getWidth();
        EXPECT_NEAR (peakX, lineX, bandWidth) << (expanded ? "expanded" : "compact") << ", peak in band " << peak;
    }
}
} // namespace orvex
