// Draws the program's own icons: 128, a nine-rayed sun disc in warm colours,
// and 162, the help window's book with a question mark. The PNGs it writes are
// committed under res/icons/; run it again after changing a drawing:
//   zorevik_draw_icons <res/icons folder>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

static QImage DrawSun(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(size / 2.0, size / 2.0);
    const double r = size * 0.47;

    QRadialGradient disc(0, 0, r);
    disc.setColorAt(0.0, QColor(255, 226, 120));
    disc.setColorAt(0.7, QColor(246, 160, 40));
    disc.setColorAt(1.0, QColor(200, 70, 20));
    p.setPen(QPen(QColor(150, 40, 10), size / 48.0));
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), r, r);

    // Nine hooked rays turning sunwise, one for each day of the Slavic week.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 30, 20));
    for (int i = 0; i < 9; ++i) {
        p.save();
        p.rotate(i * 40.0);
        QPainterPath ray;
        ray.moveTo(0, -r * 0.22);
        ray.cubicTo(r * 0.10, -r * 0.50, r * 0.38, -r * 0.62, r * 0.36, -r * 0.86);
        ray.cubicTo(r * 0.22, -r * 0.66, r * 0.02, -r * 0.56, -r * 0.08, -r * 0.24);
        ray.closeSubpath();
        p.drawPath(ray);
        p.restore();
    }
    p.setBrush(QColor(255, 240, 180));
    p.setPen(QPen(QColor(170, 30, 20), size / 40.0));
    p.drawEllipse(QPointF(0, 0), r * 0.2, r * 0.2);
    return image;
}

static QImage DrawHelpBook(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size / 32.0;
    p.scale(s, s);
    // Cover and pages.
    p.setPen(QPen(QColor(30, 60, 120), 1.2));
    p.setBrush(QColor(49, 106, 197));
    p.drawRoundedRect(QRectF(4, 3, 23, 26), 2, 2);
    p.setBrush(QColor(250, 248, 240));
    p.setPen(QPen(QColor(150, 150, 150), 0.8));
    p.drawRect(QRectF(7, 24, 20, 3));
    // Question mark on the cover.
    QFont f("DejaVu Sans");
    f.setBold(true);
    f.setPixelSize(19);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(5, 2, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const bool ok = DrawSun(128).save(dir + "/128.png") && DrawHelpBook(32).save(dir + "/162.png");
    if (!ok) {
        std::fprintf(stderr, "cannot write the icons into %s\n", qPrintable(dir));
    }
    return ok ? 0 : 1;
}
