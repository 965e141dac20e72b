#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orvex
{
// Paints a min/max envelope straight into the pixels of an opaque RGB image: what filling the
// closed outline between two polylines and then stroking each of them (round joints, butt ends)
// through the framework's renderer would give, with exact area coverage for the fill and the
// strokes sampled finely across each pixel column. It costs time in proportion to the pixels it
// touches, not to the number of edges crossing a scanline, so a spiky outline stays cheap.
//
// The two polylines share their x positions, which must rise from vertex to vertex, and the
// upper one must not lie below the lower one (in y, which grows downwards) at any vertex.
class EnvelopeRaster
{
public:
    struct Style
    {
        juce::Colour colour; // the fill's and the lines' colour, with its alpha
        bool fill = true;
        bool lines = true;
        float lineWidth = 0.8f; // in image pixels
    };

    // Sub-columns per pixel at which the strokes are sampled.
    static constexpr int lineSamples = 16;

    // Makes room for polylines of up to `vertices` points, so that painting allocates nothing.
    void reserve (int vertices);

    // Vertex coordinates in the image's pixels; anything outside the image is left out.
    void paint (juce::Image& target, const float* xs, const float* upper, const float* lower, int count,
                const Style& style);

private:
    struct Piece
    {
        float width, upperA, upperB, lowerA, lowerB;
    };

    // A stroke segment's two long edges, the segment moved by half the line width to either
    // side; its ends are covered by the discs of the round joints.
    struct Edges
    {
        float ax, ay, bx, by, cx, cy, dx, dy;
    };

    std::vector<Piece> pieces;
    std::vector<Edges> upperEdges, lowerEdges;
    // Per pixel column, the rows fully inside the fill: blended row by row after the columns,
    // along the image's memory.
    std::vector<int> runFrom, runTo;
};
} // namespace orvex
