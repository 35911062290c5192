#pragma once
// Inside platform/ only: a drawing context over a QPainter that someone else has open (a paint
// event of a window, an image being rendered). The context sets pen, brush and font for each
// operation and restores the painter's state when it goes, so the owner of the painter keeps
// drawing with its own settings afterwards.

#include <QPainter>
#include <QString>

#include <string_view>

#include "platform/draw_context.h"

// A context that draws through painter. The painter must stay active while the context lives.
// Text colour black, background mode OPAQUE with a white background and the default GUI font,
// as every fresh context starts.
class CQtDrawContext : public CDrawContext {
public:
    explicit CQtDrawContext(QPainter& painter);
    ~CQtDrawContext() override;
};

// The painter behind any drawing context (null when it has none).
QPainter* PainterOf(const CDrawContext& dc);

// Code page 932 text as Qt text. Bytes that do not form a character become U+FFFD, so broken
// text still shows what it can instead of nothing.
QString QStringFromCp932(std::string_view cp932);
