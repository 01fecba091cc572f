// The printing code behind ZvPrint: a high-resolution printer, the print
// dialog (or the hook that stands in for it) and the document drawn on it.
// Built into the print module; tests that print directly link it in.
#pragma once

#include "ZvOnDemand.h"

class QPrinter;
class QWidget;

// Qt's own print dialog on `printer`; true when the user chose to print.
bool ZvRunQtPrintDialog(QWidget* parent, QPrinter& printer);

class CZvPrintService : public ZvPrintService {
public:
    bool Print(QWidget* parent, const QString& docName, const ZvPageDrawer& draw) override;
};
