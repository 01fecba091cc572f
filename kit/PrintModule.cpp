// The print module: QtPrintSupport is loaded with it, on the first print.
#include "ZvPrinting.h"

#include <QObject>

class PrintModule : public QObject, public ZvModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZvModule_iid)
    Q_INTERFACES(ZvModule)
public:
    void Connect(const ZvModuleHost& host) override {
        ZvModule::Connect(host);
        // The print dialog too, so that whatever replaced it in the program
        // is obeyed here; else Qt's own.
        SetZvPrintDialogHook([printDialog = host.printDialog](QWidget* parent, QPrinter& printer) {
            bool handled = false;
            const bool chosen = printDialog(parent, printer, handled);
            return handled ? chosen : ZvRunQtPrintDialog(parent, printer);
        });
    }
    ZvPrintService* Printing() override { return &m_service; }

private:
    CZvPrintService m_service;
};

#include "PrintModule.moc"
