#pragma once

#include "editor/KnobLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace pellax
{

class PellaxAudioProcessor;

// The pedal window: the background picture with four knobs, the bypass lamp and the
// footswitch, under a thin bar with the preset box, "SAVE", "DEL" and the size box.
class PellaxAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::Timer
{
public:
    explicit PellaxAudioProcessorEditor (PellaxAudioProcessor& p);
    ~PellaxAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Lets the tests reach the lamp, the timer, the picture and the controls without widening the interface.
    friend struct EditorProbe;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    void timerCallback() override;

    // Design space: the background picture's pixel grid, drawn below the unscaled top bar.
    static const int designWidth;
    static const int designHeight;
    static const int topBarHeight;
    static const juce::Rectangle<float> footswitchArea;

    float designScale() const;
    juce::AffineTransform designTransform() const;
    juce::Rectangle<float> getContentArea() const;

    int getStoredSizePercent() const;
    void setUiSizePercent (int percent);
    void showSizeMenu();
    void sizeBoxChanged();
    void sizeMenuFinished (int result);

    void refreshPresetList();
    void presetBoxChanged();
    void saveButtonClicked();
    void deleteButtonClicked();
    void showSavePresetDialog();
    void savePresetDialogFinished (int result, const juce::AlertWindow& dialog);

    // The size box: the framework's combo box, with its text made to fit the narrow box.
    struct SizeBox : public juce::ComboBox
    {
        void resized() override;
    };

    PellaxAudioProcessor& processorRef;
    juce::Image backgroundImage;

    juce::ComboBox presetBox;
    SizeBox sizeBox;
    juce::TextButton saveButton { "SAVE" };
    juce::TextButton deleteButton { "DEL" };

    KnobLookAndFeel knobLookAndFeel { false };
    KnobLookAndFeel switchLookAndFeel { true };

    juce::Slider levelKnob;
    juce::Slider toneKnob;
    juce::Slider distKnob;
    juce::Slider modeKnob;

    std::unique_ptr<SliderAttachment> levelAttachment;
    std::unique_ptr<SliderAttachment> toneAttachment;
    std::unique_ptr<SliderAttachment> distAttachment;
    std::unique_ptr<SliderAttachment> modeAttachment;

    bool ledOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PellaxAudioProcessorEditor)
};

// The processor's "bypass" parameter, or null when it has none.
juce::RangedAudioParameter* findBypassParameter (juce::AudioProcessor& processor);

// The size choices of the size box and the size menu; an item's id is its position plus one.
inline constexpr int sizePercentChoices[] { 50, 75, 100 };

} // namespace pellax
