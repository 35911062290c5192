// Rectangles are built a row at a time from the runs of equal pixels; a row whose runs are those
// of the row above extends that band instead of starting a new one, so text lines of a few
// hundred glyph pixels become a few hundred rectangles, not thousands.

#include "platform/color_key_shape_qt.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Runs = std::vector<std::pair<int, int>>;  // [left, right) of a row

class BandBuilder {
public:
    explicit BandBuilder(std::vector<QRect>& out) : m_out(out) {}
    ~BandBuilder() { Close(); }
    BandBuilder(const BandBuilder&) = delete;
    BandBuilder& operator=(const BandBuilder&) = delete;

    // Rows come top to bottom; an empty row ends the band above it.
    void AddRow(int y, const Runs& runs)
    {
        if (!m_runs.empty() && y == m_top + m_height && runs == m_runs) {
            ++m_height;
            return;
        }
        Close();
        m_runs = runs;
        m_top = y;
        m_height = 1;
    }

private:
    void Close()
    {
        for (const auto& [left, right] : m_runs)
            m_out.emplace_back(left, m_top, right - left, m_height);
        m_runs.clear();
    }

    std::vector<QRect>& m_out;
    Runs m_runs;
    int m_top = 0;
    int m_height = 0;
};

// Sets runs to the stretches of x in [0, width) where pick(x) holds, shifted by left.
template <typename Pick>
void CollectRuns(int left, int width, Runs& runs, Pick pick)
{
    runs.clear();
    int x = 0;
    while (x < width) {
        if (!pick(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && pick(x))
            ++x;
        runs.emplace_back(left + start, left + x);
    }
}

}  // namespace

void ColorKeyShape::Reset(QSize size)
{
    m_size = size.isValid() ? size : QSize(0, 0);
    m_kept.assign(static_cast<std::size_t>(m_size.width()) * static_cast<std::size_t>(m_size.height()), 0);
}

ColorKeyShape::Change ColorKeyShape::Update(const QImage& image, const QRect& requested, QRgb key, double ratio, QRgb mask)
{
    Change change;
    const QRect area = requested & QRect(QPoint(), m_size);
    if (area.isEmpty() || image.depth() != 32)
        return change;
    key &= mask;
    const int w = area.width();
    // The new state of the area, one byte per pixel of the shape.
    std::vector<std::uint8_t> now(static_cast<std::size_t>(w) * static_cast<std::size_t>(area.height()), 0);
    if (ratio == 1.0) {
        const int bottom = std::min(area.bottom(), image.height() - 1);
        const int right = std::min(area.right(), image.width() - 1);
        for (int y = area.top(); y <= bottom; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* target = &now[static_cast<std::size_t>(y - area.top()) * w];
            for (int x = area.left(); x <= right; ++x)
                target[x - area.left()] = (line[x] & mask) != key;
        }
    } else {
        const int top = static_cast<int>(std::floor(area.top() * ratio));
        const int bottom = std::min(image.height(), static_cast<int>(std::ceil((area.bottom() + 1) * ratio)));
        const int left = static_cast<int>(std::floor(area.left() * ratio));
        const int right = std::min(image.width(), static_cast<int>(std::ceil((area.right() + 1) * ratio)));
        for (int dy = top; dy < bottom; ++dy) {
            const int y = std::clamp(static_cast<int>(dy / ratio) - area.top(), 0, area.height() - 1);
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(dy));
            std::uint8_t* target = &now[static_cast<std::size_t>(y) * w];
            for (int dx = left; dx < right; ++dx) {
                if ((line[dx] & mask) != key)
                    target[std::clamp(static_cast<int>(dx / ratio) - area.left(), 0, w - 1)] = 1;
            }
        }
    }

    {
        BandBuilder removed(change.removed);
        BandBuilder added(change.added);
        Runs runs;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            std::uint8_t* kept = &m_kept[static_cast<std::size_t>(y) * m_size.width() + area.left()];
            const std::uint8_t* fresh = &now[static_cast<std::size_t>(y - area.top()) * w];
            if (std::equal(fresh, fresh + w, kept))
                continue;
            CollectRuns(area.left(), w, runs, [&](int x) { return kept[x] && !fresh[x]; });
            if (!runs.empty())
                removed.AddRow(y, runs);
            CollectRuns(area.left(), w, runs, [&](int x) { return !kept[x] && fresh[x]; });
            if (!runs.empty())
                added.AddRow(y, runs);
            std::copy(fresh, fresh + w, kept);
        }
    }
    return change;
}

std::vector<QRect> ColorKeyShape::Rects() const
{
    std::vector<QRect> rects;
    {
        BandBuilder bands(rects);
        Runs runs;
        for (int y = 0; y < m_size.height(); ++y) {
            const std::uint8_t* row = &m_kept[static_cast<std::size_t>(y) * m_size.width()];
            CollectRuns(0, m_size.width(), runs, [&](int x) { return row[x] != 0; });
            if (!runs.empty())
                bands.AddRow(y, runs);
        }
    }
    return rects;
}
