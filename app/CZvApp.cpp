#include "CZvApp.h"

#include "CZvDesk.h"
#include "CZvDlg.h"
#include "SingleInstance.h"
#include "ZvStrings.h"

#include <HolidayLoader.h>
#include <OwnHolidays.h>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QSettings>
#include <ctime>

namespace {
// The loader's own messages: overflow warnings with their caption, and read
// failures under the program's name.
class MessageBoxReporter : public HolidayReporter {
public:
    void Warning(const QString& text, const QString& caption) override {
        ZvMessageBox(nullptr, text, caption, QMessageBox::Warning, QMessageBox::Ok);
    }
    void Error(const QString& text) override {
        ZvMessageBox(nullptr, text, LoadZvString(102), QMessageBox::Critical, QMessageBox::Ok);
    }
};

std::optional<std::int64_t> SystemClock() {
    const std::time_t now = std::time(nullptr);
    if (now == std::time_t(-1)) {
        return std::nullopt;
    }
    return std::int64_t(now);
}
} // namespace

CZvApp::CZvApp(ZvAppSeams seams)
    : m_pHolidays(std::make_unique<HolidayDatabase>()), m_seams(std::move(seams)) {
    if (m_seams.messageBox) {
        m_previousHook = SetZvMessageBoxHook(m_seams.messageBox);
    }
    // Standard buttons then read "Да", "Нет", "Отмена".
    if (QCoreApplication::instance() &&
        m_qtTranslator.load(QStringLiteral("qtbase_ru"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        m_translatorInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
    }
    if (qApp) {
        QApplication::setWindowIcon(ZvIcon(128));
    }
}

CZvApp::~CZvApp() {
    m_pDesk.reset();
    CloseMainWindow();
    ExitInstance();
    if (m_translatorInstalled) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
    }
    if (m_seams.messageBox) {
        SetZvMessageBoxHook(std::move(m_previousHook));
    }
}

int CZvApp::InitInstance() {
    Start();
    Run();
    CloseMainWindow();
    ExitInstance();
    return 0;
}

int CZvApp::ExitInstance() {
    if (m_pOwn && m_pOwn->Unsaved()) {
        const QString error = m_pOwn->SaveIfUnsaved();
        if (!error.isEmpty()) {
            ZvMessageBox(nullptr,
                         QStringLiteral("Собственные праздники не сохранены в файл %1.\n%2")
                             .arg(QDir::toNativeSeparators(m_pOwn->Path()), error),
                         LoadZvString(102), QMessageBox::Warning, QMessageBox::Ok);
        }
    }
    m_pOwn.reset();
    if (m_pHolidays) {
        m_pHolidays->RemoveAll();
    }
    return 0;
}

QList<ZvFaceProbe> CZvApp::StartupFaces() {
    return CZvDlg::StartupFaces();
}

PageContext CZvApp::MakePageContext(PanelWindow* panels) const {
    return PageContext{m_today, m_pHolidays.get(), m_strDatabaseInfo, m_settings, [this] { return Now(); },
                       panels,  m_pOwn.get()};
}

void CZvApp::Start() {
    ReadClock();
    // The holiday file and the settings first: they need no fonts, which may
    // still be being found on the font thread.
    if (LoadHolidayDatabase() == 0) {
        // No owner: the main window is not on screen yet.
        ZvMessageBox(nullptr,
                     QStringLiteral("Невозможно загрузить базу данных праздников (\"Prazdniki.xml\").\n"
                                    "Файл повреждён или отсутствует."),
                     LoadZvString(102), QMessageBox::Critical, QMessageBox::Ok);
    }
    if (const std::unique_ptr<QSettings> store = OpenSettings()) {
        m_settings.LoadSettings(*store);
    }
    // The own holidays are read once the window has painted (CZvDlg), or at
    // once when it starts hidden; the pages show them as they come.
    const QString path = m_seams.ownHolidayFile.isEmpty() ? DefaultOwnHolidayFile() : m_seams.ownHolidayFile;
    m_pOwn = std::make_unique<OwnHolidays>(m_pHolidays.get(), path, m_today.gregorian.year);
    m_pMainWnd = std::make_unique<CZvDlg>(*this);
    QObject::connect(m_pMainWnd.get(), &QDialog::finished, m_pMainWnd.get(),
                     [this] { OnMainWindowFinished(); });
    ApplyDesktopOptions();
}

void CZvApp::LoadOwnHolidays() {
    if (!m_pOwn) {
        return;
    }
    const QString told = m_pOwn->Load();
    if (!told.isEmpty()) {
        ZvMessageBox(m_pMainWnd.get(), told, LoadZvString(102), QMessageBox::Warning, QMessageBox::Ok);
    }
}

void CZvApp::Run() {
    if (!m_pMainWnd) {
        return;
    }
    // Started for the notification area, the window waits for the icon's call.
    if (m_startHidden && StaysInTray()) {
        LoadOwnHolidays(); // for the reminders, with no window to paint first
    }
    if (!(m_startHidden && StaysInTray())) {
        // The window runs until it is closed, and its end is the program's
        // (unless the icon keeps it), as a modal run would; but it is modal
        // to nothing, so the icon, its menu and the popups answer meanwhile.
        QEventLoop loop;
        const QMetaObject::Connection ended =
            QObject::connect(m_pMainWnd.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        m_pMainWnd->show();
        loop.exec(QEventLoop::DialogExec);
        QObject::disconnect(ended);
    }
    // Closed to the icon: the program lives on until the menu's "Выход".
    while (!m_quit && StaysInTray()) {
        QEventLoop loop;
        m_pTrayLoop = &loop;
        loop.exec();
        m_pTrayLoop = nullptr;
    }
}

void CZvApp::OnMainWindowFinished() {
    if (m_pTrayLoop && (m_quit || !StaysInTray())) {
        m_pTrayLoop->quit();
    }
}

void CZvApp::CloseMainWindow() {
    m_pDesk.reset();
    m_pMainWnd.reset();
}

void CZvApp::ApplyDesktopOptions() {
    if (m_settings.ShowTrayIcon && !m_pDesk) {
        // Today may have moved on while the icon was off: read first, so that
        // the icon and its reminder start from the day it is now.
        CheckToday();
        DeskContext context{m_today,
                            m_pHolidays.get(),
                            m_pOwn ? &m_pOwn->Book() : nullptr,
                            m_settings,
                            [this] { return Now(); },
                            !m_seams.clock,
                            m_seams.instanceName.isEmpty() ? single_instance::DefaultName()
                                                           : m_seams.instanceName,
                            m_seams.trayAvailable,
                            m_seams.notify,
                            [this] { return OpenSettings(); }};
        m_pDesk = std::make_unique<CZvDesk>(std::move(context));
        CZvDesk* desk = m_pDesk.get();
        QObject::connect(desk, &CZvDesk::ShowRequested, desk, [this](int page) { ShowMainWindow(page); });
        QObject::connect(desk, &CZvDesk::DayRequested, desk,
                         [this](int day, int month0, int year) { OpenDay(day, month0, year); });
        QObject::connect(desk, &CZvDesk::QuitRequested, desk, [this] { Quit(); });
        QObject::connect(desk, &CZvDesk::TodayMayHaveMoved, desk, [this] { CheckToday(); });
    } else if (!m_settings.ShowTrayIcon && m_pDesk) {
        m_pDesk.reset();
    } else if (m_pDesk) {
        m_pDesk->Update();
    }
}

bool CZvApp::StaysInTray() const {
    return m_pDesk && m_pDesk->HoldsTheProgram();
}

void CZvApp::CheckToday() {
    const Today before = m_today;
    ReadClock();
    const bool moved = !SameDay(before, m_today);
    if (m_pOwn && before.gregorian.year != m_today.gregorian.year) {
        // A new year files the Gregorian own holidays where they fall in it.
        m_pOwn->SetReferenceYear(m_today.gregorian.year);
    }
    if (moved && m_pMainWnd) {
        m_pMainWnd->OnTodayChanged();
    }
    if (m_pDesk) {
        m_pDesk->Update();
    }
}

void CZvApp::ShowMainWindow(int page) {
    if (!m_pMainWnd) {
        return;
    }
    CZvDlg& w = *m_pMainWnd;
    if (w.isMinimized()) {
        w.showNormal();
    } else {
        w.show();
    }
    w.raise();
    w.activateWindow();
    if (page >= 0) {
        w.SetActivePage(page);
    }
}

void CZvApp::OpenDay(int day, int month0, int year) {
    ShowMainWindow(kPageCalendar);
    if (m_pMainWnd) {
        m_pMainWnd->ShowDay(day, month0, year);
    }
}

void CZvApp::Quit() {
    m_quit = true;
    // Open dialogs close with Cancel; the window's own close ends its run.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d != m_pMainWnd.get()) {
            d->reject();
        }
    }
    if (m_pMainWnd && m_pMainWnd->isVisible()) {
        m_pMainWnd->reject();
    }
    if (m_pTrayLoop) {
        m_pTrayLoop->quit();
    }
}

std::optional<std::int64_t> CZvApp::Now() const {
    return m_seams.clock ? m_seams.clock() : SystemClock();
}

void CZvApp::ReadClock() {
    m_today = TodayAt(Now());
}

int CZvApp::LoadHolidayDatabase() {
    const QString dir =
        m_seams.holidayDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_seams.holidayDir;
    MessageBoxReporter reporter;
    return LoadHolidayFile(FindHolidayFile(dir), *m_pHolidays, m_strDatabaseInfo, reporter);
}

std::unique_ptr<QSettings> CZvApp::OpenSettings() const {
    // Only regular files are read: a FIFO or a device in the store's place
    // would hang the start. The defaults serve then, and the path is left alone.
    if (const QString unreadable = AppSettings::UnreadableStoreFile(m_seams.settingsPath);
        !unreadable.isEmpty()) {
        if (!m_storeRefusalTold) {
            m_storeRefusalTold = true;
            ZvMessageBox(nullptr, AppSettings::UnreadableStoreText(unreadable), LoadZvString(102),
                         QMessageBox::Warning, QMessageBox::Ok);
        }
        return nullptr;
    }
    if (!m_seams.settingsPath.isEmpty()) {
        return std::make_unique<QSettings>(m_seams.settingsPath, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("Veltrana"), QStringLiteral("Zorevik"));
}

bool CZvApp::SaveSettings() {
    const std::unique_ptr<QSettings> store = OpenSettings();
    if (!store || m_settings.SaveSettings(*store)) {
        return true;
    }
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner && m_pMainWnd && m_pMainWnd->isVisible()) {
        owner = m_pMainWnd.get();
    }
    ZvMessageBox(owner,
                 AppSettings::SaveFailureText(*store) +
                     QStringLiteral("\nНовые настройки действуют до закрытия программы."),
                 LoadZvString(102), QMessageBox::Warning, QMessageBox::Ok);
    return false;
}
