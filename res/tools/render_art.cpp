// Draws the program's bitmaps and icons and writes them as PNG files under
// the res/ folder given on the command line (see CMakeLists.txt beside this
// file for how to build and run it). Everything is drawn from code so that a
// picture can be changed and redrawn the same way.
//
// The mark bitmaps are drawn pixel by pixel on pure white: the month grid
// draws white as transparent, so any soft edge would leave a pale fringe.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "Calendar.h"
#include "Tables.h"
#include "Vocabulary.h"

namespace {

// The names come from the engine, so the pictures show what the program shows.
using ::kChertogNames;
using ::kColours;
using ::kElements;
using ::kPatronGodNames;
using ::kSacredTrees;
using ::kSlavicMonthNames;
using ::kYearImages;
using ::kYearNames;

// Day and Slavic month (1..9) on which each chertog begins.
int ChertogStart(int chertog, int part) {
    int day = 0, month = 0;
    SplitDayMonth(::kChertogStarts[std::size_t(chertog)], day, month);
    return part == 0 ? day : month;
}

// The place of a year of the Circle of Life: image row and element column.
int ImageOfLifeYear(int lifeYear) {
    return (lifeYear - 1) % 16;
}
int ElementOfLifeYear(int lifeYear) {
    return ((lifeYear - 1) / 2) % 9;
}

// The lifeYear in each cell (row = image, column = element).
std::array<std::array<int, 9>, 16> CircleOfLife() {
    std::array<std::array<int, 9>, 16> cells{};
    for (int n = 1; n <= 144; ++n)
        cells[std::size_t(ImageOfLifeYear(n))][std::size_t(ElementOfLifeYear(n))] = n;
    return cells;
}

QString U(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

const QColor kFrame(49, 106, 197);
const QColor kLight(215, 237, 253);
const QColor kPanel(0xF7, 0xF6, 0xF0);

QString gOut;
int gFailures = 0;

void Save(const QImage& image, const QString& relative) {
    const QString path = gOut + "/" + relative;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++gFailures;
    }
}

QFont Font(qreal pixels, bool bold = false, bool condensed = false) {
    QFont font(condensed ? "DejaVu Sans Condensed" : "DejaVu Sans");
    if (condensed)
        font.setStretch(QFont::Condensed);
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

// ---------------------------------------------------------------- marks

// A 24-bit picture on white from a mask: '#' is ink, '+' the lighter ink, '.' white.
QImage FromMask(int width, int height, const char* const* rows, QColor ink, QColor light = QColor()) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < height && rows[y]; ++y)
        for (int x = 0; x < width && rows[y][x]; ++x) {
            if (rows[y][x] == '#')
                image.setPixelColor(x, y, ink);
            else if (rows[y][x] == '+')
                image.setPixelColor(x, y, light.isValid() ? light : ink);
        }
    return image;
}

const char* const kLetterEr[] = {"######.", "##...##", "##...##", "######.", "##.....", "##.....", "##....."};
const char* const kLetterPe[] = {"#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##...##"};
const char* const kDot[] = {"..###..", ".#+####", "#++####", "#######", "#######", ".#####.", "..###.."};
const char* const kHeart[] = {"........", ".##.##..", "#+######", "#+######",
                              ".######.", "..####..", "...##...", "........"};

void DrawMarks() {
    Save(FromMask(7, 7, kLetterEr, QColor(0, 40, 230)), "bitmaps/150.png");
    Save(FromMask(7, 7, kLetterPe, QColor(210, 0, 210)), "bitmaps/151.png");
    struct Dot {
        int id;
        QColor ink, light;
    };
    const Dot dots[] = {
        {153, QColor(240, 60, 20), QColor(255, 130, 100)},  // red-orange
        {154, QColor(235, 200, 0), QColor(255, 232, 90)},   // yellow
        {155, QColor(40, 160, 240), QColor(130, 205, 255)}, // sky blue
        {156, QColor(255, 140, 0), QColor(255, 185, 90)},   // orange
        {157, QColor(140, 200, 30), QColor(190, 230, 110)}, // yellow-green
    };
    for (const Dot& dot : dots)
        Save(FromMask(7, 7, kDot, dot.ink, dot.light), QString("bitmaps/%1.png").arg(dot.id));

    QImage heart(16, 16, QImage::Format_RGB32);
    heart.fill(Qt::white);
    const QImage small = FromMask(8, 8, kHeart, QColor(220, 0, 30), QColor(255, 110, 120));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            heart.setPixel(x, y, small.pixel(x, y));
    Save(heart, "bitmaps/158.png");
}

// ---------------------------------------------------------------- icons

// The icons are drawn at 1, 2 and 3 times their size; QIcon picks the one a
// screen's pixel ratio needs ("name@2x.png", "name@3x.png").
int gScale = 1;

QImage Transparent(int width, int height) {
    QImage image(width * gScale, height * gScale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A painter on an icon image, in the icon's own 1x coordinates.
void Begin(QPainter& p, QImage& image) {
    p.begin(&image);
    p.scale(gScale, gScale);
}

QString IconName(const QString& base) {
    return gScale == 1 ? QString("icons/%1.png").arg(base)
                       : QString("icons/%1@%2x.png").arg(base).arg(gScale);
}

void DrawInfoDot() { // 174: the fast buttons of the calendar
    QImage image = Transparent(12, 12);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(4.5, 4), 7);
    fill.setColorAt(0, QColor(90, 150, 240));
    fill.setColorAt(1, QColor(20, 70, 180));
    p.setBrush(fill);
    p.setPen(QPen(QColor(15, 50, 140), 0.8));
    p.drawEllipse(QPointF(6, 6), 5.5, 5.5);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(5, 2, 2, 2);
    p.drawRect(5, 5, 2, 4);
    p.drawRect(4, 9, 4, 1);
    p.end();
    Save(image, IconName("174"));
}

void DrawSmile() { // 130: an ordinary holiday in the list
    QImage image = Transparent(16, 16);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(6, 5), 10);
    fill.setColorAt(0, QColor(255, 214, 90));
    fill.setColorAt(1, QColor(245, 130, 0));
    p.setBrush(fill);
    p.setPen(QPen(QColor(170, 80, 0), 1));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 35, 0));
    p.drawEllipse(QPointF(5.6, 6.2), 1.1, 1.6);
    p.drawEllipse(QPointF(10.4, 6.2), 1.1, 1.6);
    QPainterPath smile;
    smile.moveTo(4.3, 9.3);
    smile.quadTo(8, 13.6, 11.7, 9.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(80, 35, 0), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(smile);
    p.end();
    Save(image, IconName("130"));
}

QPainterPath HeartPath(qreal s) { // a heart in a 16 x 16 box, scaled by s
    QPainterPath path;
    path.moveTo(8 * s, 4.6 * s);
    path.cubicTo(6.6 * s, 1.4 * s, 1 * s, 1.6 * s, 1 * s, 6 * s);
    path.cubicTo(1 * s, 9.6 * s, 5 * s, 12 * s, 8 * s, 14.8 * s);
    path.cubicTo(11 * s, 12 * s, 15 * s, 9.6 * s, 15 * s, 6 * s);
    path.cubicTo(15 * s, 1.6 * s, 9.4 * s, 1.4 * s, 8 * s, 4.6 * s);
    path.closeSubpath();
    return path;
}

void DrawHeart() { // 134: a favourite holiday in the list
    QImage image = Transparent(16, 16);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 2, 0, 15);
    fill.setColorAt(0, QColor(255, 70, 80));
    fill.setColorAt(1, QColor(190, 0, 20));
    p.setBrush(fill);
    p.setPen(QPen(QColor(130, 0, 10), 0.9));
    p.drawPath(HeartPath(1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(4.6, 5.2), 1.5, 1.1);
    p.end();
    Save(image, IconName("134"));
}

void DrawGift() { // 131: one of the user's own holidays in the list
    QImage image = Transparent(16, 16);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    // A box in the program's blue, tied with a red ribbon and a bow.
    QLinearGradient fill(0, 6, 0, 15);
    fill.setColorAt(0, QColor(120, 180, 250));
    fill.setColorAt(1, QColor(30, 80, 180));
    p.setBrush(fill);
    p.setPen(QPen(QColor(15, 50, 140), 0.9));
    p.drawRect(QRectF(2.5, 6.5, 11, 8));
    QLinearGradient lid(0, 4, 0, 7);
    lid.setColorAt(0, QColor(150, 205, 255));
    lid.setColorAt(1, QColor(60, 120, 215));
    p.setBrush(lid);
    p.drawRect(QRectF(1.5, 4.5, 13, 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 20, 30));
    p.drawRect(QRectF(7, 4.5, 2, 10.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 0, 20), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(5.8, 2.9), 2, 1.4);
    p.drawEllipse(QPointF(10.2, 2.9), 2, 1.4);
    p.end();
    Save(image, IconName("131"));
}

// A block arrow in a size x size box pointing right (or down when turned).
QPainterPath ArrowPath(qreal size) {
    const qreal s = size / 32.0;
    QPainterPath path;
    path.moveTo(3 * s, 11 * s);
    path.lineTo(16 * s, 11 * s);
    path.lineTo(16 * s, 4 * s);
    path.lineTo(29 * s, 16 * s);
    path.lineTo(16 * s, 28 * s);
    path.lineTo(16 * s, 21 * s);
    path.lineTo(3 * s, 21 * s);
    path.closeSubpath();
    return path;
}

void DrawArrow(int size, bool down, QColor top, QColor bottom, QColor edge, const QString& name) {
    QImage image = Transparent(size, size);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    if (down) { // the right-pointing arrow turned a quarter clockwise
        p.translate(size, 0);
        p.rotate(90);
    }
    QLinearGradient fill(0, 0, 0, size);
    if (down)
        fill = QLinearGradient(size, 0, 0, 0);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(edge, size >= 32 ? 1.4 : 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(ArrowPath(size));
    p.end();
    Save(image, name);
}

void DrawArrows() {
    // 139: the holiday popup's marker; 133: from the compute button to the result.
    DrawArrow(32, false, QColor(120, 220, 90), QColor(20, 140, 30), QColor(10, 90, 20), IconName("139"));
    DrawArrow(16, false, QColor(120, 220, 90), QColor(20, 140, 30), QColor(10, 90, 20), IconName("139_16"));
    DrawArrow(32, true, QColor(130, 190, 255), kFrame, QColor(20, 55, 130), IconName("133"));
}

void DrawBook() { // 168: the explanation buttons of the conversion page
    QImage image = Transparent(16, 16);
    QPainter p;
    Begin(p, image);
    p.setRenderHint(QPainter::Antialiasing);
    QPolygonF cover;
    cover << QPointF(0.5, 4.5) << QPointF(8, 6) << QPointF(15.5, 4.5) << QPointF(15.5, 14) << QPointF(8, 15.5)
          << QPointF(0.5, 14);
    p.setPen(QPen(QColor(20, 55, 130), 0.8));
    p.setBrush(kFrame);
    p.drawPolygon(cover);
    QPolygonF left, right;
    left << QPointF(1.5, 2.5) << QPointF(7.5, 4) << QPointF(7.5, 13.5) << QPointF(1.5, 12.2);
    right << QPointF(8.5, 4) << QPointF(14.5, 2.5) << QPointF(14.5, 12.2) << QPointF(8.5, 13.5);
    p.setPen(QPen(QColor(20, 55, 130), 0.7));
    p.setBrush(Qt::white);
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(QPen(QColor(120, 140, 170), 0.8));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 5.6 + 2 * i;
        p.drawLine(QPointF(2.8, y), QPointF(6.4, y + 0.9));
        p.drawLine(QPointF(9.6, y + 0.9), QPointF(13.2, y));
    }
    p.end();
    Save(image, IconName("168"));
}

// ---------------------------------------------------------------- text helpers

// Breaks text into lines no wider than width, words kept whole where they fit.
QStringList Wrap(const QString& text, const QFontMetricsF& metrics, qreal width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString tried = line.isEmpty() ? word : line + ' ' + word;
        if (line.isEmpty() || metrics.horizontalAdvance(tried) <= width)
            line = tried;
        else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

qreal Widest(const QStringList& lines, const QFontMetricsF& metrics) {
    qreal widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The largest font (from start down to 6 px) at which text wraps into at most
// maxLines lines of at most width; fills lines with the wrapped text.
QFont Fit(const QString& text, qreal start, bool bold, bool condensed, qreal width, int maxLines,
          QStringList& lines) {
    for (int size = qRound(start); size >= 6; --size) {
        const QFont font = Font(size, bold, condensed);
        const QFontMetricsF metrics(font);
        lines = Wrap(text, metrics, width);
        if (lines.size() <= maxLines && Widest(lines, metrics) <= width)
            return font;
    }
    const QFont font = Font(6, bold, condensed);
    lines = Wrap(text, QFontMetricsF(font), width);
    return font;
}

// Draws lines centred on (cx, cy).
void DrawLines(QPainter& p, const QStringList& lines, const QFont& font, qreal cx, qreal cy) {
    const QFontMetricsF metrics(font);
    const qreal step = metrics.height() * 0.92;
    qreal y = cy - step * lines.size() / 2;
    p.setFont(font);
    for (const QString& line : lines) {
        p.drawText(QRectF(cx - 200, y, 400, step), Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += step;
    }
}

qreal Lightness(QColor c) {
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
}

QColor Mix(QColor a, QColor b, qreal t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The colour of each chertog on the wheel and in its picture.
QColor ChertogHue(int c, int saturation, int value) {
    return QColor::fromHsv((c * 360 / 16 + 30) % 360, saturation, value);
}

QString ChertogStart(int c) {
    return QString("%1 %2")
        .arg(ChertogStart(c, 0))
        .arg(U(kSlavicMonthNames[std::size_t(ChertogStart(c, 1) - 1)]));
}

// A sun with eight bent rays (the kolovrat), centred on the origin.
void DrawSunWheel(QPainter& p, qreal radius, QColor ray, QColor core) {
    QPen pen(ray, radius * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 8; ++k) {
        const qreal a = qDegreesToRadians(45.0 * k);
        auto at = [](qreal r, qreal angle) { return QPointF(r * std::cos(angle), r * std::sin(angle)); };
        QPainterPath path;
        path.moveTo(at(radius * 0.30, a));
        path.quadTo(at(radius * 0.78, a + 0.10), at(radius * 0.92, a + 0.75));
        p.drawPath(path);
    }
    p.setPen(QPen(ray, radius * 0.06));
    p.setBrush(core);
    p.drawEllipse(QPointF(0, 0), radius * 0.3, radius * 0.3);
}

// ---------------------------------------------------------------- about box (135)

// Drawn at 1 and 2 times its size: the About box shows the 2x picture on
// screens of a higher pixel ratio ("135@2x.png").
void DrawAbout(int scale) {
    const int w = 154, h = 302;
    QImage image(w * scale, h * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 215);
    sky.setColorAt(0, QColor(14, 22, 70));
    sky.setColorAt(0.45, kFrame);
    sky.setColorAt(0.8, QColor(250, 170, 110));
    sky.setColorAt(1, QColor(255, 225, 150));
    p.fillRect(0, 0, w, h, sky);

    // A few stars in the night part of the sky.
    const QPointF stars[] = {{14, 12}, {40, 24}, {73, 9},  {109, 20}, {137, 10}, {126, 40},
                             {22, 47}, {92, 36}, {58, 44}, {143, 60}, {8, 72}};
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < std::size(stars); ++i) {
        p.setBrush(QColor(255, 255, 230, 150 + int(i % 3) * 40));
        p.drawEllipse(stars[i], i % 2 ? 0.9 : 1.3, i % 2 ? 0.9 : 1.3);
    }

    // The rising sun: a glow, then the wheel of bent rays.
    p.save();
    p.translate(77, 150);
    QRadialGradient glow(QPointF(0, 0), 75);
    glow.setColorAt(0, QColor(255, 240, 170, 220));
    glow.setColorAt(1, QColor(255, 200, 120, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, 0), 75, 75);
    DrawSunWheel(p, 50, QColor(225, 110, 15), QColor(255, 215, 60));
    p.restore();

    // Earth below the horizon, with two soft hills.
    QPainterPath land;
    land.moveTo(0, 214);
    land.cubicTo(40, 196, 80, 204, 100, 210);
    land.cubicTo(120, 203, 140, 200, w, 206);
    land.lineTo(w, h);
    land.lineTo(0, h);
    land.closeSubpath();
    QLinearGradient earth(0, 200, 0, h);
    earth.setColorAt(0, QColor(40, 110, 50));
    earth.setColorAt(1, QColor(12, 45, 25));
    p.setPen(Qt::NoPen);
    p.setBrush(earth);
    p.drawPath(land);

    // The program's name, carved in gold.
    QFont name = Font(27, true);
    p.setFont(name);
    const QRectF nameBox(0, 228, w, 40);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(nameBox.translated(1.5, 1.5), Qt::AlignCenter, U("Зоревик"));
    p.setPen(QColor(255, 214, 90));
    p.drawText(nameBox, Qt::AlignCenter, U("Зоревик"));
    p.setFont(Font(10));
    p.setPen(QColor(225, 235, 200));
    p.drawText(QRectF(0, 262, w, 15), Qt::AlignCenter, U("Славяно-Арийский"));
    p.drawText(QRectF(0, 276, w, 15), Qt::AlignCenter, U("календарь"));

    // Frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 214, 90), 2));
    p.drawRect(QRectF(3, 3, w - 6, h - 6));
    p.setPen(QPen(kFrame, 1));
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    p.end();
    Save(image, scale == 1 ? "bitmaps/135.png" : "bitmaps/135@2x.png");
}

// ---------------------------------------------------------------- chertog pictures (176-191)

void DrawChertogPicture(int c) {
    const int size = 70;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(35, 35);
    const qreal outer = 33.5, inner = 22;
    for (int k = 0; k < 16; ++k) {
        // Sector k is centred on 22.5 k degrees clockwise from the top.
        const qreal start = 90 - 22.5 * k + 11.25; // Qt angles: counter-clockwise from 3 o'clock
        QPainterPath sector;
        sector.arcMoveTo(-outer, -outer, 2 * outer, 2 * outer, start);
        sector.arcTo(-outer, -outer, 2 * outer, 2 * outer, start, -22.5);
        sector.arcTo(-inner, -inner, 2 * inner, 2 * inner, start - 22.5, 22.5);
        sector.closeSubpath();
        p.setPen(QPen(kFrame, 0.8));
        p.setBrush(k == c ? ChertogHue(k, 230, 235) : ChertogHue(k, 35, 250));
        p.drawPath(sector);
    }
    // The lit sector once more on top, with a stronger edge.
    {
        const qreal start = 90 - 22.5 * c + 11.25;
        QPainterPath sector;
        sector.arcMoveTo(-outer - 0.5, -outer - 0.5, 2 * outer + 1, 2 * outer + 1, start);
        sector.arcTo(-outer - 0.5, -outer - 0.5, 2 * outer + 1, 2 * outer + 1, start, -22.5);
        sector.arcTo(-inner + 2, -inner + 2, 2 * inner - 4, 2 * inner - 4, start - 22.5, 22.5);
        sector.closeSubpath();
        p.setPen(QPen(QColor(120, 30, 0), 1.2));
        p.setBrush(ChertogHue(c, 230, 235));
        p.drawPath(sector);
    }
    QRadialGradient disc(QPointF(-6, -7), 30);
    disc.setColorAt(0, Qt::white);
    disc.setColorAt(1, ChertogHue(c, 70, 245));
    p.setPen(QPen(kFrame, 1));
    p.setBrush(disc);
    p.drawEllipse(QPointF(0, 0), inner - 2, inner - 2);

    // The hall's initial above a leaf of its sacred tree.
    const QString initial = U(kChertogNames[std::size_t(c)]).left(1);
    p.setFont(Font(22, true));
    p.setPen(ChertogHue(c, 255, 120));
    p.drawText(QRectF(-18, -19, 36, 27), Qt::AlignCenter, initial);
    p.save();
    p.translate(0, 13);
    p.rotate(-30);
    QPainterPath leaf;
    leaf.moveTo(-6, 0);
    leaf.quadTo(0, -4.2, 6, 0);
    leaf.quadTo(0, 4.2, -6, 0);
    p.setPen(QPen(QColor(20, 90, 20), 0.7));
    p.setBrush(QColor(70, 160, 50));
    p.drawPath(leaf);
    p.drawLine(QPointF(-7.5, 0), QPointF(5, 0));
    p.restore();
    p.end();
    Save(image, QString("bitmaps/%1.png").arg(176 + c));
}

// ---------------------------------------------------------------- the Circle of Life (164)

QString WithoutNote(const QString& name) { // "Песец (Небесный Пес)" -> "Песец"
    const int open = name.indexOf('(');
    return open > 0 ? name.left(open).trimmed() : name;
}

void DrawCircleOfLife() {
    const int w = 564, h = 849;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const int left = 4, top = 44, headW = 97, colW = 51, headH = 54, rowH = 46;
    const int tableW = headW + 9 * colW, tableH = headH + 16 * rowH;

    p.setPen(QColor(20, 50, 120));
    p.setFont(Font(24, true));
    p.drawText(QRect(0, 4, w, 36), Qt::AlignCenter, U("Круг Жизни"));

    const QColor swatches[9] = {QColor(25, 25, 25),   QColor(200, 20, 30),  QColor(255, 45, 20),
                                QColor(230, 175, 20), QColor(40, 150, 50),  QColor(120, 190, 245),
                                QColor(30, 60, 190),  QColor(130, 50, 170), QColor(255, 255, 255)};

    // Corner cell.
    p.fillRect(left, top, headW, headH, kLight);
    p.setPen(QColor(20, 50, 120));
    p.setFont(Font(10, true));
    p.drawText(QRect(left + 4, top + 4, headW - 8, 20), Qt::AlignRight | Qt::AlignVCenter, U("Стихия →"));
    p.drawText(QRect(left + 4, top + headH - 24, headW - 8, 20), Qt::AlignLeft | Qt::AlignVCenter,
               U("Образ ↓"));

    // Column heads: the element over its colour.
    for (int e = 0; e < 9; ++e) {
        const int x = left + headW + e * colW;
        p.fillRect(x, top, colW, 28, kLight);
        QStringList lines;
        QFont font = Fit(U(kElements[std::size_t(e)]), 10, true, true, colW - 4, 2, lines);
        p.setPen(QColor(20, 50, 120));
        DrawLines(p, lines, font, x + colW / 2.0, top + 14);
        p.fillRect(x, top + 28, colW, headH - 28, swatches[e]);
        font = Fit(U(kColours[std::size_t(e)]), 9, false, true, colW - 4, 2, lines);
        p.setPen(Lightness(swatches[e]) < 140 ? Qt::white : Qt::black);
        DrawLines(p, lines, font, x + colW / 2.0, top + 28 + (headH - 28) / 2.0);
    }

    const auto cells = CircleOfLife();
    for (int r = 0; r < 16; ++r) {
        const int y = top + headH + r * rowH;
        const bool sacred = r == 15;
        p.fillRect(left, y, headW, rowH, sacred ? QColor(250, 205, 90) : kLight);
        p.setPen(QColor(20, 50, 120));
        p.setFont(Font(9, true));
        p.drawText(QRect(left + 3, y + 2, 20, 14), Qt::AlignLeft | Qt::AlignTop, QString::number(r + 1));
        QStringList lines;
        const QFont font = Fit(U(kYearImages[std::size_t(r)]), 11, true, true, headW - 8, 2, lines);
        DrawLines(p, lines, font, left + headW / 2.0 + 4, y + rowH / 2.0 + 1);
        for (int e = 0; e < 9; ++e) {
            const int x = left + headW + e * colW;
            const QColor tint = Mix(Qt::white, swatches[e], e == 0 ? 0.12 : 0.16);
            p.fillRect(x, y, colW, rowH, sacred ? Mix(QColor(255, 225, 130), swatches[e], 0.12) : tint);
            const int lifeYear = cells[std::size_t(r)][std::size_t(e)];
            p.setPen(sacred ? QColor(150, 20, 0) : QColor(20, 50, 120));
            p.setFont(Font(12, true));
            p.drawText(QRect(x, y + 1, colW, 15), Qt::AlignCenter, QString::number(lifeYear));
            // The name in full where it fits in three lines, else without its note.
            const QString name = U(kYearNames[std::size_t(lifeYear - 1)]);
            // Two lines of 10 px, or three of 9 px, fit under the number.
            struct Try {
                QString text;
                int pixels, lines;
            };
            const Try tries[] = {{name, 10, 2},
                                 {name, 9, 3},
                                 {WithoutNote(name), 10, 2},
                                 {WithoutNote(name), 9, 3},
                                 {WithoutNote(name), 8, 3}};
            QStringList nameLines;
            QFont nameFont;
            for (const Try& t : tries) {
                nameFont = Fit(t.text, t.pixels, false, true, colW - 4, t.lines, nameLines);
                if (nameFont.pixelSize() == t.pixels && nameLines.size() <= t.lines)
                    break;
            }
            p.setPen(Qt::black);
            DrawLines(p, nameLines, nameFont, x + colW / 2.0, y + 15 + (rowH - 17) / 2.0);
        }
    }

    // Grid.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(150, 175, 215));
    for (int r = 1; r < 16; ++r)
        p.drawLine(left, top + headH + r * rowH, left + tableW - 1, top + headH + r * rowH);
    for (int e = 1; e < 9; ++e)
        p.drawLine(left + headW + e * colW, top, left + headW + e * colW, top + tableH - 1);
    p.setPen(QPen(kFrame, 2));
    p.drawLine(left, top + headH, left + tableW, top + headH);
    p.drawLine(left + headW, top, left + headW, top + tableH);
    p.setPen(QPen(QColor(170, 60, 0), 2));
    p.drawRect(left + 1, top + headH + 15 * rowH, tableW - 2, rowH - 1);
    p.setPen(QPen(kFrame, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(left, top, tableW - 1, tableH - 1);

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    p.setFont(Font(10));
    p.drawText(QRect(left, top + tableH + 1, tableW, h - top - tableH - 1), Qt::AlignCenter,
               U("В клетке — номер лета в Круге Жизни и его название; Капище (Храм) — священное лето"));
    p.end();
    Save(image, "bitmaps/164.png");
}

// ---------------------------------------------------------------- the wheel of chertogs (165)

void DrawChertogWheel() {
    const int w = 678, h = 676;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kPanel);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(w / 2.0, h / 2.0);

    // Rings from the rim inwards: name, sacred tree, patron god, first day.
    const qreal rim = 333, ringName = 290, ringTree = 226, ringGod = 184, ringDay = 138;
    const qreal radii[5] = {rim, ringName, ringTree, ringGod, ringDay};

    for (int c = 0; c < 16; ++c) {
        const qreal start = 90 - 22.5 * c + 11.25;
        for (int ring = 0; ring < 4; ++ring) {
            const qreal ro = radii[ring], ri = radii[ring + 1];
            QPainterPath sector;
            sector.arcMoveTo(-ro, -ro, 2 * ro, 2 * ro, start);
            sector.arcTo(-ro, -ro, 2 * ro, 2 * ro, start, -22.5);
            sector.arcTo(-ri, -ri, 2 * ri, 2 * ri, start - 22.5, 22.5);
            sector.closeSubpath();
            const int value = ring == 0 ? 250 : 255;
            const int saturation = ring == 0 ? 95 : ring == 3 ? 25 : 45 - ring * 5;
            p.setPen(QPen(QColor(150, 175, 215), 1));
            p.setBrush(ChertogHue(c, saturation, value));
            p.drawPath(sector);
        }
    }
    // Spokes and rings in the frame colour.
    p.setPen(QPen(kFrame, 2));
    p.setBrush(Qt::NoBrush);
    for (int c = 0; c < 16; ++c) {
        const qreal a = qDegreesToRadians(22.5 * c - 11.25 - 90);
        p.drawLine(QPointF(ringDay * std::cos(a), ringDay * std::sin(a)),
                   QPointF(rim * std::cos(a), rim * std::sin(a)));
    }
    p.drawEllipse(QPointF(0, 0), rim, rim);
    p.setPen(QPen(kFrame, 1.2));
    p.drawEllipse(QPointF(0, 0), ringName, ringName);
    p.drawEllipse(QPointF(0, 0), ringTree, ringTree);
    p.drawEllipse(QPointF(0, 0), ringGod, ringGod);
    p.setPen(QPen(kFrame, 2));
    p.drawEllipse(QPointF(0, 0), ringDay, ringDay);

    // Texts: each sector's texts stand across its middle line, read from
    // outside on the upper half and from inside on the lower half.
    const qreal halfAngle = qDegreesToRadians(11.25);
    auto place = [&](int c, qreal ro, qreal ri, const QString& text, qreal start, bool bold, int maxLines,
                     QColor ink) {
        const qreal mid = (ro + ri) / 2;
        const qreal width = 2 * ri * std::tan(halfAngle) - 6; // the narrow end limits the width
        QStringList lines;
        QFont font = Fit(text, start, bold, true, width, maxLines, lines);
        const qreal lineH = QFontMetricsF(font).height() * 0.92;
        while (lineH * lines.size() > ro - ri - 4 && font.pixelSize() > 6)
            font = Fit(text, font.pixelSize() - 1, bold, true, width, maxLines, lines);
        const qreal angle = 22.5 * c; // clockwise from the top
        p.save();
        const bool flip = angle > 90 && angle < 270;
        p.rotate(angle);
        p.translate(0, -mid);
        if (flip)
            p.rotate(180);
        p.setPen(ink);
        DrawLines(p, lines, font, 0, 0);
        p.restore();
    };
    for (int c = 0; c < 16; ++c) {
        place(c, rim, ringName, U(kChertogNames[std::size_t(c)]), 17, true, 2, QColor(90, 20, 0));
        place(c, ringName, ringTree, U(kSacredTrees[std::size_t(c)]), 15, false, 3, QColor(15, 80, 20));
        place(c, ringTree, ringGod, U(kPatronGodNames[std::size_t(c)]), 15, true, 1, QColor(20, 50, 120));
        place(c, ringGod, ringDay, ChertogStart(c), 14, false, 2, Qt::black);
    }

    // The hub: the sun and the title.
    QRadialGradient hub(QPointF(-30, -40), ringDay * 1.4);
    hub.setColorAt(0, QColor(255, 250, 225));
    hub.setColorAt(1, QColor(250, 215, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(hub);
    p.drawEllipse(QPointF(0, 0), ringDay - 1, ringDay - 1);
    p.save();
    p.translate(0, -52);
    p.setOpacity(0.9);
    DrawSunWheel(p, 56, QColor(215, 90, 15), QColor(255, 215, 70));
    p.restore();
    p.setPen(QColor(20, 50, 120));
    p.setFont(Font(26, true));
    p.drawText(QRectF(-ringDay, 12, 2 * ringDay, 32), Qt::AlignCenter, U("Сварожий"));
    p.drawText(QRectF(-ringDay, 44, 2 * ringDay, 32), Qt::AlignCenter, U("Круг"));
    p.setFont(Font(11));
    p.setPen(QColor(70, 70, 70));
    p.drawText(QRectF(-ringDay, 80, 2 * ringDay, 18), Qt::AlignCenter, U("шестнадцать Чертогов"));
    p.end();
    Save(image, "bitmaps/165.png");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_art <res folder>\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    QDir(gOut).mkpath("bitmaps");
    QDir(gOut).mkpath("icons");

    DrawMarks();
    for (gScale = 1; gScale <= 3; ++gScale) {
        DrawInfoDot();
        DrawSmile();
        DrawHeart();
        DrawGift();
        DrawArrows();
        DrawBook();
    }
    gScale = 1;
    DrawAbout(1);
    DrawAbout(2);
    for (int c = 0; c < 16; ++c)
        DrawChertogPicture(c);
    DrawCircleOfLife();
    DrawChertogWheel();
    return gFailures == 0 ? 0 : 1;
}
