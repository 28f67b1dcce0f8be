#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace pellax
{

// What was drawn: each filled shape's colour and bounds, each picture's transform, each font's height.
struct DrawRecord
{
    struct Fill
    {
        juce::Colour colour;
        juce::Rectangle<float> bounds;
    };

    std::vector<Fill> fills;
    std::vector<juce::AffineTransform> imageTransforms;
    std::vector<float> fontHeights;
};

// Renders as usual, and keeps a record of the drawing calls.
struct DrawRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{

    explicit DrawRecorder (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

    void setFill (const juce::FillType& newFill) override
    {
        fill = newFill;
        juce::LowLevelGraphicsSoftwareRenderer::setFill (newFill);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        record.fills.push_back ({ fill.colour, path.getBoundsTransformed (transform) });
        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override
    {
        record.imageTransforms.push_back (transform);
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
    }

    // Only a change of font counts: JUCE 8 sets each run of glyphs' font again while drawing
    // text, the same font the text was laid out in.
    void setFont (const juce::Font& font) override
    {
        if (font != getFont())
            record.fontHeights.push_back (font.getHeight());

        juce::LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    juce::FillType fill;
    DrawRecord record;
};

} // namespace pellax
