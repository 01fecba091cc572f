// The application object: today in both reckonings, the holiday database,
// its information line and the display options, owned for the whole run.
//
// Data flows one way, each floor including only those below it:
//
//   clock, Prazdniki.xml, settings store    (engine/, holidays/)
//     -> CZvApp: Today, HolidayDatabase, AppSettings     (state/)
//       -> the main window and its pages, each built from a PageContext
//          (pages/), and the desktop presence from a DeskContext (desk/),
//          which asks for windows and pages by signals
//         -> the kit: controls, the help window, hooks, modules (kit/)
//
// Nothing below includes anything above: the pages and desk/ know nothing of
// CZvApp or CZvDlg, and what they are handed stays owned here.
#pragma once

#include "AppSettings.h"
#include "PageContext.h"
#include "Today.h"
#include "ZvFonts.h"
#include "ZvHooks.h"

#include <Calendar.h>
#include <Holiday.h>
#include <QSettings>
#include <QString>
#include <QTranslator>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CZvDesk;
class OwnHolidays;
class CZvDlg;
class QEventLoop;

// What tests replace; empty members mean the real thing.
struct ZvAppSeams {
    // Seconds since 1970, or nothing when the clock cannot be read.
    std::function<std::optional<std::int64_t>()> clock;
    // An ini file to use instead of the per-user store ("Veltrana", "Zorevik").
    QString settingsPath;
    // Installed as the message-box hook for the application's lifetime.
    MessageBoxHook messageBox;
    // Where to look for Prazdniki.xml instead of the executable's folder.
    QString holidayDir;
    // Whether a notification area exists (QSystemTrayIcon's answer otherwise).
    std::function<bool()> trayAvailable;
    // Takes the reminders instead of the desktop's notification service.
    std::function<void(const QString& title, const QString& body)> notify;
    // The XDG autostart folder instead of the user's.
    QString autostartDir;
    // The local socket of the one running program instead of the user's.
    QString instanceName;
    // The file of the user's own holidays instead of the one in the data folder.
    QString ownHolidayFile;
};

class CZvApp {
public:
    explicit CZvApp(ZvAppSeams seams = {});
    ~CZvApp();
    CZvApp(const CZvApp&) = delete;
    CZvApp& operator=(const CZvApp&) = delete;

    // The whole program: Start, then the main window runs modally, then
    // ExitInstance. Returns the process exit code.
    int InitInstance();
    // The faces that the first page of the window sizes by cell height, for
    // the start-up font thread to measure.
    static QList<ZvFaceProbe> StartupFaces();
    // What the pages are built with; `panels` is the main window's help window.
    PageContext MakePageContext(PanelWindow* panels) const;
    // Writes own holidays still unsaved, then frees the holiday database.
    int ExitInstance();

    // The start-up steps in order: clock, holidays, settings, then the main
    // window is made (not yet shown).
    void Start();
    // Runs the main window modally; its result is ignored.
    void Run();
    // Destroys the main window (the help window saves its placement then).
    void CloseMainWindow();

    int LoadHolidayDatabase();
    // Reads the user's own holidays, once; a damaged file is told then.
    void LoadOwnHolidays();
    // The settings store, or nothing when it is no file that can be read (said once).
    std::unique_ptr<QSettings> OpenSettings() const;
    // The clock as the program reads it (the test seam, or the system clock);
    // nothing when it cannot be read.
    std::optional<std::int64_t> Now() const;
    // Stores m_settings (the options dialog calls this after OK). A store that
    // cannot be written is reported in a message box; the options stay in
    // force for the run. False then.
    bool SaveSettings();

    CZvDlg* MainWindow() const { return m_pMainWnd.get(); }

    // `Zorevik --tray`: start with the window hidden when the icon is shown.
    void SetStartHidden(bool hidden) { m_startHidden = hidden; }
    // Makes the desktop part follow the options: the icon, the moving today,
    // the reminders and the instance socket exist only with the icon on.
    void ApplyDesktopOptions();
    CZvDesk* Desk() const { return m_pDesk.get(); }
    // Closing the window leaves the program in the notification area.
    bool StaysInTray() const;
    // Reads the clock again; when today moved on, the window and the icon follow.
    void CheckToday();
    // Shows the main window (from the icon, a second start or a reminder), on
    // `page` when it is 0..2.
    void ShowMainWindow(int page);
    // The calendar page on Slavic day `day` of month `month0` of `year`.
    void OpenDay(int day, int month0, int year);
    // The icon menu's "Выход": the program ends.
    void Quit();

    QString AutostartDir() const { return m_seams.autostartDir; }

    Today m_today;
    std::unique_ptr<HolidayDatabase> m_pHolidays;
    // The user's own holidays over m_pHolidays; made by Start.
    std::unique_ptr<OwnHolidays> m_pOwn;
    QString m_strDatabaseInfo;
    AppSettings m_settings;

private:
    void ReadClock();

    void OnMainWindowFinished();

    ZvAppSeams m_seams;
    bool m_startHidden = false;
    // A store that is no regular file is told of once a run.
    mutable bool m_storeRefusalTold = false;
    bool m_quit = false;
    QEventLoop* m_pTrayLoop = nullptr;
    MessageBoxHook m_previousHook;
    QTranslator m_qtTranslator;
    bool m_translatorInstalled = false;
    std::unique_ptr<CZvDlg> m_pMainWnd;
    std::unique_ptr<CZvDesk> m_pDesk;
};
