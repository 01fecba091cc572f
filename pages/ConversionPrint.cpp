// The printout of a conversion result: a heading block and the result's
// attributes and character texts on one page, laid out in 1/96 inch so the
// same rectangle fits an A4 or Letter sheet on any printer.
#include "CPage3Perevod.h"
#include "ConversionTexts.h"
#include "Kit.h"

#include <QPainter>
#include <QPrinter>

namespace {
// left 94, top 94, right 800, bottom 1000; the body starts 110 lower.
const QRect kTextRect(QPoint(94, 94), QPoint(799, 999));
constexpr int kBodyOffset = 110;

QFont PrintFont(int pixelSize, int weight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}
} // namespace

void CPage3Perevod::PaintPrintout(QPainter& painter) const {
    if (!CanPrintResult(m_result)) {
        return;
    }
    const PrintedInputs in = CurrentInputs();
    painter.save();
    painter.setPen(Qt::black);
    // Left and top aligned, line breaks kept, no wrapping, clipped to the rectangle.
    painter.setFont(PrintFont(16, QFont::Black));
    painter.drawText(kTextRect, Qt::AlignLeft | Qt::AlignTop, ConversionPrintHeading(m_result, in));
    QRect body = kTextRect;
    body.setTop(body.top() + kBodyOffset);
    painter.setFont(PrintFont(14, QFont::Normal));
    painter.drawText(body, Qt::AlignLeft | Qt::AlignTop, ConversionPrintBody(m_result, in));
    painter.restore();
}

bool CPage3Perevod::PrintTo(QPrinter& printer) const {
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // One layout unit is 1/96 inch whatever the printer's resolution.
    const double scale = printer.resolution() / 96.0;
    painter.scale(scale, scale);
    PaintPrintout(painter);
    return painter.end();
}

void CPage3Perevod::OnPrint() {
    if (!CanPrintResult(m_result)) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(LoadZvString(102));
    if (!ZvRunPrintDialog(this, printer)) {
        return;
    }
    // A document that cannot be started prints nothing and says nothing.
    PrintTo(printer);
}
