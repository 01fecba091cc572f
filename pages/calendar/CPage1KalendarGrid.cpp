// Painting the month grid, its marks and the legend; the same code draws the
// screen and the paper.
#include "CPage1Kalendar.h"
#include "CPage1KalendarDetail.h"
#include "ZvHooks.h"

#include <Holiday.h>
#include <QBitmap>
#include <QDate>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <Vocabulary.h>
#include <array>
#include <cmath>

using namespace zv_calendar;

namespace {

// The grid was measured with rectangles that cover l..r-1 and t..b-1, border
// included, so neighbouring cells share their border line.
void GdiRectangle(QPainter& dc, int l, int t, int r, int b) {
    dc.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void DrawTextAt(QPainter& dc, int l, int t, int r, int b, const QString& text) {
    if (r > l && b > t) {
        dc.drawText(QRect(l, t, r - l, b - t), Qt::AlignLeft | Qt::AlignTop, text);
    }
}

// The cells' short texts, line by line from a top-left corner. They always fit
// their rectangles, so the general layout and its clipping are skipped: the
// grid draws some eighty of them on every paint.
void DrawCellLines(QPainter& dc, int l, int t, const QString& first, const QString& second = {}) {
    const QFontMetrics fm = dc.fontMetrics();
    dc.drawText(QPoint(l, t + fm.ascent()), first);
    if (!second.isEmpty()) {
        dc.drawText(QPoint(l, t + fm.height() + fm.ascent()), second);
    }
}

// 0 = Sunday .. 6. The engine counts 29.02.1900, which the proleptic calendar
// lacks; such a day follows the 28th.
int GregorianWeekday(int day, int month, int year) {
    QDate date(year, month, day);
    if (!date.isValid()) {
        date = QDate(year, month, 1).addDays(day - 1);
    }
    return date.dayOfWeek() % 7;
}

// The marks as drawings, in the pixels of their bitmaps (7 x 7, the heart
// 8 x 8 in the corner of its 16 x 16 bitmap): at 96 dpi the bitmaps are drawn
// as they are, at any other scale these shapes are, so the marks stay sharp on
// high-density screens and on paper.
void PaintMarkArt(QPainter& p, int id) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (id == 150) { // "Р", the parental days
        p.setBrush(QColor(0, 40, 230));
        p.drawRect(QRectF(0, 0, 2, 7));
        QPainterPath bowl;
        bowl.setFillRule(Qt::OddEvenFill);
        bowl.addRoundedRect(QRectF(0, 0, 7, 4), 1.6, 1.6);
        bowl.addRect(QRectF(2, 1, 3, 2));
        p.drawPath(bowl);
    } else if (id == 151) { // "П", the days of the ancestors
        p.setBrush(QColor(210, 0, 210));
        p.drawRect(QRectF(0, 0, 7, 1));
        p.drawRect(QRectF(0, 0, 2, 7));
        p.drawRect(QRectF(5, 0, 2, 7));
    } else if (id >= 153 && id <= 157) { // the fasts' dots
        static const QColor inks[][2] = {{{240, 60, 20}, {255, 130, 100}},
                                         {{235, 200, 0}, {255, 232, 90}},
                                         {{40, 160, 240}, {130, 205, 255}},
                                         {{255, 140, 0}, {255, 185, 90}},
                                         {{140, 200, 30}, {190, 230, 110}}};
        const QColor* ink = inks[id - 153];
        p.setBrush(ink[0]);
        p.drawEllipse(QPointF(3.5, 3.5), 3.5, 3.5);
        p.setBrush(ink[1]);
        p.drawEllipse(QPointF(2.2, 2.3), 1.1, 1.1);
    } else if (id == 158) { // the heart of the favourite holidays
        QPainterPath heart;
        heart.moveTo(4, 2.3);
        heart.cubicTo(3.3, 0.7, 0.5, 0.8, 0.5, 3);
        heart.cubicTo(0.5, 4.8, 2.5, 6, 4, 7.4);
        heart.cubicTo(5.5, 6, 7.5, 4.8, 7.5, 3);
        heart.cubicTo(7.5, 0.8, 4.7, 0.7, 4, 2.3);
        heart.closeSubpath();
        p.setBrush(QColor(220, 0, 30));
        p.drawPath(heart);
        p.setBrush(QColor(255, 110, 120));
        p.drawEllipse(QPointF(1.8, 2.8), 0.7, 0.9);
    }
    p.restore();
}

qreal MarkSide(int id) {
    return id == 158 ? 8 : 7;
}

} // namespace

const QPixmap& CPage1Kalendar::MarkBitmap(int id) {
    auto it = m_markCache.find(id);
    if (it == m_markCache.end()) {
        QPixmap pm = ZvBitmap(id);
        if (!pm.isNull()) {
            // White is the marks' transparent colour.
            pm.setMask(pm.createMaskFromColor(Qt::white));
        }
        it = m_markCache.insert(id, pm);
    }
    return *it;
}

void CPage1Kalendar::DrawMarkBitmap(QPainter& dc, int bitmapId, int x, int y) {
    // Device pixels per layout pixel: the screen's pixel ratio, or the
    // printer's dots per 1/96 inch.
    const qreal scale = std::abs(dc.deviceTransform().m11());
    if (std::abs(scale - 1.0) < 0.01) {
        const QPixmap& pm = MarkBitmap(bitmapId);
        if (!pm.isNull()) {
            dc.drawPixmap(x, y, pm);
        }
        return;
    }
    if (scale > 3.01) {
        // Paper: the shapes themselves.
        dc.save();
        dc.translate(x, y);
        PaintMarkArt(dc, bitmapId);
        dc.restore();
        return;
    }
    // A screen of higher density: the shapes drawn once at its pixel ratio.
    const int key = bitmapId * 1000 + qRound(scale * 100);
    auto it = m_markCache.find(key);
    if (it == m_markCache.end()) {
        const qreal side = MarkSide(bitmapId);
        QPixmap pm(qCeil(side * scale), qCeil(side * scale));
        pm.fill(Qt::transparent);
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        PaintMarkArt(p, bitmapId);
        p.end();
        it = m_markCache.insert(key, pm);
    }
    dc.drawPixmap(QPointF(x, y), *it);
}

void CPage1Kalendar::DrawMonthGrid(QPainter& dc, int l, int t, int r, int b, bool printing) {
    dc.save();
    dc.setPen(QPen(kFramePen, 1));
    dc.setFont(m_fontGrid);
    const QBrush lightBlue(kLightBlue);
    const QBrush violet(kViolet);

    dc.setBrush(Qt::white);
    if (!printing) {
        // The white box behind the caption label.
        const QRect caption = PlaceholderRect(kIdCaptionFrame);
        GdiRectangle(dc, caption.left(), caption.top(), caption.left() + caption.width(),
                     caption.top() + caption.height());
    }
    const int right = r - 1;
    const SlavicDate* month = m_month.get();
    const bool shown = month && m_monthFilled && month->month >= 0 && month->month <= 8 && month->year > 0;
    // Where each day's cell is anchored: the cells of a row touch and share their borders.
    const int days = shown ? (month->fullMonth ? 41 : 40) : 0;
    std::array<QPoint, 41> anchors;
    {
        const int x0 = l + kAnchorX;
        int y = t + kAnchorY;
        int x = x0 + kColumnStep * (shown ? month->monthFirstWeekday : 0);
        for (int d = 1; d <= days; ++d) {
            anchors[size_t(d - 1)] = QPoint(x, y);
            AdvanceAnchor(x, y, x0, l);
        }
    }
    const QRect header(l, t, right - l, 20);
    GdiRectangle(dc, l, t, r - 1, b);

    dc.setBrush(lightBlue);
    GdiRectangle(dc, header.left(), header.top(), header.left() + header.width(),
                 header.top() + header.height());

    dc.setPen(kHeaderText);
    {
        // The header's runs of spaces were measured for Verdana; a wider
        // substitute face is narrowed so the ninth name stays in the grid.
        const QString header = QString::fromUtf8(kWeekdayHeader);
        const int room = right - (l + 10) - 6;
        const int advance = dc.fontMetrics().horizontalAdvance(header);
        dc.save();
        dc.translate(l + 10, t + 2);
        if (advance > room) {
            dc.scale(qreal(room) / advance, 1.0);
        }
        const int width = qMax(advance, right - (l + 10));
        DrawTextAt(dc, 0, 0, width, 18, header);
        dc.restore();
    }

    if (shown) {
        const AppSettings& s = m_ctx.settings;
        int gd = month->monthStartDay;
        int gm = month->monthStartMonth;
        int gy = month->monthStartYear;
        int n = DaysInGregorianMonth(gm - 1, gy);
        int w = GregorianWeekday(gd, gm, gy); // 0 = Sunday

        for (int d = 1; d <= days; ++d) {
            const int x = anchors[size_t(d - 1)].x();
            const int y = anchors[size_t(d - 1)].y();
            dc.setPen(QPen(kFramePen, 1));
            dc.setBrush(IsToday(d) ? violet : lightBlue);
            GdiRectangle(dc, x - 17, y - 4, x + 40, y + 43);

            const DayMarks marks = MarksOf(*month, d);
            const CHoliday* holiday = marks.first;
            dc.setPen(holiday && s.HilightHolidays ? kRed : kGreen);
            if (printing) {
                dc.setFont(m_fontGrid);
                DrawCellLines(dc, x, y, QString::asprintf("%2.0d", d));
            } else {
                // Where the day's click target lies, in its face: a holiday's
                // number is underlined as a link is.
                QFont face = m_fontDay;
                face.setUnderline(holiday != nullptr);
                dc.setFont(face);
                const QPoint at = DayNumberPos(x, y, d);
                DrawTextAt(dc, at.x(), at.y(), at.x() + kDayLabelSide, at.y() + kDayLabelSide,
                           QString::number(d));
            }
            if (s.MarkFavoriteHolidays && marks.favourite) {
                DrawMarkBitmap(dc, 158, x + 30, y - 2);
            }
            // The right-hand marks stack upwards from the cell's lower corner.
            int h = y + 33;
            const int fast = PostOfDay(d, month->month);
            if (s.ShowPosts && fast != 0) {
                DrawMarkBitmap(dc, s.UseColoredPosts ? 152 + fast : 155, x + 31, y + 33);
                h = y + 23;
            }
            if (s.ShowAncestorDays && IsAncestorDay(d, month->month)) {
                DrawMarkBitmap(dc, 151, x + 31, h + 1);
                h = y + 16;
            }
            if (s.ShowParentDays && IsParentalDay(d, month->month)) {
                DrawMarkBitmap(dc, 150, x + 31, h);
            }

            dc.setFont(m_fontDates);
            dc.setPen(kDateText);
            const QByteArray year = QByteArray::number(gy).right(2);
            DrawCellLines(dc, x - 8, y + 17, QString::asprintf("%2d.%.2d.%s", gd, gm, year.constData()),
                          QStringLiteral("    ") + ZvText(kGregorianWeekdayShortNames[size_t(w)]));

            if (gd == n) {
                gd = 1;
                if (++gm > 12) {
                    gm = 1;
                    ++gy;
                }
                n = DaysInGregorianMonth(gm - 1, gy);
            } else {
                ++gd;
            }
            w = (w + 1) % 7;
        }
    }
    dc.restore();
}

void CPage1Kalendar::DrawLegend(QPainter& dc, int l, int t, int r, int b) {
    dc.save();
    dc.setFont(m_fontLegend);
    dc.setPen(Qt::black);
    dc.setBackgroundMode(Qt::TransparentMode);
    const AppSettings& s = m_ctx.settings;
    int x = l;
    int y = t;
    bool leftColumn = false;
    if (s.MarkFavoriteHolidays) {
        DrawMarkBitmap(dc, 158, x, y + 2);
        DrawTextAt(dc, x + 8, y, r, b, QStringLiteral(" - Важные (\"любимые\") праздники"));
        y += 14;
        leftColumn = true;
    }
    if (s.ShowAncestorDays) {
        DrawMarkBitmap(dc, 151, x + 1, y + 4);
        DrawTextAt(dc, x + 8, y, r, b, QStringLiteral(" - Дни Памяти и Почитания Предков"));
        y += 14;
        leftColumn = true;
    }
    if (s.ShowParentDays) {
        DrawMarkBitmap(dc, 150, x + 1, y + 4);
        DrawTextAt(dc, x + 8, y, r, b, QStringLiteral(" - Родительские Дни"));
        y += 14;
        leftColumn = true;
    }
    if (s.ShowPosts) {
        y = t;
        if (leftColumn) {
            x += kLegendColumnShift;
        }
        if (s.UseColoredPosts) {
            DrawTextAt(dc, x, t, r, b, QStringLiteral("ПОСТы:"));
            x += 46;
            for (int fast = 1; fast <= 5; ++fast) {
                if (fast == 4) {
                    x += 120;
                    y = t;
                }
                DrawMarkBitmap(dc, 152 + fast, x, y + 3);
                DrawTextAt(dc, x + 8, y, r, b, QStringLiteral(" - ") + ZvText(kPostNames[size_t(fast)]));
                y += 14;
            }
        } else {
            DrawMarkBitmap(dc, 155, x + 1, t + 4);
            DrawTextAt(dc, x + 8, t, r, b, QStringLiteral(" - ПОСТ"));
        }
    }
    dc.restore();
}
