#include "Lettering.h"

#include <stdexcept>

namespace pellax
{
namespace
{
juce::Typeface::Ptr loadFont (const juce::String& fileName)
{
    juce::MemoryBlock data;

    if (! juce::File ("/usr/share/fonts/truetype/dejavu").getChildFile (fileName).loadFileAsData (data))
        throw std::runtime_error ((fileName + " not found: install fonts-dejavu-core").toStdString());

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Path outline (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);

    juce::Path path;
    glyphs.createPath (path);
    return path;
}
}

Lettering::Lettering()
    : upright (loadFont ("DejaVuSans-Bold.ttf")),
      slanted (loadFont ("DejaVuSans-BoldOblique.ttf"))
{
}

juce::Path Lettering::line (const juce::String& text, float capHeight, Style style, float tracking) const
{
    juce::Font font (style == Style::slanted ? slanted : upright);
    font.setHeight (100.0f);
    font.setExtraKerningFactor (tracking);

    // Sizes go by the capitals, not the whole font box, so labels of any letters line up.
    const auto capTop = outline (font, "H").getBounds().getY();
    auto path = outline (font, text);
    const auto ink = path.getBounds();

    path.applyTransform (juce::AffineTransform::translation (-ink.getCentreX(), -capTop * 0.5f)
                             .scaled (capHeight / -capTop));
    return path;
}

juce::Path moved (juce::Path path, float x, float y)
{
    path.applyTransform (juce::AffineTransform::translation (x, y));
    return path;
}
}
