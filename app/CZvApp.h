// The application object: today in both reckonings (read once), the holiday
// database, its information line and the display options, owned for the whole
// run and read by every page through the reference each page is given.
#pragma once

#include "AppSettings.h"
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

class CZvDlg;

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
    // Frees the holiday database.
    int ExitInstance();

    // The start-up steps in order: clock, main window, holidays, settings.
    void Start();
    // Runs the main window modally; its result is ignored.
    void Run();
    // Destroys the main window (the help window saves its placement then).
    void CloseMainWindow();

    int LoadHolidayDatabase();
    std::unique_ptr<QSettings> OpenSettings() const;
    // The clock as the program reads it (the test seam, or the system clock);
    // nothing when it cannot be read.
    std::optional<std::int64_t> Now() const;
    // Stores m_settings (the options dialog calls this after OK).
    void SaveSettings();

    CZvDlg* MainWindow() const { return m_pMainWnd.get(); }

    GregorianDate m_today;
    SlavicDate m_todaySlavic;
    std::unique_ptr<HolidayDatabase> m_pHolidays;
    QString m_strDatabaseInfo;
    AppSettings m_settings;

private:
    void ReadClock();

    ZvAppSeams m_seams;
    MessageBoxHook m_previousHook;
    QTranslator m_qtTranslator;
    bool m_translatorInstalled = false;
    std::unique_ptr<CZvDlg> m_pMainWnd;
};
