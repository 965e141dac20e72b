/*
 * Checks how rendered graph backgrounds are cached, bounded in size, coloured and drawn. The cache
 * tests store plain images under numbered keys and read the entries back, which tells eviction by
 * count, by bytes and by last use apart. Later ones go through renderGraphBackground, which calls
 * the paint function on a miss in the cache it is given. The GraphBackgroundCache tests each build
 * a local cache, so no entry carries over between them.
 */
#include "graphs/ColourMapGradient.h"
#include "graphs/GraphBackground.h"
#include "graphs/GraphBackgroundCache.h"
#include "ui_kit/KorluneLookAndFeel.h"

#include "tests/ui_kit/DrawingHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvex
{
namespace
{
// The width alone varies, so each n gives a distinct key: number 3 is 103 wide. These sizes do not
// describe the images stored.
GraphBackgroundKey keyNumber (int n)
{
    return { graphKinds::spectrum, 100 + n, 50, 1, 0, 0 };
}

// Costs 4 x 4 x 4 = 64 bytes, the unit behind the small totals below.
juce::Image smallImage()
{
    return juce::Image (juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
}

// Takes the 100 off again, so the result lists the key numbers in the order the cache holds its
// entries.
std::vector<int> storedWidths (const GraphBackgroundCache& cache)
{
    std::vector<int> widths;
    for (const auto& entry : cache.getEntries())
        widths.push_back (entry.key.width - 100);
    return widths;
}
} // namespace

TEST (GraphBackgroundCache, KeepsTheTwelveMostRecentlyUsed)
{
    GraphBackgroundCache cache;

    for (int n = 0; n < 13; ++n)
        cache.store (keyNumber (n), smallImage());

    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_FALSE (cache.find (keyNumber (0)).isValid());

    // A hit refreshes an entry: the next store evicts the second oldest instead.
    EXPECT_TRUE (cache.find (keyNumber (1)).isValid());
    cache.store (keyNumber (13), smallImage());
    // Entry 1 keeps its place at the front though it was used after 3 to 12: a hit changes its
    // last use but does not move it, so position says nothing about the order of eviction.
    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 }));
    EXPECT_EQ (cache.getTotalBytes(), 12 * 64);
}

TEST (GraphBackgroundCache, StoringAPresentKeyChangesNothing)
{
    GraphBackgroundCache cache;
    const auto first = smallImage();
    cache.store (keyNumber (0), first);
    cache.store (keyNumber (1), smallImage());
    const auto useBefore = cache.getEntries()[0].lastUse;

    // A replacement would show in the total: 8 x 8 pixels take 256 bytes, which would make it 320
    // instead of 128.
    cache.store (keyNumber (0), juce::Image (juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType()));

    ASSERT_EQ (cache.getEntries().size(), 2u);
    // Storing under a present key does not count as a use, unlike a hit in find().
    EXPECT_EQ (cache.getEntries()[0].lastUse, useBefore);
    // Image equality in JUCE means the same shared pixel data, not equal pixels, so this shows
    // that the first image itself is still held.
    EXPECT_EQ (cache.getEntries()[0].image, first);
    EXPECT_EQ (cache.getTotalBytes(), 2 * 64);
}

TEST (GraphBackgroundCache, ByteLimitIsInclusive)
{
    GraphBackgroundCache cache;
    cache.store (keyNumber (0), smallImage());
    cache.store (keyNumber (1), smallImage());

    // 25,165,828 bytes: one pixel too many. Nothing stored, nothing evicted.
    cache.store (keyNumber (2), juce::Image (juce::Image::ARGB, 3072 * 2048 + 1, 1, false, juce::SoftwareImageType()));
    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 0, 1 }));

    // Exactly 25,165,824 bytes: stored, and everything else makes room for it.
    cache.store (keyNumber (3), juce::Image (juce::Image::ARGB, 3072, 2048, false, juce::SoftwareImageType()));
    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 3 }));
    EXPECT_EQ (cache.getTotalBytes(), 25165824);
}

// Under the byte limit the least recently used images go first, one at a time, until the new one
// fits: a refreshed entry outlives older ones, and eviction stops as soon as there is room.
TEST (GraphBackgroundCache, EvictsByLastUseUntilTheImageFits)
{
    GraphBackgroundCache cache;
    // 2048 x 1024 x 4 = 8,388,608 bytes. The pixels are left uncleared because nothing here reads
    // them.
    const auto eightMiB = [] { return juce::Image (juce::Image::ARGB, 2048, 1024, false, juce::SoftwareImageType()); };

    for (int n = 0; n < 3; ++n) // three times 8 MiB: the cache is full to the byte
        cache.store (keyNumber (n), eightMiB());
    EXPECT_EQ (cache.getTotalBytes(), 25165824);

    cache.store (keyNumber (3), smallImage());
    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 1, 2, 3 }));

    // 16 MiB: 2 and then the small 3 must go; 1 was used last and stays.
    EXPECT_TRUE (cache.find (keyNumber (1)).isValid());
    // Held before: 16,777,280 bytes. Adding 16,777,216 gives 33,554,496; dropping 2 leaves
    // 25,165,888, still 64 over the limit, and dropping 3 leaves exactly 25,165,824, which fits.
    cache.store (keyNumber (4), juce::Image (juce::Image::ARGB, 2048, 2048, false, juce::SoftwareImageType()));
    EXPECT_EQ (storedWidths (cache), (std::vector<int> { 1, 4 }));
    EXPECT_EQ (cache.getTotalBytes(), 25165824);
}

TEST (GraphBackgroundCache, EqualKeysShareOneRenderedImage)
{
    GraphBackgroundCache cache;
    KorluneLookAndFeel lookAndFeel;
    juce::Component first, second, otherTheme;
    KorluneLookAndFeel darkLookAndFeel;
    darkLookAndFeel.setTheme (3);

    for (auto* c : { &first, &second, &otherTheme })
        c->setSize (120, 60);

    first.setLookAndFeel (&lookAndFeel);
    second.setLookAndFeel (&lookAndFeel);
    otherTheme.setLookAndFeel (&darkLookAndFeel);

    int paints = 0;
    const auto paint = [&paints] (juce::Graphics& g)
    {
        ++paints;
        g.fillAll (juce::Colours::red);
    };

    const auto a = renderGraphBackground (first, graphKinds::spectrum, 2, paint, cache);
    const auto b = renderGraphBackground (second, graphKinds::spectrum, 2, paint, cache);
    const auto c = renderGraphBackground (otherTheme, graphKinds::spectrum, 2, paint, cache);
    const auto d = renderGraphBackground (first, graphKinds::spectrum, 4, paint, cache);

    // a, c and d are rendered: c differs in theme and d in the number after the kind. b finds a's
    // entry although another component asks, so the key does not depend on the component's
    // identity.
    EXPECT_EQ (paints, 3);
    EXPECT_EQ (a, b);
    EXPECT_NE (a, c);
    EXPECT_NE (a, d);
    // Rendered at scale 2, so 120 x 60 becomes 240 x 120, while the key below keeps the
    // component's own size.
    EXPECT_EQ (a.getWidth(), 240);
    EXPECT_EQ (a.getHeight(), 120);
    EXPECT_EQ (a.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (cache.getEntries()[0].key, (GraphBackgroundKey { graphKinds::spectrum, 120, 60, 1, 2, 0 }));
    EXPECT_EQ (cache.getEntries()[1].key.themeIndex, 3);

    // Too small to render: a null image, and no paint.
    juce::Component empty;
    empty.setSize (0, 60);
    EXPECT_FALSE (renderGraphBackground (empty, graphKinds::spectrum, 0, paint, cache).isValid());
    EXPECT_EQ (paints, 3);

    // JUCE expects no component to refer to a LookAndFeel when that is destroyed, and
    // darkLookAndFeel, declared after the components, goes before them.
    for (auto* component : { &first, &second, &otherTheme })
        component->setLookAndFeel (nullptr);
}

// The largest sizes a window may take must never ask for an image beyond the budget.
TEST (GraphBackgroundCache, ImagesStayWithinTheBudgetAtTheLargestSizes)
{
    // A scale of 0 marks a size that must be scaled below 2 to fit; any other value is the exact
    // scale expected.
    struct Case
    {
        int width, height;
        float scale;
    };

    // 2048 x 1024 at scale 2 takes 4096 x 2048 x 4 = 33,554,432 bytes and must still pass
    // uncapped, while 4096 x 2160 would take 141,557,760 and must be reduced.
    for (const auto& size :
         { Case { 852, 589, 2.0f }, Case { 2048, 1024, 2.0f }, Case { 2896, 2896, 0.0f }, Case { 16384, 10000, 0.0f },
           Case { 16384, 1, 2.0f }, Case { 1, 10000, 2.0f }, Case { 4096, 2160, 0.0f } })
    {
        const auto bounds = graphImageBounds (size.width, size.height);
        // Widened before the multiplication, so that bounds far too large show up as such instead
        // of overflowing int.
        const auto bytes = static_cast<std::int64_t> (bounds.getWidth()) * bounds.getHeight() * 4;
        EXPECT_LE (bytes, maxGraphImageBytes) << size.width << " x " << size.height;

        if (size.scale > 0.0f)
        {
            EXPECT_EQ (graphImageScale (size.width, size.height), size.scale);
        }
        else
        {
            // Capped, but no smaller than it has to be.
            EXPECT_LT (graphImageScale (size.width, size.height), 2.0f);
            EXPECT_GT (bytes, maxGraphImageBytes * 99 / 100) << size.width << " x " << size.height;
        }
    }

    // A real render at the largest editor size: the image is bounded and the drawing still
    // covers the whole component.
    GraphBackgroundCache cache;
    juce::Component huge;
    huge.setSize (16384, 10000);
    const auto image = renderGraphBackground (
        huge, graphKinds::spectrum, 0, [] (juce::Graphics& g) { g.fillAll (juce::Colours::green); }, cache);
    EXPECT_LE (static_cast<std::int64_t> (image.getWidth()) * image.getHeight() * 4, maxGraphImageBytes);
    EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1), juce::Colours::green);
    // The image comes within one percent of the render budget, which is at least 33,554,432 bytes
    // by the cases above, so it exceeds the cache's 25,165,824. The caller still gets it.
    EXPECT_TRUE (cache.getEntries().empty()); // over the cache's own limit
}

TEST (ColourMapGradient, FollowsTheMapAtItsStops)
{
    KorluneLookAndFeel lookAndFeel;
    lookAndFeel.setColourMap (2);
    juce::Component component;
    component.setLookAndFeel (&lookAndFeel);

    const auto gradient = makeColourMapGradient (component, { 10.0f, 5.0f }, { 110.0f, 5.0f }, 0.5f);
    EXPECT_FALSE (gradient.isRadial);
    EXPECT_EQ (gradient.point1, juce::Point<float> (10.0f, 5.0f));
    EXPECT_EQ (gradient.point2, juce::Point<float> (110.0f, 5.0f));
    ASSERT_EQ (gradient.getNumColours(), 5);

    for (int i = 0; i < 5; ++i)
    {
        const auto position = static_cast<float> (i) * 0.25f;
        EXPECT_DOUBLE_EQ (gradient.getColourPosition (i), position);
        EXPECT_EQ (gradient.getColour (i), lookAndFeel.colourMapColour (position).withAlpha (0.5f));
    }

    // Alpha 0: transparent, yet the colours still follow the map.
    const auto clear = makeColourMapGradient (component, { 10.0f, 5.0f }, { 110.0f, 5.0f }, 0.0f);
    EXPECT_EQ (clear.getColour (4).getAlpha(), 0);
    // juce::Colour keeps red, green and blue apart from alpha, so they can be recovered even at
    // alpha 0.
    EXPECT_EQ (clear.getColour (4).withAlpha (1.0f), lookAndFeel.colourMapColour (1.0f).withAlpha (1.0f));

    // Swapped points mirror the colours across the span.
    const auto mirrored = makeColourMapGradient (component, { 110.0f, 5.0f }, { 10.0f, 5.0f }, 1.0f);
    const auto forward = makeColourMapGradient (component, { 10.0f, 5.0f }, { 110.0f, 5.0f }, 1.0f);
    // Paints the gradient across a 120 x 10 image and reads one pixel of row 5.
    const auto sample = [] (const juce::ColourGradient& g, float x)
    {
        return test::render (120, 10,
                             [&] (juce::Graphics& gc)
                             {
                                 gc.setGradientFill (g);
                                 gc.fillAll();
                             })
            .getPixelAt (juce::roundToInt (x), 5);
    };
    // Pixel centres 30.5 and 89.5 lie mirrored about the middle, 60.
    EXPECT_TRUE (test::near (sample (mirrored, 30.0f), sample (forward, 89.0f)));
    EXPECT_TRUE (test::near (sample (mirrored, 100.0f), sample (forward, 19.0f)));
    // The pixel centre 10.5 lies 0.005 along the span, so its colour is close to the first stop
    // but need not equal it.
    EXPECT_TRUE (test::near (sample (forward, 10.0f), lookAndFeel.colourMapColour (0.0f)));

    component.setLookAndFeel (nullptr);
}

// The copy drawn 1:1 gives the pixels of the stretched draw of the cached image.
TEST (GraphBackground, DeviceCopyMatchesTheStretchedImage)
{
    GraphBackgroundCache& cache = GraphBackgroundCache::instance();
    juce::ignoreUnused (cache);

    juce::Component component;
    // Odd sizes give a fractional device size at scale 1.5, 151.5 x 85.5, so the last row and
    // column are partly covered.
    component.setSize (101, 57);
    const auto paint = [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillRoundedRectangle (3.5f, 2.5f, 90.0f, 50.0f, 4.0f);
        g.setColour (juce::Colours::blue);
        for (int x = 5; x < 100; x += 7)
            g.drawVerticalLine (x, 4.0f, 50.0f);
        // Every channel of its own, so that each one is compared.
        g.setColour (juce::Colour (0xd030a060));
        g.fillEllipse (40.5f, 20.25f, 30.0f, 20.0f);
        g.drawText ("dB", 10, 10, 30, 14, juce::Justification::centred);
    };

    GraphBackground background;
    background.render (component, graphKinds::waveform, 77, paint);
    // Without an image both draws could come out blank and agree, so the test stops here.
    ASSERT_TRUE (background.getImage().isValid());

    // The background is rendered once above, so draw() alone has to bring the device copy to each
    // new scale.
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
    {
        const auto w = juce::roundToInt (101 * scale), h = juce::roundToInt (57 * scale);
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, 101.0f, 57.0f);
        const auto direct = test::render (w, h,
                                          [&] (juce::Graphics& g)
                                          {
                                              g.addTransform (juce::AffineTransform::scale (scale));
                                              g.drawImage (background.getImage(), area);
                                          });
        const auto viaCopy = test::render (w, h,
                                           [&] (juce::Graphics& g)
                                           {
                                               g.addTransform (juce::AffineTransform::scale (scale));
                                               background.draw (g, area);
                                           });

        // Rounded up so that a partly covered last column has its pixel: 101, 152 and 202 for the
        // three scales.
        EXPECT_EQ (background.getDeviceCopy().getWidth(), static_cast<int> (std::ceil (101 * scale)));
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Premultiplied, so that the colour of a nearly clear pixel does not count.
                const auto a = direct.getPixelAt (x, y).getPixelARGB();
                const auto b = viaCopy.getPixelAt (x, y).getPixelARGB();
                worst = std::max ({ worst, std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                                    std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()) });
            }
        EXPECT_LE (worst, 2) << "scale " << scale;
    }
}
} // namespace orvex
