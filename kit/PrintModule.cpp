// The print module: QtPrintSupport is loaded with it, on the first print.
#include "ZvPrinting.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void* zv_module_entry(const ZvModuleHost* host) {
    if (host == nullptr || host->abi != kZvModuleAbi) {
        return nullptr;
    }
    // This module carries its own copy of the hooks: send them on to the
    // program's, so that whatever replaced them there is obeyed here too.
    const ZvModuleHost* program = host;
    SetZvMessageBoxHook(program->messageBox);
    SetZvOpenUrlHook(program->openUrl);
    SetZvPrintDialogHook([program](QWidget* parent, QPrinter& printer) {
        bool handled = false;
        const bool chosen = program->printDialog(parent, printer, handled);
        return handled ? chosen : ZvRunQtPrintDialog(parent, printer);
    });
    static CZvPrintService service;
    return static_cast<ZvPrintService*>(&service);
}
