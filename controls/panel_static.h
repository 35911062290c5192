#pragma once
// A horizontal bar gauge painted into a static control: a background with a bar from the left
// edge whose length shows a value within 0..100.

#include "platform/controls.h"

class CPanelStatic : public CStatic {
public:
    // The bar's right edge for a panel of that width: width * value / (max - min), multiplied
    // before dividing and truncated; 0 for an empty range.
    static int BarRight(int width, int value, int minimum, int maximum);

    void SetValue(int value);  // clamped to the range; invalidates the panel
    void SetBackColor(Color color);  // shows at the next paint
    void SetBarColor(Color color);   // shows at the next paint

    int Value() const { return m_value; }
    Color BackColor() const { return m_colorBack; }
    Color BarColor() const { return m_colorBar; }

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void OnPaint();

    int m_value = 0;
    int m_max = 100;
    int m_min = 0;
    Color m_colorBack = 0x00804000;
    Color m_colorBar = 0x00FF8000;
};
