/*
 * Lays out the editor and handles its input by mapping a fixed design of 768 by 1352 pixels onto
 * the editor below a top bar that is never scaled. The scale comes from the editor's width alone,
 * and designTransform applies it and then shifts everything below the bar; resized, mouseDown and
 * painting all place design coordinates through that transform. The timer polls the bypass
 * parameter to keep ledOn and the lamp current, while a left click inside the footswitch area
 * toggles bypass and a right click anywhere opens the size menu.
 */
#include "editor/PellaxAudioProcessorEditor.h"

#include "engine/PellaxAudioProcessor.h"

namespace pellax
{

const int PellaxAudioProcessorEditor::designWidth = 768;
const int PellaxAudioProcessorEditor::designHeight = 1352;
const int PellaxAudioProcessorEditor::topBarHeight = 28;
// Given in design pixels; it is mapped through designTransform wherever it is drawn or hit-tested.
const juce::Rectangle<float> PellaxAudioProcessorEditor::footswitchArea { 78.0f, 828.0f, 612.0f, 414.0f };

namespace
{
    // Every knob is a square of the knob picture's own size, centred on its body in the picture.
    constexpr float knobSide = 108.0f;

    // The top bar, in editor pixels: never scaled.
    constexpr int barInset = 3;
    // The bar's controls are laid out from the right: size box, wide gap, delete, narrow gap,
    // save, wide gap, and the preset box takes what remains.
    constexpr int sizeBoxWidth = 62;
    constexpr int deleteButtonWidth = 38;
    constexpr int saveButtonWidth = 46;
    constexpr int narrowGap = 2;
    constexpr int wideGap = 4;
}

float PellaxAudioProcessorEditor::designScale() const
{
    // For example, an editor 384 pixels wide gives a scale of 0.5.
    return (float) getWidth() / (float) designWidth;
}

juce::AffineTransform PellaxAudioProcessorEditor::designTransform() const
{
    // Scaling first and then translating by the content area's top left (0, 28) puts design point
    // (134.5, 199) at scale 0.5 on editor point (67.25, 127.5).
    return juce::AffineTransform::scale (designScale()).translated (getContentArea().getPosition());
}

juce::Rectangle<float> PellaxAudioProcessorEditor::getContentArea() const
{
    return getLocalBounds().toFloat().withTrimmedTop ((float) topBarHeight);
}

void PellaxAudioProcessorEditor::resized()
{
    // At a width of 768 the bar is 762 wide after the inset, which leaves 762 - 62 - 4 - 38 - 2 -
    // 46 - 4 = 606 pixels for the preset box.
    auto bar = getLocalBounds().removeFromTop (topBarHeight).reduced (barInset);

    sizeBox.setBounds (bar.removeFromRight (sizeBoxWidth));
    bar.removeFromRight (wideGap);
    deleteButton.setBounds (bar.removeFromRight (deleteButtonWidth));
    bar.removeFromRight (narrowGap);
    saveButton.setBounds (bar.removeFromRight (saveButtonWidth));
    bar.removeFromRight (wideGap);
    presetBox.setBounds (bar);

    const auto transform = designTransform();
    // For example, 108 design pixels become 54 editor pixels at a scale of 0.5.
    const auto side = designScale() * knobSide;

    auto placeKnob = [&transform, side] (juce::Component& knob, float centreX, float centreY)
    {
        const auto centre = juce::Point<float> (centreX, centreY).transformedBy (transform);
        knob.setBounds (juce::Rectangle<float> (centre.x - side * 0.5f, centre.y - side * 0.5f, side, side).toNearestInt());
    };

    // These centres use the same x positions as the knob labels painted on the vector face.
    placeKnob (levelKnob, 134.5f, 199.0f);
    placeKnob (toneKnob, 299.5f, 197.5f);
    placeKnob (distKnob, 467.5f, 196.5f);
    placeKnob (modeKnob, 631.0f, 199.0f);
}

void PellaxAudioProcessorEditor::timerCallback()
{
    // Lit while the effect is on, and also when there is no bypass to switch it off.
    const auto* bypass = findBypassParameter (processorRef);
    // A value below 0.5 counts as not bypassed.
    const auto lit = bypass == nullptr || bypass->getValue() < 0.5f;

    // Repaints only when the lamp state changes, not on every tick.
    if (lit != ledOn)
    {
        ledOn = lit;
        repaint();
    }
}

void PellaxAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
    {
        showSizeMenu();
        return;
    }

    // The area is mapped at each click, so hit-testing follows the current editor size.
    if (! footswitchArea.transformedBy (designTransform()).contains (event.position))
        return;

    // The lamp follows at the next tick of the timer.
    if (auto* bypass = findBypassParameter (processorRef))
        bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
}

// Finds the parameter by ID with a linear scan; returns nullptr when no ranged parameter has that
// ID.
juce::RangedAudioParameter* findBypassParameter (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->paramID == ParamIDs::bypass)
                return ranged;

    return nullptr;
}

} // namespace pellax
