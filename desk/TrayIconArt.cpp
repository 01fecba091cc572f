#include "TrayIconArt.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>

QImage DrawTrayIcon(int day, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size <= 0) {
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    const double r = size * 0.5;

    // Nine short rays round the rim, one for each day of the week, turning sunwise.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 30, 20));
    for (int i = 0; i < 9; ++i) {
        p.save();
        p.rotate(i * 40.0);
        QPainterPath ray;
        ray.moveTo(-r * 0.16, -r * 0.70);
        ray.quadTo(r * 0.10, -r * 0.86, r * 0.30, -r * 0.98);
        ray.quadTo(r * 0.22, -r * 0.78, r * 0.16, -r * 0.68);
        ray.closeSubpath();
        p.drawPath(ray);
        p.restore();
    }
    // The disc, kept light so the number reads on it.
    const double disc = r * 0.80;
    QRadialGradient fill(0, 0, disc);
    fill.setColorAt(0.0, QColor(255, 240, 170));
    fill.setColorAt(0.75, QColor(252, 205, 90));
    fill.setColorAt(1.0, QColor(236, 140, 40));
    p.setPen(QPen(QColor(150, 40, 10), std::max(1.0, size / 32.0)));
    p.setBrush(fill);
    p.drawEllipse(QPointF(0, 0), disc, disc);

    if (day < 1 || day > 41) {
        return image;
    }
    // The number as a path fitted into the disc, so it stays crisp at any size.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath text;
    text.addText(0, 0, font, QString::number(day));
    const QRectF box = text.boundingRect();
    const double room = disc * 1.55; // the width and height the digits may take
    const double scale = std::min(room / box.width(), room * 0.85 / box.height());
    p.scale(scale, scale);
    p.translate(-box.center());
    // A light edge round the digits where there are pixels enough for one.
    if (size >= 32) {
        p.setPen(QPen(QColor(255, 250, 230), size / 24.0 / scale));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(QColor(120, 20, 10));
    p.drawPath(text);
    return image;
}

namespace {
class SunDayIconEngine : public QIconEngine {
public:
    explicit SunDayIconEngine(int day) : m_day(day) {}
    QIconEngine* clone() const override { return new SunDayIconEngine(m_day); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = int(std::lround(std::min(rect.width(), rect.height()) * ratio));
        QImage img = DrawTrayIcon(m_day, side);
        img.setDevicePixelRatio(ratio);
        const QSizeF logical(side / ratio, side / ratio);
        painter->drawImage(
            QRectF(QPointF(rect.center()) - QPointF(logical.width(), logical.height()) / 2, logical), img);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(DrawTrayIcon(m_day, std::min(size.width(), size.height())));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // Those a tray host is likely to ask for (the StatusNotifier item sends
        // each of them over the bus); any other is drawn on request too.
        QList<QSize> sizes;
        for (int s : {16, 22, 24, 32, 48, 64}) {
            sizes << QSize(s, s);
        }
        return sizes;
    }
    QString key() const override { return QStringLiteral("ZorevikSunDay"); }

private:
    int m_day;
};
} // namespace

QIcon TrayIcon(int day) {
    return QIcon(new SunDayIconEngine(day));
}
