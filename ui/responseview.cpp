#include "responseview.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPainter>

namespace {

QColor qColour(Colour colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// A path as the straight pieces a solid pen draws: the raster engine draws a
// wide line piece by piece several times faster than it strokes a whole
// polyline, and the pieces of a curve sampled every few pixels meet without
// a seam. A dashed path's pieces are its dashes, measured along the path as
// a dashed pen measures them.
QList<QLineF> pieces(const Path& path)
{
    QList<QLineF> lines;
    const double dash = dashLength * path.width, gap = dashGap * path.width;
    bool inDash = true;
    double left = dash; // of the dash or gap under way
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const QPointF from(path.points[i - 1].x, path.points[i - 1].y);
        const QPointF to(path.points[i].x, path.points[i].y);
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

void ResponseView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDrawing(painter, drawing());
}

void ResponseView::focusInEvent(QFocusEvent*) {}

void ResponseView::focusOutEvent(QFocusEvent*) {}
