#include "ZvPrinting.h"

#include <QPrintDialog>
#include <QPrinter>

bool ZvRunQtPrintDialog(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool ZvRunPrintDialog(QWidget* parent, QPrinter& printer) {
    bool handled = false;
    const bool chosen = ZvCallPrintDialogHook(parent, printer, handled);
    return handled ? chosen : ZvRunQtPrintDialog(parent, printer);
}

bool CZvPrintService::Print(QWidget* parent, const QString& docName, const ZvPageDrawer& draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    if (!ZvRunPrintDialog(parent, printer)) {
        return false;
    }
    return draw && draw(printer);
}
