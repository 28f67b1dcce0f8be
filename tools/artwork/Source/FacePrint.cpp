#include "FacePrint.h"

namespace pellax
{
namespace
{
const juce::Colour ink { 0xff1a1410 };

/** A printed arrow along y from tailX to tipX. */
juce::Path arrow (float tailX, float tipX, float y)
{
    const auto direction = tipX > tailX ? 1.0f : -1.0f;
    const auto headLength = 17.0f, halfHead = 9.0f, halfShaft = 2.5f;
    const auto neckX = tipX - direction * headLength;

    juce::Path path;
    path.addRectangle (juce::jmin (tailX, neckX), y - halfShaft, std::abs (neckX - tailX) + 1.0f, halfShaft * 2.0f);
    path.addTriangle (tipX, y, neckX, y - halfHead, neckX, y + halfHead);
    return path;
}
}

void paintFacePrint (juce::Graphics& g, const Lettering& lettering)
{
    g.setColour (ink);

    // The output leaves by the left wall, the input comes in by the right one.
    const auto output = lettering.line ("OUTPUT", 24.0f, Lettering::Style::upright, 0.06f);
    g.fillPath (moved (output, 162.0f - output.getBounds().getX(), 520.0f));
    g.fillPath (arrow (150.0f, 90.0f, 520.0f));

    const auto input = lettering.line ("INPUT", 24.0f, Lettering::Style::upright, 0.06f);
    const auto placedInput = moved (input, 510.0f - input.getBounds().getX(), 520.0f);
    g.fillPath (placedInput);
    g.fillPath (arrow (placedInput.getBounds().getRight() + 12.0f, 700.0f, 520.0f));

    const auto name = moved (lettering.line ("Brindlex", 68.0f, Lettering::Style::slanted, 0.02f), 384.0f, 719.0f);
    g.fillPath (name);

    const auto right = name.getBounds().getRight() - 6.0f;
    const auto subtitle = lettering.line ("distortion", 19.0f, Lettering::Style::slanted, 0.12f);
    const auto placedSubtitle = moved (subtitle, right - subtitle.getBounds().getRight(), 784.0f);
    g.fillPath (placedSubtitle);

    // A rule from under the name's start to the subtitle ties the two lines together.
    const auto left = name.getBounds().getX() + 8.0f;
    g.fillRect (juce::Rectangle<float> (left, 782.5f, placedSubtitle.getBounds().getX() - 14.0f - left, 3.0f));
}
}
