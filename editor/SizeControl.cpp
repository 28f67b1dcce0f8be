#include "editor/PellaxAudioProcessorEditor.h"

#include "engine/PellaxAudioProcessor.h"

#include <cstdlib>
#include <iterator>

namespace pellax
{

namespace
{
    constexpr auto uiSizePercentId = PellaxAudioProcessor::uiSizePercentId;
    constexpr int defaultSizePercent = 75;
    constexpr float baseEditorWidth = 520.0f;

    int snapSizePercent (int percent)
    {
        // At 64 bits: a restored state may hold any int, and near the ends of the range the
        // distance would overflow an int.
        const auto distance = [percent] (int choice) { return std::abs ((juce::int64) choice - percent); };
        auto best = sizePercentChoices[0];

        for (auto choice : sizePercentChoices)
            if (distance (choice) < distance (best))
                best = choice;

        return best;
    }

    int sizePercentToId (int percent)
    {
        for (int i = 0; i < (int) std::size (sizePercentChoices); ++i)
            if (sizePercentChoices[i] == percent)
                return i + 1;

        return 0;
    }

    bool isSizeId (int id)
    {
        return id >= 1 && id <= (int) std::size (sizePercentChoices);
    }

    float textWidth (const juce::Font& font, const juce::String& text)
    {
       #if JUCE_MAJOR_VERSION >= 8
        return juce::GlyphArrangement::getStringWidth (font, text);
       #else
        return font.getStringWidthFloat (text);
       #endif
    }
}

void PellaxAudioProcessorEditor::SizeBox::resized()
{
    juce::ComboBox::resized();

    // The framework sizes the text for a wider box: 16 pixels high between margins of 5, left of
    // the arrow, where "100 %" shows as "1...". Every label the box makes comes through here
    // after the framework has placed it. A pixel of margin is kept from the outline and none
    // towards the arrow, which has its own, and the text shrinks in whole pixels until the
    // widest item fits.
    if (getLocalBounds().isEmpty())
        return;

    for (auto* child : getChildren())
    {
        if (auto* text = dynamic_cast<juce::Label*> (child))
        {
            text->setBorderSize ({ 1, 1, 1, 0 });
            const auto room = (float) text->getBorderSize().subtractedFrom (text->getLocalBounds()).getWidth();
            auto font = text->getFont();

            for (int i = 0; i < getNumItems(); ++i)
                while (font.getHeight() > 1.0f && textWidth (font, getItemText (i)) > room)
                    font.setHeight (font.getHeight() - 1.0f);

            text->setFont (font);
        }
    }
}

int PellaxAudioProcessorEditor::getStoredSizePercent() const
{
    // Not snapped: a restored state may hold any int.
    return (int) processorRef.apvts.state.getProperty (uiSizePercentId, defaultSizePercent);
}

void PellaxAudioProcessorEditor::setUiSizePercent (int percent)
{
    const auto p = snapSizePercent (percent);

    processorRef.apvts.state.setProperty (uiSizePercentId, p, nullptr);

    // No notification: a change that came from the box must not loop back into it.
    sizeBox.setSelectedId (sizePercentToId (p), juce::dontSendNotification);

    // Single precision, in this order, so that the three sizes come out as 260 x 486, 390 x 715 and 520 x 943.
    const auto width = (float) p * baseEditorWidth * 0.01f;
    const auto height = width * (float) designHeight / (float) designWidth;
    setSize (juce::roundToInt (width), juce::roundToInt (height) + topBarHeight);
}

void PellaxAudioProcessorEditor::showSizeMenu()
{
    // Read afresh each time, so the tick follows a state restored while the editor is open.
    const auto current = getStoredSizePercent();

    juce::PopupMenu menu;

    for (int id = 1; isSizeId (id); ++id)
    {
        menu.addItem (id, sizeBox.getItemText (id - 1), true, sizePercentChoices[id - 1] == current);
    }

    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [editor = juce::Component::SafePointer<PellaxAudioProcessorEditor> (this)] (int result)
                        {
                            if (editor != nullptr)
                                editor->sizeMenuFinished (result);
                        });
}

void PellaxAudioProcessorEditor::sizeMenuFinished (int result)
{
    if (isSizeId (result))
        setUiSizePercent (sizePercentChoices[result - 1]);
}

void PellaxAudioProcessorEditor::sizeBoxChanged()
{
    const auto id = sizeBox.getSelectedId();

    if (isSizeId (id))
        setUiSizePercent (sizePercentChoices[id - 1]);
}

} // namespace pellax
