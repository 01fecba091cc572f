// The printout of a conversion result: a heading block and the result's
// attributes and character texts on one page, laid out in 1/96 inch so the
// same rectangle fits an A4 or Letter sheet on any printer.
#include "ConversionPrint.h"

#include "CPage3Perevod.h"
#include "Kit.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <ZvOnDemand.h>
#include <algorithm>

namespace {
// left 94, top 94, right 800, bottom 1000; the body starts 110 lower.
constexpr int kLeft = 94, kTop = 94, kRight = 800, kBottom = 1000;
constexpr int kBodyOffset = 110;

// The printout's fonts are GDI cell heights (ascent plus descent), as the
// calendar printout's are.
QFont PrintFont(int cellHeight, QFont::Weight weight) {
    return ZvCellHeightFont(QStringLiteral("Tahoma"), cellHeight, weight);
}

// A line that still passes the paper's edge (a face wider still) goes on in
// the next line, broken after a blank. Lines that fit stay as they are.
QStringList FitLines(const QString& text, const QFontMetrics& fm, int width) {
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(line) <= width) {
            out << line;
            continue;
        }
        QString current;
        int pos = 0;
        while (pos < line.size()) {
            int next = line.indexOf(QLatin1Char(' '), pos);
            next = next < 0 ? int(line.size()) : next + 1;
            const QString word = line.mid(pos, next - pos);
            if (!current.isEmpty() && fm.horizontalAdvance(current + word) > width) {
                out << current;
                current.clear();
            }
            current += word;
            pos = next;
        }
        out << current;
    }
    return out;
}
int WidestLine(const QString& text, const QFontMetrics& fm) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}
} // namespace

void PaintConversionPrintout(QPainter& painter, const SlavicDate& r, const PrintedInputs& in,
                             const std::function<bool()>& newPage) {
    if (!CanPrintResult(r)) {
        return;
    }
    painter.save();
    painter.setPen(Qt::black);
    // The rectangle stops at the paper's printable edge where that is nearer.
    const double scale = painter.worldTransform().m11();
    const int pageRight = scale > 0 ? int(painter.device()->width() / scale) : kRight;
    const QRect rect(QPoint(kLeft, kTop), QPoint(std::min(kRight, pageRight) - 1, kBottom - 1));

    // Left and top aligned, line breaks kept, clipped to the rectangle.
    painter.setFont(PrintFont(16, QFont::Black));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, ConversionPrintHeading(r, in));

    // The texts break at about 90 characters, which suits Tahoma of cell height 14; a
    // wider substitute face is drawn a little smaller so that the lines keep
    // their breaks instead of leaving single words on lines of their own.
    const QString body = ConversionPrintBody(r, in);
    QFont bodyFont = PrintFont(14, QFont::Normal);
    painter.setFont(bodyFont);
    for (int cell = 13; cell >= 11 && WidestLine(body, painter.fontMetrics()) > rect.width(); --cell) {
        bodyFont = PrintFont(cell, QFont::Normal);
        painter.setFont(bodyFont);
    }
    const QFontMetrics fm = painter.fontMetrics();
    const int lineHeight = fm.lineSpacing();
    int y = rect.top() + kBodyOffset;
    for (const QString& line : FitLines(body, fm, rect.width())) {
        // What does not fit goes on to the next sheet rather than being cut off.
        if (y + lineHeight > rect.bottom() + 1) {
            if (!newPage || !newPage()) {
                break;
            }
            y = rect.top();
        }
        painter.drawText(QRect(rect.left(), y, rect.width(), lineHeight), Qt::AlignLeft | Qt::AlignTop, line);
        y += lineHeight;
    }
    painter.restore();
}

bool PrintConversion(QPagedPaintDevice& printer, const SlavicDate& r, const PrintedInputs& in) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // One layout unit is 1/96 inch whatever the printer's resolution.
    const double scale = printer.logicalDpiX() / 96.0;
    painter.scale(scale, scale);
    PaintConversionPrintout(painter, r, in, [&printer] { return printer.newPage(); });
    return painter.end();
}

void CPage3Perevod::OnPrint() {
    if (!CanPrintResult(m_result)) {
        return;
    }
    // A document that cannot be started prints nothing and says nothing.
    const SlavicDate result = m_result;
    const PrintedInputs inputs = CurrentInputs();
    ZvPrint(this, LoadZvString(102),
            [&](QPagedPaintDevice& printer) { return PrintConversion(printer, result, inputs); });
}
