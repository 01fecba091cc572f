#include "ZvOnDemand.h"

#include "ZvStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

#ifndef ZOREVIK_MODULE_DIR_FROM_BIN
#define ZOREVIK_MODULE_DIR_FROM_BIN "../lib/zorevik"
#endif

ZvOnlineService::~ZvOnlineService() = default;
ZvPrintService::~ZvPrintService() = default;
ZvCalendarExportService::~ZvCalendarExportService() = default;
ZvModule::~ZvModule() = default;

void ZvModule::Connect(const ZvModuleHost& host) {
    SetZvMessageBoxHook(host.messageBox);
    SetZvOpenUrlHook(host.openUrl);
}

namespace {

const ZvModuleHost& Host() {
    static const ZvModuleHost host = [] {
        ZvModuleHost h;
        h.messageBox = [](QWidget* owner, const QString& text, const QString& caption, QMessageBox::Icon icon,
                          QMessageBox::StandardButtons buttons) {
            return ZvMessageBox(owner, text, caption, icon, buttons);
        };
        h.openUrl = [](const QUrl& url) { return ZvOpenUrl(url); };
        h.printDialog = [](QWidget* parent, QPrinter& printer, bool& handled) {
            return ZvCallPrintDialogHook(parent, printer, handled);
        };
        return h;
    }();
    return host;
}

// A module found beside the executable (the build tree) or in the installed
// module folder, connected to the program's hooks; loaded once and kept for
// the rest of the run (a plugin's instance lives until the program ends).
ZvModule* LoadModule(const char* name) {
#ifdef Q_OS_WIN
    const QString file = QStringLiteral("zorevik-%1.dll").arg(QLatin1String(name));
#else
    const QString file = QStringLiteral("libzorevik-%1.so").arg(QLatin1String(name));
#endif
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& dir : {bin, QDir::cleanPath(bin + QStringLiteral("/" ZOREVIK_MODULE_DIR_FROM_BIN))}) {
        QPluginLoader loader(QDir(dir).filePath(file));
        if (auto* module = qobject_cast<ZvModule*>(loader.instance())) {
            module->Connect(Host());
            return module;
        }
    }
    return nullptr;
}

// One service: the module's answer, asked for once, or what a test set.
template <class Service> struct Slot {
    Service* service = nullptr;
    bool tried = false;

    Service* Get(const char* name, Service* (ZvModule::*offer)()) {
        if (!service && !tried) {
            tried = true;
            if (ZvModule* module = LoadModule(name)) {
                service = (module->*offer)();
            }
        }
        return service;
    }
    void Set(Service* replacement) {
        service = replacement;
        tried = replacement != nullptr;
    }
};

Slot<ZvOnlineService> g_online;
Slot<ZvPrintService> g_print;
Slot<ZvCalendarExportService> g_calendarExport;

constexpr int kProgramNameString = 102;
constexpr int kConnectionFailedString = 114;

} // namespace

ZvOnlineService* ZvOnline() {
    return g_online.Get("online", &ZvModule::Online);
}

ZvPrintService* ZvPrinting() {
    return g_print.Get("print", &ZvModule::Printing);
}

ZvCalendarExportService* ZvCalendarExport() {
    return g_calendarExport.Get("ics", &ZvModule::CalendarExport);
}

void SetZvOnlineService(ZvOnlineService* service) {
    g_online.Set(service);
}

void SetZvPrintService(ZvPrintService* service) {
    g_print.Set(service);
}

void SetZvCalendarExportService(ZvCalendarExportService* service) {
    g_calendarExport.Set(service);
}

void ZvCheckForUpdateNow(QWidget* owner) {
    if (ZvOnlineService* online = ZvOnline()) {
        online->CheckNow(owner);
        return;
    }
    ZvMessageBox(owner, LoadZvString(kConnectionFailedString), LoadZvString(kProgramNameString),
                 QMessageBox::Information, QMessageBox::Ok);
}

void ZvStartQuietUpdateCheck(QWidget* page) {
    if (ZvOnlineService* online = ZvOnline()) {
        online->StartQuietCheck(page);
        return;
    }
    // Without the network there is no server to reach, as the check tells.
    ZvMessageBox(page, LoadZvString(kConnectionFailedString), LoadZvString(kProgramNameString),
                 QMessageBox::Information, QMessageBox::Ok);
}

bool ZvPrint(QWidget* parent, const QString& docName, const ZvPageDrawer& draw) {
    if (ZvPrintService* print = ZvPrinting()) {
        return print->Print(parent, docName, draw);
    }
    ZvMessageBox(parent, QStringLiteral("Печать недоступна: не найден модуль печати программы."),
                 LoadZvString(kProgramNameString), QMessageBox::Warning, QMessageBox::Ok);
    return false;
}

bool ZvWriteCalendarFile(const HolidayBook& holidays, int first, int last, const QString& path,
                         const QString& version, qint64 stamp, QString& error) {
    if (ZvCalendarExportService* service = ZvCalendarExport()) {
        return service->WriteCalendarFile(holidays, first, last, path, version, stamp, error);
    }
    error = QStringLiteral("не найден модуль экспорта программы.");
    return false;
}
