// Compares a drawn picture with the committed one pixel by pixel, for a framework whose renderer
// anti-aliases edges differently from the one that drew the committed pictures:
//     BrindlexComparePictures DRAWN COMMITTED MAX_CHANNEL_DIFFERENCE MIN_PSNR_DB
// Passes when the sizes and formats match, no channel of any pixel differs by more than the
// given amount and the peak signal-to-noise ratio over all channels is at least the given one.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
juce::Image load (const char* path)
{
    return juce::ImageFileFormat::loadFrom (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path)));
}
}

int main (int argc, char* argv[])
{
    if (argc != 5)
    {
        std::cerr << "usage: BrindlexComparePictures DRAWN COMMITTED MAX_CHANNEL_DIFFERENCE MIN_PSNR_DB" << std::endl;
        return 2;
    }

    const auto drawn = load (argv[1]);
    const auto committed = load (argv[2]);
    const auto maxAllowed = std::atoi (argv[3]);
    const auto minPsnr = std::atof (argv[4]);

    if (! drawn.isValid() || ! committed.isValid())
    {
        std::cerr << "cannot read both pictures" << std::endl;
        return 1;
    }

    if (drawn.getBounds() != committed.getBounds() || drawn.getFormat() != committed.getFormat())
    {
        std::cerr << "size or format differs" << std::endl;
        return 1;
    }

    const juce::Image::BitmapData a (drawn, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (committed, juce::Image::BitmapData::readOnly);

    int maxDifference = 0;
    long long differingPixels = 0;
    double squaredErrorSum = 0.0;

    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            const auto* p = a.getPixelPointer (x, y);
            const auto* q = b.getPixelPointer (x, y);
            bool differs = false;

            for (int channel = 0; channel < a.pixelStride; ++channel)
            {
                const auto difference = std::abs ((int) p[channel] - (int) q[channel]);
                maxDifference = juce::jmax (maxDifference, difference);
                squaredErrorSum += (double) difference * (double) difference;
                differs = differs || difference != 0;
            }

            if (differs)
                ++differingPixels;
        }
    }

    const auto samples = (double) a.width * (double) a.height * (double) a.pixelStride;
    const auto meanSquaredError = squaredErrorSum / samples;
    const auto psnr = meanSquaredError > 0.0 ? 10.0 * std::log10 (255.0 * 255.0 / meanSquaredError) : INFINITY;

    std::cout << argv[2] << ": " << differingPixels << " pixels differ, by at most " << maxDifference
              << " in a channel (allowed " << maxAllowed << "), PSNR " << psnr << " dB (at least " << minPsnr << ")" << std::endl;

    return maxDifference <= maxAllowed && psnr >= minPsnr ? 0 : 1;
}
