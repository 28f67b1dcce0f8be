/*
 * Paints the editor in design coordinates: every position goes through designTransform, and every
 * length and font size is multiplied by designScale. The background picture, when it decoded, is
 * stretched over the content area; otherwise a vector pedal face is drawn, with its body, knob
 * panel, printed labels and footswitch. On top of either, the lamp is drawn only while ledOn is
 * set, and the version label is drawn last.
 */
#include "editor/PellaxAudioProcessorEditor.h"

namespace pellax
{

namespace
{
    struct KnobLabel
    {
        const char* text;
        float centreX;
    };

    // Drawn over the knobs by the vector pedal, which has no printed face.
    constexpr KnobLabel knobLabels[] { { "LEVEL", 134.5f }, { "TONE", 299.5f }, { "DIST", 467.5f }, { "ZAMO", 631.0f } };

    const juce::Point<float> lampCentre { 386.0f, 95.0f };
    constexpr float lampRadius = 13.0f;

    const juce::String versionLabel = juce::String ("Brindlex ") + BRINDLEX_VERSION;

    // The default typeface at the given height. JUCE 8 builds fonts from FontOptions and
    // deprecates the height constructor that JUCE 7 offers instead.
    juce::Font makeFont (float height)
    {
       #if JUCE_MAJOR_VERSION >= 8
        // The font is made at 14 and then set to the wanted height, so both framework branches
        // produce the same font.
        return juce::Font (juce::FontOptions (14.0f)).withHeight (height);
       #else
        return juce::Font (14.0f).withHeight (height);
       #endif
    }

    // A square of the given side centred on centre, used for circles.
    juce::Rectangle<float> squareAround (juce::Point<float> centre, float side)
    {
        return { centre.x - side * 0.5f, centre.y - side * 0.5f, side, side };
    }
}

void PellaxAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Covers the whole editor, including the top bar strip that neither the picture nor the vector
    // face reaches.
    g.fillAll (juce::Colour (0xff050505));

    const auto s = designScale();
    const auto transform = designTransform();

    if (backgroundImage.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // Stretched to the content area, so the picture follows the editor's proportions.
        g.drawImage (backgroundImage, getContentArea(), juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        g.setColour (juce::Colour (0xffc86418));
        g.fillRoundedRectangle (juce::Rectangle<float> (30.0f, 8.0f, 708.0f, 1290.0f).transformedBy (transform), 22.0f * s);

        g.setColour (juce::Colour (0xff141210));
        g.fillRoundedRectangle (juce::Rectangle<float> (70.0f, 28.0f, 660.0f, 390.0f).transformedBy (transform), 10.0f * s);

        g.setColour (juce::Colour (0xffe8e0cc));
        // Floored at 9 pixels; for example, at a scale of 0.25 the height would otherwise be 6.5.
        g.setFont (makeFont (juce::jmax (26.0f * s, 9.0f)));

        // Each label box is 140 design pixels wide, centred on its knob's x position.
        for (const auto& label : knobLabels)
            g.drawText (label.text, juce::Rectangle<float> (label.centreX - 70.0f, 118.0f, 140.0f, 34.0f).transformedBy (transform),
                        juce::Justification::centred, true);

        g.setColour (juce::Colour (0xff2a2a2a));
        g.fillRoundedRectangle (footswitchArea.transformedBy (transform), 26.0f * s);
    }

    if (ledOn)
    {
        const auto centre = lampCentre.transformedBy (transform);
        const auto r0 = lampRadius * s;

        // Faintest and widest first, each halo blended over the one before.
        for (int n = 3; n >= 1; --n)
        {
            // At n = 3 the halo has an alpha of about 0.033 and a diameter of 7.1 r0; at n = 1 it
            // has 0.1 and 3.7 r0.
            g.setColour (juce::Colour (0xffff2010).withAlpha (0.1f / (float) n));
            g.fillEllipse (squareAround (centre, 2.0f * r0 * (0.85f * (float) n + 1.0f)));
        }

        g.setColour (juce::Colour (0xffe81c10));
        // The lamp body, with a diameter of 2 r0, where r0 is 13 design pixels scaled.
        g.fillEllipse (squareAround (centre, 2.0f * r0));

        g.setColour (juce::Colour (0xffff9080));
        // A small highlight set up and to the left of the centre.
        g.fillEllipse (squareAround ({ centre.x - 0.28f * r0, centre.y - 0.3f * r0 }, 0.9f * r0));
    }

    g.setColour (juce::Colour (0xff8c8c8c));
    // Floored at 8 pixels, so the version label stays legible at small sizes.
    g.setFont (makeFont (juce::jmax (20.0f * s, 8.0f)));
    g.drawText (versionLabel, juce::Rectangle<float> (288.0f, 1314.0f, 460.0f, 26.0f).transformedBy (transform),
                juce::Justification::centredRight, true);
}

} // namespace pellax
