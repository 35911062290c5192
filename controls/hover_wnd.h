#pragma once
// A button that knows whether the mouse is over it: the first movement over it reports
// MouseEntered and asks for a one-time leave notice, which reports MouseLeft. It draws nothing
// of its own.

#include "platform/controls.h"

class CHoverWnd : public CButton {
public:
    virtual void MouseEntered() {}
    virtual void MouseLeft() {}

    bool IsMouseInside() const { return m_mouseInside; }

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    void OnMouseMove(unsigned keyFlags, Point client);
    void OnMouseLeave();

    bool m_mouseInside = false;
};
