// The printout of a conversion result, drawn in 1/96-inch units.
#pragma once

#include "ConversionTexts.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;

// Draws the heading and body of the result's printout; nothing for a result
// that cannot print. Body lines that pass the bottom go on after newPage()
// (an empty one, or one returning false, ends the printout there).
void PaintConversionPrintout(QPainter& painter, const SlavicDate& r, const PrintedInputs& in,
                             const std::function<bool()>& newPage = {});
// Paints the printout on `printer`, scaled so one unit is 1/96 inch; false
// when the document cannot be started.
bool PrintConversion(QPagedPaintDevice& printer, const SlavicDate& r, const PrintedInputs& in);
