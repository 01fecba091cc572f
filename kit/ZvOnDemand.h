// Services whose libraries are loaded only when first used, so that start-up
// does not pay for them: the update check (QtNetwork and what it pulls in),
// printing (QtPrintSupport) and the iCalendar export (libical). Each lives in a module of its own beside the
// executable or in the installed module folder: a Qt plugin (QPluginLoader)
// whose instance is a ZvModule, loaded on the first call. A further service
// (say one over D-Bus) is a further interface and a ZvModule that offers it.
#pragma once

#include "ZvHooks.h"

#include <QString>
#include <QtPlugin>
#include <functional>

class HolidayBook;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The update check as the program uses it.
class ZvOnlineService {
public:
    virtual ~ZvOnlineService();
    // The interactive check (the options dialog's "&Проверить сейчас").
    virtual void CheckNow(QWidget* owner) = 0;
    // The quiet start-up check; returns at once, its messages owned by `page`.
    virtual void StartQuietCheck(QWidget* page) = 0;
};

// Draws the document on the printer the user chose; false when it could not.
using ZvPageDrawer = std::function<bool(QPagedPaintDevice& device)>;

class ZvPrintService {
public:
    virtual ~ZvPrintService();
    // Runs the print dialog (through the print-dialog hook) on a
    // high-resolution printer named docName, then draws. False when the user
    // cancelled or nothing could be printed.
    virtual bool Print(QWidget* parent, const QString& docName, const ZvPageDrawer& draw) = 0;
};

// The holidays page's iCalendar export.
class ZvCalendarExportService {
public:
    virtual ~ZvCalendarExportService();
    // Writes the calendar of the Gregorian years first..last (as far as the
    // Circles reach) to `path`, versioned `version` and stamped `stamp`
    // (seconds since 1970, UTC); on failure `error` says why.
    virtual bool WriteCalendarFile(const HolidayBook& holidays, int first, int last, const QString& path,
                                   const QString& version, qint64 stamp, QString& error) = 0;
};

// What a module needs of the program that loads it: the program's own hooks,
// so that a module's message boxes, browser launches and print dialogs pass
// through the same functions that tests replace.
struct ZvModuleHost {
    MessageBoxHook messageBox;
    OpenUrlHook openUrl;
    // Calls the program's print-dialog hook; `handled` is false when none is set.
    std::function<bool(QWidget* parent, QPrinter& printer, bool& handled)> printDialog;
};

// What every module's plugin instance is: it takes the program's hooks, then
// offers the service it brings (the others stay null).
class ZvModule {
public:
    virtual ~ZvModule();
    // Called once, before any service is asked for. The module's own copy of
    // the hooks passes everything on to the program's.
    virtual void Connect(const ZvModuleHost& host);
    virtual ZvOnlineService* Online() { return nullptr; }
    virtual ZvPrintService* Printing() { return nullptr; }
    virtual ZvCalendarExportService* CalendarExport() { return nullptr; }
};
// Raised whenever the interfaces above change: a module of another version
// is then not taken.
#define ZvModule_iid "ru.veltrana.zorevik.ZvModule/3"
Q_DECLARE_INTERFACE(ZvModule, ZvModule_iid)

// The services, loaded on first use; null when the module cannot be loaded.
ZvOnlineService* ZvOnline();
ZvPrintService* ZvPrinting();
ZvCalendarExportService* ZvCalendarExport();
// Puts a service in place of the module (a build or test that links it in);
// null goes back to loading the module.
void SetZvOnlineService(ZvOnlineService* service);
void SetZvPrintService(ZvPrintService* service);
void SetZvCalendarExportService(ZvCalendarExportService* service);

// The program's entries. Without the module the interactive and the quiet
// check both end as a failed connection (message 114), and printing says it
// is not available.
void ZvCheckForUpdateNow(QWidget* owner);
void ZvStartQuietUpdateCheck(QWidget* page);
bool ZvPrint(QWidget* parent, const QString& docName, const ZvPageDrawer& draw);
// The export; without its module it fails, `error` saying the module is missing.
bool ZvWriteCalendarFile(const HolidayBook& holidays, int first, int last, const QString& path,
                         const QString& version, qint64 stamp, QString& error);
