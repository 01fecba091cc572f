#include "ZvOnDemand.h"

#include "ZvStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>
#include <vector>

#ifndef ZOREVIK_MODULE_DIR_FROM_BIN
#define ZOREVIK_MODULE_DIR_FROM_BIN "../lib/zorevik"
#endif

ZvOnlineService::~ZvOnlineService() = default;
ZvPrintService::~ZvPrintService() = default;
ZvCalendarExportService::~ZvCalendarExportService() = default;

namespace {

const ZvModuleHost& Host() {
    static const ZvModuleHost host = [] {
        ZvModuleHost h;
        h.abi = kZvModuleAbi;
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
// module folder; loaded once, kept for the rest of the run.
void* LoadService(const char* name) {
    // QLibrary adds the platform's prefix and suffix (libzorevik-online.so).
    const QString file = QStringLiteral("zorevik-%1").arg(QLatin1String(name));
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& dir : {bin, QDir::cleanPath(bin + QStringLiteral("/" ZOREVIK_MODULE_DIR_FROM_BIN))}) {
        // Never unloaded: the service and what it made live on.
        auto library = std::make_unique<QLibrary>(QDir(dir).filePath(file));
        using Entry = void* (*)(const ZvModuleHost*);
        if (auto entry = reinterpret_cast<Entry>(library->resolve(kZvModuleEntry))) {
            if (void* service = entry(&Host())) {
                static std::vector<std::unique_ptr<QLibrary>> loaded;
                loaded.push_back(std::move(library));
                return service;
            }
        }
    }
    return nullptr;
}

// One service: the module's answer, asked for once, or what a test set.
template <class Service> struct Slot {
    Service* service = nullptr;
    bool tried = false;

    Service* Get(const char* module) {
        if (!service && !tried) {
            tried = true;
            service = static_cast<Service*>(LoadService(module));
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
    return g_online.Get("online");
}

ZvPrintService* ZvPrinting() {
    return g_print.Get("print");
}

ZvCalendarExportService* ZvCalendarExport() {
    return g_calendarExport.Get("ics");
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

bool ZvWriteCalendarFile(const HolidayDatabase& holidays, int first, int last, const QString& path,
                         const QString& version, qint64 stamp, QString& error) {
    if (ZvCalendarExportService* service = ZvCalendarExport()) {
        return service->WriteCalendarFile(holidays, first, last, path, version, stamp, error);
    }
    error = QStringLiteral("не найден модуль экспорта программы.");
    return false;
}
