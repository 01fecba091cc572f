// The main window: today's line, the three pages in a tab container, and the
// options, help, About and exit buttons. It owns the pages and the help window.
#pragma once

#include "CHelpDlg.h"
#include "CZvApp.h"
#include "PageContext.h"

#include <QDialog>
#include <QPoint>
#include <ZvFonts.h>
#include <array>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QTabWidget;

class CPage1Kalendar;
class CPage2Prazdniki;
class CPage3Perevod;

class CZvDlg : public QDialog {
    Q_OBJECT
public:
    // The faces its first page sizes by cell height (see ZvFontThread).
    static QList<ZvFaceProbe> StartupFaces();
    enum Page { kCalendar = kPageCalendar, kHolidays = kPageHolidays, kConversion = kPageConversion };

    explicit CZvDlg(CZvApp& app);
    ~CZvDlg() override;

    CZvApp& App() const { return m_app; }
    CHelpDlg& HelpWindow() { return m_helpWindow; }
    QTabWidget* Sheet() const { return m_sheet; }
    // The page widget at `index` once it has been built, else nullptr.
    QWidget* PageWidget(int index) const;
    void SetActivePage(int index);

    // Today moved on: the today line, the calendar page's today and the
    // conversion page's defaults follow; what the user chose stays.
    void OnTodayChanged();
    // The calendar page on Slavic day `day` of month `month0` of `year`,
    // the day focused and its holiday's popup open.
    void ShowDay(int day, int month0, int year);
    // Ends the window's run; while the program stays in the notification area
    // the help window goes with it.
    void done(int result) override;
    void setVisible(bool visible) override;

public slots:
    // The options dialog and the About box run here.
    void OnOptions();
    void OnAbout();
    // Creates the help window if need be, loads the help page and shows it.
    void OnHelp();

protected:
    void showEvent(QShowEvent* event) override;
    // The first paint starts the quiet update check, once the window is on screen.
    void paintEvent(QPaintEvent* event) override;

private:
    void OnInitDialog();
    void WriteTodayLine();
    void AddPages();
    void BuildPage(int index);

    // Registers a page class for tab `index`: it is constructed with
    // (const PageContext&, QWidget* parent) when the tab is first shown, its
    // panels going to the help window, and stored in `member`.
    template <class P> void PlugPage(int index, P*& member);

    CZvApp& m_app;
    QTabWidget* m_sheet = nullptr;
    QPlainTextEdit* m_todayEdit = nullptr;
    std::array<QWidget*, 3> m_hosts{};
    std::array<QWidget*, 3> m_pages{};
    std::array<std::function<QWidget*(QWidget* host)>, 3> m_pageFactories;
    bool m_initialised = false;
    // Where the window stood when it last closed to the icon.
    std::optional<QPoint> m_hiddenAt;
    // The quiet update check waits for the window's first paint, so that the
    // window is on screen before the network is loaded.
    bool m_quietCheckDue = false;
    bool m_ownHolidaysAsked = false;

    CPage1Kalendar* m_pageCalendar = nullptr;
    CPage2Prazdniki* m_pageHolidays = nullptr;
    CPage3Perevod* m_pageConversion = nullptr;
    // Last, so it is destroyed (and saves its placement) before the pages.
    CHelpDlg m_helpWindow;
};

template <class P> void CZvDlg::PlugPage(int index, P*& member) {
    m_pageFactories[size_t(index)] = [this, &member](QWidget* host) -> QWidget* {
        member = new P(m_app.MakePageContext(&m_helpWindow), host);
        return member;
    };
}
