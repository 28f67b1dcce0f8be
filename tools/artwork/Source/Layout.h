#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where things sit on the background, in its pixels. The app draws the knob caps and the lit lamp at these
    very points, so they must not move. */
namespace pellax::layout
{
inline constexpr int width = 768;
inline constexpr int height = 1352;

inline const juce::Rectangle<float> body { 30.0f, 4.0f, 708.0f, 1296.0f };
inline constexpr float bodyCorner = 34.0f;

inline const juce::Rectangle<float> panel { 70.0f, 25.0f, 630.0f, 390.0f };
inline const juce::Rectangle<float> band { 42.0f, 420.0f, 684.0f, 60.0f };
inline const juce::Rectangle<float> pad { 64.0f, 820.0f, 640.0f, 430.0f };

inline const juce::Point<float> lamp { 386.0f, 95.0f };
inline constexpr float lampLensRadius = 12.0f;

inline const juce::Point<float> knobs[] { { 134.5f, 199.0f }, { 299.5f, 197.5f }, { 467.5f, 196.5f }, { 631.0f, 199.0f } };
inline constexpr float knobBodyRadius = 61.0f;

/** Knob cap picture: a disc in a square. */
inline constexpr int knobSize = 108;
inline constexpr float knobCapRadius = 51.0f;
}
