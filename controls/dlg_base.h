#pragma once
// The base of the windows built from templates that live for the whole run (main, input and
// settings window): a background brush, stored top-most, desktop, layered and opacity switches that are
// re-applied whenever the window is created, a colour key, edge snapping after every move, the
// idle refresh of the controls' enabled and checked states, and a hit-test answer that lets a
// window be dragged from any point of its background.

#include "platform/dialog.h"
#include "platform/gdi.h"

// Where a window of rectangle window lands when it snaps onto the edges of area: each edge
// closer than distance (strictly; beyond the edge counts as closer) is pulled onto it, top before
// bottom and left before right. A window taller or wider than the area settles on the area's top
// or left edge. The size never changes; the result is the new top-left corner.
Point SnapToEdges(const Rect& window, const Rect& area, int distance);

class CDlgBase : public CDialog {
public:
    CDlgBase(int templateId, CWindow* parent);
    ~CDlgBase() override;

    // Runs the dialog's own initialisation, then re-applies top-most, layered and opacity.
    bool OnInitDialog() override;

    void SetTopMost(bool topMost);  // without moving or resizing; activates a shown window
    // The same without activating: settings applied from another window leave the keyboard there.
    void PlaceTopMost(bool topMost);
    // Below all other windows, on the desktop, without activating; off only undoes an earlier on.
    void PlaceOnDesktop(bool below);
    void SetLayered(bool layered);
    void SetAlpha(int alpha);       // clamped to 0..255
    void SetColorKey(Color key);    // not stored
    void HideFromTaskbar();
    void SetBackColor(Color color);  // new brush, then a repaint with erasing
    // Switching off keeps the last distance and area.
    virtual void EnableEdgeSnap(bool on, int distance, const Rect& area);
    // Moves the window onto nearby edges of the snapping area, whether snapping is on or not.
    void SnapToEdges();
    // For WM_NCHITTEST entries of derived tables: the default answer, with the client area
    // reported as caption so that a press on the background drags the window.
    LResult HitTestAsCaption(Point screen);

    Color BackColor() const { return m_backColor; }
    BrushHandle BackBrush() const { return m_brush.GetSafeHandle(); }
    bool IsTopMost() const { return m_topMost; }
    bool IsOnDesktop() const { return m_below; }
    bool IsLayered() const { return m_layered; }
    int Alpha() const { return m_alpha; }
    bool IsSnapOn() const { return m_snapOn; }
    int SnapDistance() const { return m_snapDistance; }
    const Rect& SnapArea() const { return m_snapArea; }

    static const MessageEntry kEntries[];
    static const MessageTable kMessageTable;
    const MessageTable* GetMessageTable() const override { return &kMessageTable; }

protected:
    BrushHandle OnCtlColor(CDrawContext& dc, CWindow* control, unsigned kind);
    void OnMove(int x, int y);
    LResult OnKickIdle(WParam wParam, LParam lParam);

    CBrush m_brush;
    Color m_backColor;
    bool m_topMost = false;
    bool m_below = false;
    bool m_layered = false;
    int m_alpha = 200;
    bool m_snapOn = false;
    int m_snapDistance = 0;
    Rect m_snapArea{};

private:
    bool m_snapping = false;  // a move caused by snapping is not snapped again
};
