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

// A font on the loaded typeface. JUCE 8 builds fonts from FontOptions; the legacy metrics are
// those JUCE 7 sizes its fonts by, so the letters are spaced alike on both.
juce::Font fontFor (const juce::Typeface::Ptr& typeface)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (typeface).withMetricsKind (juce::TypefaceMetricsKind::legacy));
   #else
    return juce::Font (typeface);
   #endif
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
    auto font = fontFor (style == Style::slanted ? slanted : upright);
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
