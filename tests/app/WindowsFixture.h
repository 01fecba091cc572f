// Every window of the program, built and shown as the program builds them:
// the main window with its three pages, the options dialog, the About box and
// a holiday popup, on the shipped holiday file. Each comes with the template
// it is built from.
#pragma once

#include "AppFixture.h"
#include "CAboutDlg.h"
#include "CHolidayDlg.h"
#include "COptionsDlg.h"
#include "CZvApp.h"
#include "CZvDlg.h"

#include <Holiday.h>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

struct ShownWindow {
    int templateId;
    QWidget* widget; // the window, or the page inside the main window
};

class ProgramWindows {
public:
    ProgramWindows() : m_run(m_dir.filePath(QStringLiteral("zorevik.ini")), QStringLiteral(ZOREVIK_RES_DIR)) {
        m_run.Show();
        m_options = std::make_unique<COptionsDlg>(m_run.app->m_settings, [] {});
        m_about = std::make_unique<CAboutDlg>(nullptr);
        // The popup of the holiday with the longest name, as a day click opens it.
        const HolidayDatabase& db = *m_run.app->m_pHolidays;
        for (int i = 0; i < db.GetSize(); ++i) {
            const CHoliday* h = db.GetAt(i);
            if (!m_longestHoliday || h->m_strName.size() > m_longestHoliday->m_strName.size()) {
                m_longestHoliday = h;
            }
        }
        m_popup = std::make_unique<CHolidayDlg>(&Main());
        m_popup->m_pHoliday = m_longestHoliday;
        m_popup->Create();
        for (QWidget* w : {static_cast<QWidget*>(m_options.get()), static_cast<QWidget*>(m_about.get()),
                           static_cast<QWidget*>(m_popup.get())}) {
            w->move(0, 0);
            w->show();
            (void)QTest::qWaitForWindowExposed(w);
        }
    }
    ~ProgramWindows() {
        m_popup.reset();
        m_options.reset();
        m_about.reset();
        m_run.app->CloseMainWindow();
    }

    CZvDlg& Main() { return m_run.Window(); }
    CZvApp& App() { return *m_run.app; }
    COptionsDlg& Options() { return *m_options; }
    CAboutDlg& About() { return *m_about; }
    CHolidayDlg& Popup() { return *m_popup; }
    const CHoliday* LongestHoliday() const { return m_longestHoliday; }
    std::vector<RecordedMessage>& Messages() { return m_run.messages; }

    // Shows the window `top` at the screen's corner with nothing else on screen,
    // so that what lies under a point is that window's.
    void Front(QWidget* top) {
        for (QWidget* w : {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(m_options.get()),
                           static_cast<QWidget*>(m_about.get()), static_cast<QWidget*>(m_popup.get())}) {
            if (w != top) {
                w->hide();
            }
        }
        top->move(0, 0);
        top->show();
        (void)QTest::qWaitForWindowExposed(top);
    }

    // Makes page `index` the current one and returns it.
    QWidget* ShowPage(int index) {
        Main().SetActivePage(index);
        QApplication::processEvents();
        return Main().PageWidget(index);
    }

    // Every window with its template, the pages shown in turn as a user opens them.
    std::vector<ShownWindow> All() {
        return {{102, &Main()},
                {104, ShowPage(CZvDlg::kCalendar)},
                {105, ShowPage(CZvDlg::kHolidays)},
                {103, ShowPage(CZvDlg::kConversion)},
                {137, m_options.get()},
                {159, m_options->GeneralPage()},
                {100, m_about.get()},
                {138, m_popup.get()}};
    }

private:
    QTemporaryDir m_dir;
    AppRun m_run;
    std::unique_ptr<COptionsDlg> m_options;
    std::unique_ptr<CAboutDlg> m_about;
    std::unique_ptr<CHolidayDlg> m_popup;
    const CHoliday* m_longestHoliday = nullptr;
};
