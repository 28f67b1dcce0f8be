#include "Background.h"
#include "Enclosure.h"
#include "FacePrint.h"
#include "Layout.h"
#include "Pad.h"
#include "Panel.h"

namespace pellax
{
juce::Image drawBackground (const Lettering& lettering)
{
    // RGB, so the file has no alpha channel; a new image starts out black.
    juce::Image image (juce::Image::RGB, layout::width, layout::height, true);
    juce::Graphics g (image);

    paintEnclosure (g);
    paintFacePrint (g, lettering);
    paintEnclosureWear (g);
    paintPad (g);
    paintPanel (g, lettering);
    paintCornerScrews (g);

    return image;
}
}
