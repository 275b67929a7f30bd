#include "responseview.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <future>
#include <thread>

namespace {

QColor qColour(Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// How far, in pixels, a point of a path may be from the straight line drawn
// past it: less than antialiasing shows.
constexpr double unseen = 0.2;

double distanceTo(QPointF point, const QLineF& line)
{
    const QPointF along = line.p2() - line.p1();
    const double squared = QPointF::dotProduct(along, along);
    const double t =
        squared > 0 ? std::clamp(QPointF::dotProduct(point - line.p1(), along) / squared, 0.0, 1.0)
                    : 0;
    const QPointF nearest = line.p1() + along * t;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// The points that shape a path on the screen: a curve sampled every few
// pixels is mostly straight at that scale, and each piece left out is one
// the raster engine need not draw.
QPolygonF shapingPoints(const Path& path)
{
    QPolygonF points;
    for (const Point& point : path.points)
        points << QPointF(point.x, point.y);
    if (points.size() < 3)
        return points;
    QPolygonF kept{points.front()};
    qsizetype anchor = 0;
    for (qsizetype end = 2; end < points.size(); ++end) {
        const QLineF chord(points[anchor], points[end]);
        for (qsizetype k = anchor + 1; k < end; ++k) {
            if (distanceTo(points[k], chord) > unseen) {
                anchor = end - 1;
                kept << points[anchor];
                break;
            }
        }
    }
    kept << points.back();
    return kept;
}

// A path as the straight pieces a solid pen draws: the raster engine draws a
// wide line piece by piece several times faster than it strokes a whole
// polyline, and the pieces of a curve meet without a seam. A dashed path's
// pieces are its dashes, measured along the path as a dashed pen measures
// them.
QList<QLineF> pieces(const Path& path)
{
    QList<QLineF> lines;
    const double dash = dashLength * path.width, gap = dashGap * path.width;
    bool inDash = true;
    double left = dash; // of the dash or gap under way
    const QPolygonF points = shapingPoints(path);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF from = points[i - 1], to = points[i];
        if (!path.dashed) {
            lines << QLineF(from, to);
            continue;
        }
        const double length = QLineF(from, to).length();
        const auto at = [&](double distance) { return from + (to - from) * (distance / length); };
        double done = 0;
        for (; length - done > left; inDash = !inDash, left = inDash ? dash : gap) {
            if (inDash)
                lines << QLineF(at(done), at(done + left));
            done += left;
        }
        if (inDash && done < length)
            lines << QLineF(at(done), to);
        left -= length - done;
    }
    return lines;
}

} // namespace

void paintDrawing(QPainter& painter, const Drawing& drawing)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Box& box : drawing.boxes)
        painter.fillRect(QRectF(box.x, box.y, box.width, box.height), qColour(box.fill));
    for (const Path& path : drawing.paths) {
        QPen pen(qColour(path.colour), path.width);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, !path.crisp);
        painter.drawLines(pieces(path));
    }
    for (const Label& label : drawing.labels) {
        QFont font(QString::fromLatin1(drawingFont));
        font.setPixelSize(int(label.size));
        painter.setFont(font);
        painter.setPen(qColour(label.colour));
        const QString text = QString::fromStdString(label.text);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        const double shift = label.anchor == Anchor::Start    ? 0
                             : label.anchor == Anchor::Middle ? width / 2
                                                              : width;
        painter.drawText(QPointF(label.at.x - shift, label.at.y), text);
    }
}

void ResponseView::setPlot(ResponsePlot plot)
{
    setAccessibleDescription(QString::fromStdString(responseDescription(plot)));
    m_plot = std::move(plot);
    m_ahead = {};
    update();
}

Drawing ResponseView::drawing() const
{
    if (!m_plot)
        return {double(width()), double(height()), {}, {}, {}, {}, {}};
    return responseDrawing(*m_plot, width(), height());
}

QImage ResponseView::image() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDrawing(painter, drawing());
    return image;
}

void ResponseView::paintAhead()
{
    // At a fractional ratio the view's place in the window could fall
    // between pixels, where the pieces would be smoothed otherwise; on one
    // core the thread would only add its own start and font to the paint.
    const qreal ratio = devicePixelRatioF();
    if (!m_plot || ratio != std::round(ratio) || std::thread::hardware_concurrency() < 2)
        return;
    m_ahead = std::async(std::launch::async, [plot = *m_plot, size = size(), ratio] {
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        paintDrawing(painter, responseDrawing(plot, size.width(), size.height()));
        return image;
    });
}

void ResponseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_ahead.valid()) {
        const QImage ahead = m_ahead.get();
        if (ahead.size() == size() * ahead.devicePixelRatio() &&
            ahead.devicePixelRatio() == devicePixelRatioF()) {
            painter.drawImage(QPointF(0, 0), ahead);
            return;
        }
    }
    paintDrawing(painter, drawing());
}

void ResponseView::focusInEvent(QFocusEvent*) {}

void ResponseView::focusOutEvent(QFocusEvent*) {}
