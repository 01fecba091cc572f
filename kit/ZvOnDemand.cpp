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

struct Services {
    ZvOnlineService* online = nullptr;
    ZvPrintService* print = nullptr;
    ZvCalendarExportService* calendarExport = nullptr;
    bool onlineTried = false;
    bool printTried = false;
    bool calendarExportTried = false;
};

Services& State() {
    static Services s;
    return s;
}

constexpr int kProgramNameString = 102;
constexpr int kConnectionFailedString = 114;

} // namespace

ZvOnlineService* ZvOnline() {
    Services& s = State();
    if (!s.online && !s.onlineTried) {
        s.onlineTried = true;
        s.online = static_cast<ZvOnlineService*>(LoadService("online"));
    }
    return s.online;
}

ZvPrintService* ZvPrinting() {
    Services& s = State();
    if (!s.print && !s.printTried) {
        s.printTried = true;
        s.print = static_cast<ZvPrintService*>(LoadService("print"));
    }
    return s.print;
}

ZvCalendarExportService* ZvCalendarExport() {
    Services& s = State();
    if (!s.calendarExport && !s.calendarExportTried) {
        s.calendarExportTried = true;
        s.calendarExport = static_cast<ZvCalendarExportService*>(LoadService("ics"));
    }
    return s.calendarExport;
}

void SetZvOnlineService(ZvOnlineService* service) {
    State().online = service;
    State().onlineTried = service != nullptr;
}

void SetZvPrintService(ZvPrintService* service) {
    State().print = service;
    State().printTried = service != nullptr;
}

void SetZvCalendarExportService(ZvCalendarExportService* service) {
    State().calendarExport = service;
    State().calendarExportTried = service != nullptr;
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
