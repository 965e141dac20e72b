// orvex-logo OUTFILE [PREVIEW.png]
//
// Draws the maker's logo (the wordmark KORLUNE with a crescent in its O, and the tagline PLUGINS
// between two rules) and writes it as the embedded resource: a zlib stream of the width and the
// height (little-endian 32-bit) followed by the rows of straight (not premultiplied) RGBA bytes.
// The output is committed as resources/KorluneLogo.rgba.z; this tool is run by hand after a
// change of the artwork. With PREVIEW.png it also writes the image as a PNG to look at.
//
// The tagline is dark and lies inside the band from 27 % to 73 % of the width and 71 % to 90 % of
// the height, which the top bar recolours to the text colour on the dark themes; everything else
// is coloured to read on light and dark panels alike.
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>
#include <vector>

namespace
{
constexpr int logoWidth = 1995, logoHeight = 788;

const juce::Colour wordmarkStart (0xff0fa3a8); // teal
const juce::Colour wordmarkEnd (0xff6a5cf0);   // violet
const juce::Colour crescentColour (0xfff5a524);
const juce::Colour taglineColour (0xff2a2f38);

// One letter of the stroke alphabet: its centre lines in a box one unit high (y down) and
// `width` units wide, stroked with round caps and joins.
struct Glyph
{
    float width;
    juce::Path lines;
};

// JUCE's arc angles run clockwise from twelve o'clock.
void arc (juce::Path& p, float cx, float cy, float r, float from, float to, bool newSubPath = false)
{
    p.addCentredArc (cx, cy, r, r, 0.0f, from, to, newSubPath);
}

Glyph glyphFor (juce::juce_wchar letter)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    juce::Path p;

    switch (letter)
    {
        case 'K':
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (0.0f, 1.0f);
            p.startNewSubPath (0.58f, 0.0f);
            p.lineTo (0.02f, 0.58f);
            p.startNewSubPath (0.22f, 0.39f);
            p.lineTo (0.60f, 1.0f);
            return { 0.60f, p };
        case 'R':
            p.startNewSubPath (0.0f, 1.0f);
            p.lineTo (0.0f, 0.0f);
            p.lineTo (0.31f, 0.0f);
            arc (p, 0.31f, 0.27f, 0.27f, 0.0f, pi);
            p.lineTo (0.0f, 0.54f);
            p.startNewSubPath (0.26f, 0.54f);
            p.lineTo (0.58f, 1.0f);
            return { 0.58f, p };
        case 'P':
            p.startNewSubPath (0.0f, 1.0f);
            p.lineTo (0.0f, 0.0f);
            p.lineTo (0.32f, 0.0f);
            arc (p, 0.32f, 0.28f, 0.28f, 0.0f, pi);
            p.lineTo (0.0f, 0.56f);
            return { 0.60f, p };
        case 'L':
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (0.0f, 1.0f);
            p.lineTo (0.50f, 1.0f);
            return { 0.50f, p };
        case 'U':
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (0.0f, 0.69f);
            arc (p, 0.31f, 0.69f, 0.31f, 1.5f * pi, 0.5f * pi);
            p.lineTo (0.62f, 0.0f);
            return { 0.62f, p };
        case 'N':
            p.startNewSubPath (0.0f, 1.0f);
            p.lineTo (0.0f, 0.0f);
            p.lineTo (0.64f, 1.0f);
            p.lineTo (0.64f, 0.0f);
            return { 0.64f, p };
        case 'E':
            p.startNewSubPath (0.52f, 0.0f);
            p.lineTo (0.0f, 0.0f);
            p.lineTo (0.0f, 1.0f);
            p.lineTo (0.52f, 1.0f);
            p.startNewSubPath (0.0f, 0.5f);
            p.lineTo (0.42f, 0.5f);
            return { 0.52f, p };
        case 'I':
            p.startNewSubPath (0.0f, 0.0f);
            p.lineTo (0.0f, 1.0f);
            return { 0.0f, p };
        case 'G':
            // From the upper right, anticlockwise round to the right-hand middle, then the bar.
            arc (p, 0.5f, 0.5f, 0.5f, 0.25f * pi, -1.5f * pi, true);
            p.lineTo (0.56f, 0.5f);
            return { 1.0f, p };
        case 'S':
            p.addCentredArc (0.28f, 0.25f, 0.28f, 0.25f, 0.0f, 0.32f * pi, -pi, true);
            p.addCentredArc (0.28f, 0.75f, 0.28f, 0.25f, 0.0f, 0.0f, 1.32f * pi);
            return { 0.56f, p };
        case 'O':
            arc (p, 0.5f, 0.5f, 0.51f, 0.0f, 2.0f * pi, true);
            p.closeSubPath();
            return { 1.0f, p };
        default:
            break;
    }
    return { 0.5f, p };
}

struct Word
{
    juce::Path strokes;            // outlined, ready to fill
    juce::Rectangle<float> capBox; // the letters' unit boxes together (without the stroke)
    std::vector<juce::Rectangle<float>> letterBoxes;
};

// `text` in the stroke alphabet at cap height `capHeight`, `tracking` between letters, its cap box
// centred on `centre`.
Word layWord (const juce::String& text, float capHeight, float strokeWidth, float tracking, juce::Point<float> centre)
{
    std::vector<Glyph> glyphs;
    float width = 0.0f;

    for (auto c : text)
    {
        glyphs.push_back (glyphFor (c));
        width += glyphs.back().width * capHeight;
    }
    width += tracking * static_cast<float> (glyphs.size() - 1);

    Word word;
    word.capBox = { centre.x - width / 2.0f, centre.y - capHeight / 2.0f, width, capHeight };
    const juce::PathStrokeType stroke (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    float x = word.capBox.getX();

    for (const auto& glyph : glyphs)
    {
        juce::Path placed (glyph.lines);
        placed.applyTransform (juce::AffineTransform::scale (capHeight).translated (x, word.capBox.getY()));
        juce::Path outline;
        stroke.createStrokedPath (outline, placed);
        word.strokes.addPath (outline);
        word.letterBoxes.emplace_back (x, word.capBox.getY(), glyph.width * capHeight, capHeight);
        x += glyph.width * capHeight + tracking;
    }
    return word;
}

// The angle of `p` seen from `centre`, in the framework's arc convention.
float angleOf (juce::Point<float> centre, juce::Point<float> p)
{
    return std::atan2 (p.x - centre.x, centre.y - p.y);
}

// Disc a minus disc b (b overlapping a's edge), drawn as two arcs between their crossings.
juce::Path crescent (juce::Point<float> a, float ra, juce::Point<float> b, float rb)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const auto d = a.getDistanceFrom (b);
    const auto along = (ra * ra - rb * rb + d * d) / (2.0f * d);
    const auto half = std::sqrt (ra * ra - along * along);
    const auto unit = (b - a) / d;
    const auto mid = a + unit * along;
    const juce::Point<float> perpendicular (-unit.y, unit.x);
    const auto p1 = mid + perpendicular * half;
    const auto p2 = mid - perpendicular * half;

    // Round a from p1 to p2 the long way, on the side away from b.
    auto a1 = angleOf (a, p1), a2 = angleOf (a, p2);
    const auto away = angleOf (a, a - unit);
    auto through = [twoPi] (float from, float to, float via)
    {
        // `to` shifted by whole turns so that going from `from` towards it passes `via`.
        auto forward = to;
        while (forward <= from)
            forward += twoPi;
        auto v = via;
        while (v <= from)
            v += twoPi;
        if (v < forward)
            return forward;
        auto backward = to;
        while (backward >= from)
            backward -= twoPi;
        return backward;
    };
    a2 = through (a1, a2, away);

    // Back along b from p2 to p1 on the side facing a.
    auto b2 = angleOf (b, p2), b1 = angleOf (b, p1);
    b1 = through (b2, b1, angleOf (b, a));

    juce::Path path;
    path.addCentredArc (a.x, a.y, ra, ra, 0.0f, a1, a2, true);
    path.addCentredArc (b.x, b.y, rb, rb, 0.0f, b2, b1, false);
    path.closeSubPath();
    return path;
}

juce::Image drawLogo()
{
    juce::Image image (juce::Image::ARGB, logoWidth, logoHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    const auto w = static_cast<float> (logoWidth);
    const auto h = static_cast<float> (logoHeight);

    // The wordmark across the upper two thirds.
    const float capHeight = 266.0f, stroke = 56.0f;
    const auto word = layWord ("KORLUNE", capHeight, stroke, stroke + 42.0f, { w / 2.0f, 292.0f });
    const auto left = word.capBox.getX() - stroke / 2.0f;
    const auto right = word.capBox.getRight() + stroke / 2.0f;
    g.setGradientFill (juce::ColourGradient (wordmarkStart, left, 0.0f, wordmarkEnd, right, 0.0f, false));
    g.fillPath (word.strokes);

    // A crescent moon inside the O.
    const auto ring = word.letterBoxes[1];
    const auto centre = ring.getCentre();
    g.setColour (crescentColour);
    g.fillPath (crescent (centre, 70.0f, centre + juce::Point<float> (32.0f, -23.0f), 59.0f));

    // The tagline, centred in the recoloured band, between two rules.
    const auto taglineCentre = juce::Point<float> (w / 2.0f, h * 0.805f);
    const auto tagline = layWord ("PLUGINS", 108.0f, 30.0f, 58.0f, taglineCentre);
    g.setColour (taglineColour);
    g.fillPath (tagline.strokes);

    const float ruleThickness = 16.0f;
    const auto bandLeft = w * 0.27f, bandRight = w * 0.73f;
    const auto ruleY = taglineCentre.y;
    juce::Path rules;
    rules.addRoundedRectangle (left, ruleY - ruleThickness / 2.0f, bandLeft - 36.0f - left, ruleThickness,
                               ruleThickness / 2.0f);
    rules.addRoundedRectangle (bandRight + 36.0f, ruleY - ruleThickness / 2.0f, right - bandRight - 36.0f,
                               ruleThickness, ruleThickness / 2.0f);
    g.setGradientFill (juce::ColourGradient (wordmarkStart, left, 0.0f, wordmarkEnd, right, 0.0f, false));
    g.fillPath (rules);
    return image;
}

void appendLittleEndian (juce::MemoryBlock& block, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t> (value);
    const char bytes[] = { static_cast<char> (u & 0xff), static_cast<char> ((u >> 8) & 0xff),
                           static_cast<char> ((u >> 16) & 0xff), static_cast<char> ((u >> 24) & 0xff) };
    block.append (bytes, sizeof (bytes));
}

// Width, height and straight RGBA rows, zlib-compressed at the highest level.
juce::MemoryBlock encode (const juce::Image& image)
{
    juce::MemoryBlock raw;
    appendLittleEndian (raw, image.getWidth());
    appendLittleEndian (raw, image.getHeight());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<char> row (static_cast<size_t> (image.getWidth()) * 4);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y); // straight, not premultiplied
            auto* out = row.data() + static_cast<size_t> (x) * 4;
            out[0] = static_cast<char> (colour.getRed());
            out[1] = static_cast<char> (colour.getGreen());
            out[2] = static_cast<char> (colour.getBlue());
            out[3] = static_cast<char> (colour.getAlpha());
        }
        raw.append (row.data(), row.size());
    }

    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, 9); // windowBits 0: the zlib format
        zlib.write (raw.getData(), raw.getSize());
        zlib.flush();
    }
    return compressed.getMemoryBlock();
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::cerr << "usage: orvex-logo OUTFILE [PREVIEW.png]\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto image = drawLogo();
    const auto block = encode (image);
    const auto out = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! out.replaceWithData (block.getData(), block.getSize()))
    {
        std::cerr << "orvex-logo: cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    if (argc == 3)
    {
        const auto preview = cwd.getChildFile (juce::String::fromUTF8 (argv[2]));
        preview.deleteFile();
        juce::FileOutputStream stream (preview);
        juce::PNGImageFormat png;

        if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        {
            std::cerr << "orvex-logo: cannot write " << preview.getFullPathName() << "\n";
            return 1;
        }
    }

    std::cout << out.getFileName() << ": " << image.getWidth() << " x " << image.getHeight() << ", " << block.getSize()
              << " bytes\n";
    return 0;
}
