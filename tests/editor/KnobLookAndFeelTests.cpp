/*
 * Tests KnobLookAndFeel's rotary drawing by recording the calls drawRotarySlider makes on a
 * recording graphics context. With the shared knob picture present it draws one transformed image,
 * whose matrix carries the angle, scale and placement. With the picture cleared it draws three
 * fills instead: a disc, a cap and a pointer. KnobTest saves the global knobImage when it is
 * constructed and restores it in TearDown, so each test can swap the picture without affecting the
 * others.
 */
#include "editor/EmbeddedImages.h"
#include "editor/KnobLookAndFeel.h"
#include "tests/editor/DrawRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace pellax
{
namespace
{

constexpr float rotaryStart = 3.9269907f;
constexpr float rotaryEnd = 8.6393795f;
constexpr float imageAngleOffset = 0.020071287f;

// The slider passed in is a default one; the tests vary only the position, the angles and the box.
DrawRecord drawKnob (bool twoPosition, float sliderPos, juce::Rectangle<int> box,
                      float start = rotaryStart, float end = rotaryEnd)
{
    juce::Image target (juce::Image::ARGB, 100, 100, true);
    DrawRecorder recorder (target);
    juce::Graphics g (recorder);
    KnobLookAndFeel lookAndFeel (twoPosition);
    juce::Slider slider;

    lookAndFeel.drawRotarySlider (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), sliderPos, start, end, slider);
    return recorder.record;
}

// Swaps the shared knob picture for the length of a test.
class KnobTest : public ::testing::Test
{
protected:
    // TearDown runs even after a failed assertion, so the saved picture always comes back.
    void TearDown() override { knobImage = saved; }

    void usePicture() { knobImage = loadEmbeddedImage ("knob_png"); }
    void useNoPicture() { knobImage = {}; }

    juce::Image saved = knobImage;
};

struct AngleCase
{
    bool twoPosition;
    float sliderPos;
    float start, end;
    float expectedAngle; // radians clockwise from twelve o'clock, before the picture's offset
};

class KnobAngle : public KnobTest, public ::testing::WithParamInterface<AngleCase> {};

TEST_P (KnobAngle, TurnsThePictureToTheAnglePlusItsOffset)
{
    const auto& c = GetParam();
    usePicture();

    const auto drawing = drawKnob (c.twoPosition, c.sliderPos, { 73, 73 }, c.start, c.end);
    ASSERT_EQ (drawing.imageTransforms.size(), 1u);

    const auto& t = drawing.imageTransforms.front();
    // The picture is 108 pixels square, scaled to the 73-pixel box; a rotation by a combined with
    // scale k has cos a × k and sin a × k as its first column.
    const auto k = 73.0f / 108.0f;
    const auto a = c.expectedAngle + imageAngleOffset;
    EXPECT_NEAR (t.mat00, std::cos (a) * k, 1.0e-6f);
    EXPECT_NEAR (t.mat10, std::sin (a) * k, 1.0e-6f);
}

TEST_P (KnobAngle, TurnsTheVectorPointerToTheAngleWithoutTheOffset)
{
    const auto& c = GetParam();
    useNoPicture();

    const auto drawing = drawKnob (c.twoPosition, c.sliderPos, { 73, 73 }, c.start, c.end);
    ASSERT_EQ (drawing.fills.size(), 3u);

    // The pointer runs from 0.18 r to 0.78 r out of the centre, so its middle lies 0.48 r out.
    const auto middle = drawing.fills[2].bounds.getCentre();
    // The disc is the box shrunk by 2 on each side, 69 across in a 73 x 73 box: radius 34.5,
    // centre 36.5.
    const auto out = 0.48f * 34.5f;
    // Sine for x and minus cosine for y measure the angle clockwise from twelve o'clock, with y
    // growing downward.
    EXPECT_NEAR (middle.x, 36.5f + out * std::sin (c.expectedAngle), 2.0e-3f);
    EXPECT_NEAR (middle.y, 36.5f - out * std::cos (c.expectedAngle), 2.0e-3f);
}

constexpr float minus40 = -0.6981317f;
constexpr float plus40 = 0.6981317f;

// Continuous mode gives start + position × (end - start): 0.5 gives 3.927 + 0.5 × 4.712 = 6.283,
// and 0.25 over 0 to 2 gives 0.5. Two-position mode snaps to minus40 below 0.5 and to plus40 from
// 0.5 up, whatever the start and end, and also for positions outside 0 to 1.
INSTANTIATE_TEST_SUITE_P (Positions, KnobAngle, ::testing::Values (
    AngleCase { false, 0.0f, rotaryStart, rotaryEnd, 3.9269907f },
    AngleCase { false, 0.5f, rotaryStart, rotaryEnd, 6.2831850f },
    AngleCase { false, 1.0f, rotaryStart, rotaryEnd, 8.6393795f },
    AngleCase { false, 0.25f, 0.0f, 2.0f, 0.5f },
    AngleCase { true, 0.0f, rotaryStart, rotaryEnd, minus40 },
    AngleCase { true, 0.49f, rotaryStart, rotaryEnd, minus40 },
    AngleCase { true, 0.5f, rotaryStart, rotaryEnd, plus40 },
    AngleCase { true, 1.0f, rotaryStart, rotaryEnd, plus40 },
    AngleCase { true, -0.7f, rotaryStart, rotaryEnd, minus40 },
    AngleCase { true, 1.6f, rotaryStart, rotaryEnd, plus40 },
    AngleCase { true, 1.0f, 0.0f, 1.0f, plus40 }));

struct PlacementCase
{
    juce::Rectangle<int> box;
    float side;
    juce::Point<float> centre;
};

class KnobPicturePlacement : public KnobTest, public ::testing::WithParamInterface<PlacementCase> {};

// Scaled to the box's smaller side, turned about its own centre and centred in the box.
TEST_P (KnobPicturePlacement, FitsTheSmallerSideAndSitsInTheMiddle)
{
    const auto& c = GetParam();
    usePicture();

    const auto drawing = drawKnob (false, 0.5f, c.box);
    ASSERT_EQ (drawing.imageTransforms.size(), 1u);

    const auto& t = drawing.imageTransforms.front();
    // (54, 54) is the picture's centre, so where it lands is where the knob sits.
    const auto centre = juce::Point<float> (54.0f, 54.0f).transformedBy (t);
    EXPECT_NEAR (centre.x, c.centre.x, 1.0e-4f);
    EXPECT_NEAR (centre.y, c.centre.y, 1.0e-4f);
    // Each matrix column's length is the scale with the rotation removed; times 108 it is the
    // drawn side, which is the box's smaller side, 60 for an 80 x 60 box.
    EXPECT_NEAR (std::hypot (t.mat00, t.mat10) * 108.0f, c.side, 1.0e-4f);
    EXPECT_NEAR (std::hypot (t.mat01, t.mat11) * 108.0f, c.side, 1.0e-4f);
}

// A box at (5, 7) with side 37 has its centre at 5 + 18.5 = 23.5 and 7 + 18.5 = 25.5.
INSTANTIATE_TEST_SUITE_P (Boxes, KnobPicturePlacement, ::testing::Values (
    PlacementCase { { 0, 0, 73, 73 }, 73.0f, { 36.5f, 36.5f } },
    PlacementCase { { 0, 0, 80, 60 }, 60.0f, { 40.0f, 30.0f } },
    PlacementCase { { 5, 7, 37, 37 }, 37.0f, { 23.5f, 25.5f } }));

struct VectorCase
{
    juce::Rectangle<int> box;
    juce::Rectangle<float> disc, cap, pointer; // the pointer at position 0.5, straight up
};

class VectorKnob : public KnobTest, public ::testing::WithParamInterface<VectorCase> {};

// In 73 x 73 the disc is 69 across, the cap is shrunk by 0.08 × 69 = 5.52 on each side to 57.96,
// and the pointer is 0.07 × 69 = 4.83 wide and 0.6 × 34.5 = 20.7 long, its top at 36.5 - 0.78 ×
// 34.5 = 9.59; in 80 x 60 the disc's smaller side, 56, sets these sizes.
TEST_P (VectorKnob, DrawsDiscCapAndPointerInTheShrunkBox)
{
    const auto& c = GetParam();
    useNoPicture();

    const auto drawing = drawKnob (false, 0.5f, c.box);
    ASSERT_EQ (drawing.fills.size(), 3u);
    EXPECT_TRUE (drawing.imageTransforms.empty());

    // The fills arrive as disc, cap, pointer, each compared with its own colour.
    const juce::Colour colours[] { juce::Colour (0xff1a1a1a), juce::Colour (0xffe08030), juce::Colour (0xff101010) };
    const juce::Rectangle<float> shapes[] { c.disc, c.cap, c.pointer };

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& drawn = drawing.fills[i];
        EXPECT_EQ (drawn.colour, colours[i]);
        EXPECT_NEAR (drawn.bounds.getX(), shapes[i].getX(), 0.01f);
        EXPECT_NEAR (drawn.bounds.getY(), shapes[i].getY(), 0.01f);
        EXPECT_NEAR (drawn.bounds.getWidth(), shapes[i].getWidth(), 0.01f);
        EXPECT_NEAR (drawn.bounds.getHeight(), shapes[i].getHeight(), 0.01f);
    }
}

// In a 10 x 10 box the pointer keeps its minimum thickness of 2.
INSTANTIATE_TEST_SUITE_P (Boxes, VectorKnob, ::testing::Values (
    VectorCase { { 0, 0, 73, 73 }, { 2, 2, 69, 69 }, { 7.52f, 7.52f, 57.96f, 57.96f }, { 34.085f, 9.59f, 4.83f, 20.7f } },
    VectorCase { { 0, 0, 80, 60 }, { 2, 2, 76, 56 }, { 6.48f, 6.48f, 67.04f, 47.04f }, { 38.04f, 8.16f, 3.92f, 16.8f } },
    VectorCase { { 0, 0, 10, 10 }, { 2, 2, 6, 6 }, { 2.48f, 2.48f, 5.04f, 5.04f }, { 4.0f, 2.66f, 2.0f, 1.8f } }));

} // namespace
} // namespace pellax
