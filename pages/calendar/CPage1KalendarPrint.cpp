// Printing the displayed month: heading, grid, legend and footer on one page.
#include "CPage1Kalendar.h"
#include "CPage1KalendarDetail.h"
#include "Kit.h"

#include <QComboBox>
#include <QPagedPaintDevice>
#include <QPainter>
#include <Vocabulary.h>
#include <ZvOnDemand.h>

using namespace zv_calendar;

namespace {
// Where the blocks stand on paper, in layout units of 1/96 inch.
constexpr int kMargin = 94;
constexpr int kHeadingRight = 600;
constexpr int kHeadingBottom = 800;
constexpr int kGridTop = 194;

void DrawBlockText(QPainter& dc, int l, int t, int r, int b, const QString& text, int flags = 0) {
    dc.drawText(QRect(l, t, r - l, b - t), Qt::AlignLeft | Qt::AlignTop | flags, text);
}
} // namespace

void CPage1Kalendar::DrawPrintout(QPainter& dc) {
    const QFont heading = ZvCellHeightFont(QStringLiteral("Tahoma"), 16, QFont::Black);
    const QFont footer = ZvCellHeightFont(QStringLiteral("Tahoma"), 14, QFont::Normal);

    QString text = LoadZvString(102) + QStringLiteral("\n\n\n") + m_comboMonth->currentText();
    if (m_month && m_month->month >= 0 && m_month->month <= 8) {
        text += QStringLiteral(" - ") + ZvText(kSlavicMonthMeanings[size_t(m_month->month)]);
    }
    text += QStringLiteral("\nЛето %1 ").arg(m_month ? m_month->year : 0) + LoadZvString(109) +
            QStringLiteral(", ") + m_comboYear->currentText() + QStringLiteral(" год ") + LoadZvString(108) +
            QStringLiteral("\n");

    dc.save();
    dc.setPen(Qt::black);
    dc.setFont(heading);
    // A long month meaning in a wide face runs on past the grid's width
    // rather than losing its last letters.
    DrawBlockText(dc, kMargin, kMargin, kHeadingRight, kHeadingBottom, text, Qt::TextDontClip);

    const QRect grid = GridRect();
    const int gridBottom = kGridTop + grid.height();
    DrawMonthGrid(dc, kMargin, kGridTop, kMargin + grid.width(), gridBottom, true);

    const QRect legend = LegendRect();
    const int legendTop = gridBottom + 10;
    const int legendBottom = legendTop + legend.height();
    DrawLegend(dc, kMargin + 5, legendTop, kMargin + grid.width(), legendBottom);

    dc.setPen(Qt::black);
    dc.setFont(footer);
    DrawBlockText(dc, kMargin + 5, legendBottom + 50, kMargin + grid.width(), legendBottom + 110,
                  QStringLiteral("-----\n\n") + LoadZvString(106) + QStringLiteral(" | ") +
                      LoadZvString(107));
    dc.restore();
}

void CPage1Kalendar::PrintMonth() {
    // The print module brings QtPrintSupport with it on the first print.
    ZvPrint(this, LoadZvString(102), [this](QPagedPaintDevice& printer) {
        QPainter dc;
        if (!dc.begin(&printer)) {
            return false;
        }
        // One layout unit is 1/96 inch on paper, so the month prints at the size
        // it has on a 96-dpi screen instead of a postage stamp in printer dots.
        dc.scale(printer.logicalDpiX() / 96.0, printer.logicalDpiY() / 96.0);
        DrawPrintout(dc);
        return dc.end();
    });
}
