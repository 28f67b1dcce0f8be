/*
 * Checks what the pedal editor paints, both as a rendered snapshot and as the recorded sequence of
 * paint's own drawing calls. EditorPainting opens an editor at 100 percent and compares snapshot
 * pixels either with fixed colours or with the background picture drawn separately. PaintCalls
 * records the fills, image transforms and font heights of paint alone and compares them in order.
 * Positions come in the picture's design coordinates and are mapped to editor pixels by scale and
 * the 28-pixel bar. A probe tick lights the lamp, and dropping the background image switches paint
 * to the vector pedal.
 */
#include "editor/EmbeddedImages.h"
#include "tests/editor/DrawRecorder.h"
#include "tests/editor/EditorTestSupport.h"

namespace pellax
{
namespace
{

// At 100 percent: 520 x 943, one design pixel is 520 / 768 editor pixels, below a 28-pixel bar.
constexpr float scale = 520.0f / 768.0f;

// Casting truncates toward zero, so the result is the pixel that contains the mapped point:
// designPixel (384, 1000) gives 384 × 520 / 768 = 260 and 1000 × 0.677 + 28 = 705.08, so (260,
// 705).
juce::Point<int> designPixel (float x, float y)
{
    return { (int) (x * scale), (int) (y * scale + 28.0f) };
}

class EditorPainting : public EditorTest
{
protected:
    // The size is set before the editor opens, so it is built at 100 percent, the size every
    // coordinate in these tests assumes.
    void SetUp() override
    {
        state().setProperty ("uiSizePercent", 100, nullptr);
        openEditor();
    }

    // Includes the child controls, as on screen, at scale 1 so snapshot pixels are editor pixels.
    juce::Image render() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    // The lamp's centre at 100 percent is (261.354, 92.323), its core 8.802 editor pixels across
    // each way, its highlight 3.961 around (258.889, 89.682).
    const juce::Point<float> lampCentre { 261.354f, 92.323f };
};

TEST_F (EditorPainting, ALitLampShowsItsCoreAndHighlightOverThePicture)
{
    // One call of the timer callback before rendering is what lights the lamp here.
    probe().tick();
    const auto image = render();

    // Each offset lies inside the core's 8.802-pixel radius but outside the highlight's 3.961
    // radius: (4, -5) lands near (265.4, 87.3), about 6.9 pixels from the highlight centre, so
    // only the core colour can show there.
    for (auto offset : { juce::Point<float> (4, 0), { 0, 4 }, { 3, 3 }, { -5, 4 }, { 4, -5 } })
    {
        const auto pixel = (lampCentre + offset).toInt();
        SCOPED_TRACE (pixel.toString());
        EXPECT_EQ (image.getPixelAt (pixel.x, pixel.y), juce::Colour (0xffe81c10));
    }

    // (258, 89) is about 1.1 pixels from the highlight centre, well inside its radius.
    EXPECT_EQ (image.getPixelAt (258, 89), juce::Colour (0xffff9080));
}

// With the lamp dark, the lens in the picture is all that shows there.
TEST_F (EditorPainting, AnUnlitLampLeavesThePicturesLensUntouched)
{
    const auto image = render();

    // The expected pixels come from drawing the same picture into the area below the bar at the
    // same resampling quality, so the match is exact only if the editor scales the picture the
    // same way and paints nothing over the lens.
    juce::Image picture (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (picture);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (loadEmbeddedImage ("background_png"), { 0.0f, 28.0f, 520.0f, 915.0f }, juce::RectanglePlacement::stretchToFit);
    }

    // A 64-pixel square around the lamp, wider than the largest lit halo of 62.495, rounded to
    // whole pixels: x runs from 229 up to 292.
    const auto lampArea = juce::Rectangle<float> (64.0f, 64.0f).withCentre (lampCentre).toNearestInt();

    // ASSERT stops at the first differing pixel, so a mismatch reports one coordinate instead of
    // thousands.
    for (int y = lampArea.getY(); y < lampArea.getBottom(); ++y)
        for (int x = lampArea.getX(); x < lampArea.getRight(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y), picture.getPixelAt (x, y)) << x << ", " << y;
}

// One expected colour at one editor pixel, with a name that is printed when it fails.
struct PixelCase
{
    const char* what;
    juce::Point<int> pixel;
    juce::uint32 colour;
};

// Without its picture the editor draws a plain pedal: body, panel and pad on the ground.
TEST_F (EditorPainting, AMissingPictureGivesTheVectorPedal)
{
    // Clearing the picture is what switches paint to the vector pedal.
    probe().dropBackgroundImage();
    const auto image = render();

    // In design pixels the recorded fills put the body at x 30 to 738 and y 8 to 1298, the panel
    // at 70 to 730 by 28 to 418 and the pad at 78 to 690 by 828 to 1242; so (50, 1000) is body
    // left of the pad, while (10, 600) and (100, 1320) fall just outside the body.
    const PixelCase cases[] {
        { "top bar ground", { 1, 1 }, 0xff050505 },
        { "body", designPixel (100, 600), 0xffc86418 },
        { "body beside the pad", designPixel (50, 1000), 0xffc86418 },
        { "panel", designPixel (100, 380), 0xff141210 },
        { "pad", designPixel (384, 1000), 0xff2a2a2a },
        { "ground below the body", designPixel (100, 1320), 0xff050505 },
        { "ground beside the body", designPixel (10, 600), 0xff050505 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (image.getPixelAt (c.pixel.x, c.pixel.y), juce::Colour (c.colour)) << c.what;
}

// Scans row by row and returns at the first exact colour match; an empty area gives false.
bool hasPixelOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;

    return false;
}

TEST_F (EditorPainting, TheVectorPedalLabelsItsKnobsAndShowsTheLitLamp)
{
    probe().dropBackgroundImage();
    probe().tick();
    const auto image = render();

    // The four label centres in design x; each label box is 140 by 34 design pixels at y 118,
    // mapped by the same scale and bar offset as designPixel.
    for (auto centreX : { 134.5f, 299.5f, 467.5f, 631.0f })
    {
        const auto labelBox = juce::Rectangle<float> (centreX - 70.0f, 118.0f, 140.0f, 34.0f)
                                  .transformedBy (juce::AffineTransform::scale (scale).translated (0.0f, 28.0f))
                                  .toNearestInt();
        // Any single pixel of exactly the label colour in the box passes; which glyphs are drawn
        // is not checked.
        EXPECT_TRUE (hasPixelOfColour (image, labelBox, juce::Colour (0xffe8e0cc))) << centreX;
    }

    // The lamp is still drawn without the picture: (3, 3) from its centre is in the core and clear
    // of the highlight.
    const auto core = (lampCentre + juce::Point<float> (3, 3)).toInt();
    EXPECT_EQ (image.getPixelAt (core.x, core.y), juce::Colour (0xffe81c10));
}

// The version line is grey text, right-aligned in its box below the pedal.
TEST_F (EditorPainting, TheVersionLineIsGreyTextAtTheRightOfItsBox)
{
    const auto image = render();
    // The band is the strip under the pedal, from y 915 to the editor's bottom edge at 943; the
    // box is where the text must stay.
    const juce::Rectangle<int> band (0, 915, 520, 28);
    const juce::Rectangle<float> box (195.0f, 917.688f, 311.458f, 17.604f);

    juce::Rectangle<int> text;
    float brightest = 0.0f;

    for (int y = band.getY(); y < band.getBottom(); ++y)
    {
        for (int x = band.getX(); x < band.getRight(); ++x)
        {
            const auto colour = image.getPixelAt (x, y);

            // Pixels brighter than 0.3 count as text, which leaves out the dark ground and the
            // faintest edges; each one is grown into a single bounding rectangle.
            if (colour.getBrightness() > 0.3f)
            {
                text = text.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : text.getUnion ({ x, y, 1, 1 });
                brightest = juce::jmax (brightest, colour.getBrightness());
                // Red within 2 of blue is taken as grey, allowing for rounding along the text's
                // edges.
                EXPECT_LE (std::abs (colour.getRed() - colour.getBlue()), 2) << x << ", " << y;
            }
        }
    }

    ASSERT_FALSE (text.isEmpty());
    EXPECT_TRUE (box.contains (text.toFloat())) << text.toString();
    // A right edge at 500 or beyond, in a 520-wide band, shows the text sits at the right of its
    // box, not at its left edge of 195.
    EXPECT_GE (text.getRight(), 500);
    // The brightest text pixel must come within 0.02 of the full grey's brightness.
    EXPECT_NEAR (brightest, juce::Colour (0xff8c8c8c).getBrightness(), 0.02f);
}

// One expected fill: its colour as ARGB and the bounds of the filled shape in editor pixels.
struct Shape
{
    juce::uint32 colour;
    juce::Rectangle<float> bounds;
};

// For one editor size, the two font heights paint should use.
struct PaintedSize
{
    int percent;
    float labelFont, versionFont;
};

// What paint itself draws, recorded call by call, without the child controls.
class PaintCalls : public EditorTest, public ::testing::WithParamInterface<PaintedSize>
{
protected:
    // Calls paint directly instead of painting the whole component, so only the editor's own
    // drawing is recorded, on a target the editor's size.
    DrawRecord paintEditor()
    {
        juce::Image target (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        DrawRecorder recorder (target);
        juce::Graphics g (recorder);
        editor->paint (g);
        return recorder.record;
    }

    // Compares in order: the counts must match, each colour exactly and each bound within 0.002
    // pixels, so an extra or reordered fill fails.
    static void expectShapes (const std::vector<DrawRecord::Fill>& fills, const std::vector<Shape>& expected)
    {
        ASSERT_EQ (fills.size(), expected.size());

        for (size_t i = 0; i < fills.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (fills[i].colour, juce::Colour (expected[i].colour));
            EXPECT_NEAR (fills[i].bounds.getX(), expected[i].bounds.getX(), 2.0e-3f);
            EXPECT_NEAR (fills[i].bounds.getY(), expected[i].bounds.getY(), 2.0e-3f);
            EXPECT_NEAR (fills[i].bounds.getWidth(), expected[i].bounds.getWidth(), 2.0e-3f);
            EXPECT_NEAR (fills[i].bounds.getHeight(), expected[i].bounds.getHeight(), 2.0e-3f);
        }
    }

    // The bounding square of a circle of the given diameter centred on the point, which is how the
    // fills record it.
    static juce::Rectangle<float> circle (juce::Point<float> centre, float diameter)
    {
        return juce::Rectangle<float> (diameter, diameter).withCentre (centre);
    }
};

// Halos 0.1 / 3, 0.1 / 2 and 0.1 of full alpha become the bytes 8, 13 and 26: 8.5 rounds to even.
TEST_F (PaintCalls, TheLitLampIsThreeHalosACoreAndAHighlightAtTheLens)
{
    state().setProperty ("uiSizePercent", 100, nullptr);
    openEditor();
    probe().tick();

    const auto calls = paintEditor();
    const juce::Point<float> lamp { 261.354f, 92.323f };

    // The halos share the lamp's centre and shrink by about 14.96 in diameter each step, from
    // 62.495 down to the 17.604 core; the highlight sits up and left of the centre.
    expectShapes (calls.fills, { { 0x08ff2010, circle (lamp, 62.495f) },
                                 { 0x0dff2010, circle (lamp, 47.531f) },
                                 { 0x1aff2010, circle (lamp, 32.568f) },
                                 { 0xffe81c10, circle (lamp, 17.604f) },
                                 { 0xffff9080, circle ({ 258.889f, 89.682f }, 7.922f) } });
}

TEST_F (PaintCalls, ThePictureFillsEverythingBelowTheBarAndNothingIsDrawnOnItWhileUnlit)
{
    state().setProperty ("uiSizePercent", 100, nullptr);
    openEditor();

    const auto calls = paintEditor();

    ASSERT_EQ (calls.imageTransforms.size(), 1u);
    const auto& picture = calls.imageTransforms.front();
    // The single image is the background, and its transform maps the picture's 768 x 1352 design
    // corners onto the area below the bar.
    EXPECT_EQ (juce::Point<float> (0.0f, 0.0f).transformedBy (picture), juce::Point<float> (0.0f, 28.0f));
    EXPECT_EQ (juce::Point<float> (768.0f, 1352.0f).transformedBy (picture), juce::Point<float> (520.0f, 943.0f));
    // No fill at all while the lamp is dark: neither lamp nor vector shapes are drawn over the
    // picture.
    EXPECT_TRUE (calls.fills.empty());
}

TEST_F (PaintCalls, TheVectorPedalIsBodyPanelAndPadInDesignPlaces)
{
    state().setProperty ("uiSizePercent", 100, nullptr);
    openEditor();
    probe().dropBackgroundImage();

    const auto calls = paintEditor();

    // With the picture gone no image is drawn, and the three fills arrive as body, panel, pad.
    EXPECT_TRUE (calls.imageTransforms.empty());
    expectShapes (calls.fills, { { 0xffc86418, { 20.3125f, 33.417f, 479.375f, 873.437f } },
                                 { 0xff141210, { 47.396f, 46.958f, 446.875f, 264.062f } },
                                 { 0xff2a2a2a, { 52.8125f, 588.625f, 414.375f, 280.3125f } } });
}

// The fonts scale with the editor, down to 9 for the labels and 8 for the version line.
TEST_P (PaintCalls, SizesTheFontsWithTheEditor)
{
    state().setProperty ("uiSizePercent", GetParam().percent, nullptr);
    openEditor();
    probe().dropBackgroundImage();

    const auto calls = paintEditor();

    // Exactly two font heights are recorded, the labels' first and the version line's second.
    ASSERT_EQ (calls.fontHeights.size(), 2u);
    EXPECT_NEAR (calls.fontHeights[0], GetParam().labelFont, 1.0e-3f);
    EXPECT_NEAR (calls.fontHeights[1], GetParam().versionFont, 1.0e-3f);
}

// The heights scale with the size and are then held at a minimum: at 75 percent 17.604 × 0.75 =
// 13.203 and 13.542 × 0.75 = 10.156, while at 50 percent 8.802 and 6.771 rise to 9 and 8.
INSTANTIATE_TEST_SUITE_P (Sizes, PaintCalls, ::testing::Values (
    PaintedSize { 50, 9.0f, 8.0f },
    PaintedSize { 75, 13.203f, 10.156f },
    PaintedSize { 100, 17.604f, 13.542f }));

} // namespace
} // namespace pellax
