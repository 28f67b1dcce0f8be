/*
 * Builds the pedal's background and knob images and writes them as PNG files into a folder named
 * on the command line. It exits 2 on bad usage and 1 on any other failure.
 */
#include "Background.h"
#include "Knob.h"
#include "PngFile.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: BrindlexArtwork OUTPUT_FOLDER" << std::endl;
        return 2;
    }

    // A relative argument resolves against the working directory.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << folder.getFullPathName() << ": cannot create" << std::endl;
        return 1;
    }

    try
    {
        // Constructed inside the try because it throws when its font files are missing; the catch
        // turns that into exit code 1.
        const pellax::Lettering lettering;

        // The && short-circuits, so a failed background leaves the knob image unwritten.
        const auto written = pellax::writePng (pellax::drawBackground (lettering), folder.getChildFile ("background.png"))
                          && pellax::writePng (pellax::drawKnob(), folder.getChildFile ("knob.png"));
        return written ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << std::endl;
        return 1;
    }
}
