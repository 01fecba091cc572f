#include "CZvApp.h"

#include "CZvDlg.h"
#include "ZvStrings.h"

#include <HolidayLoader.h>
#include <QApplication>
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
    if (m_pHolidays) {
        m_pHolidays->RemoveAll();
    }
    return 0;
}

void CZvApp::Start() {
    ReadClock();
    m_pMainWnd = std::make_unique<CZvDlg>(*this);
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
}

void CZvApp::Run() {
    if (m_pMainWnd) {
        m_pMainWnd->exec();
    }
}

void CZvApp::CloseMainWindow() {
    m_pMainWnd.reset();
}

std::optional<std::int64_t> CZvApp::Now() const {
    return m_seams.clock ? m_seams.clock() : SystemClock();
}

void CZvApp::ReadClock() {
    const std::optional<std::int64_t> now = Now();
    if (!now) {
        m_today = GregorianDate{};
        m_today.weekday = -1;
        m_todaySlavic = SlavicDate{};
        return;
    }
    m_today = FromTime(*now);
    m_todaySlavic = ToSlavicDate(m_today);
}

int CZvApp::LoadHolidayDatabase() {
    const QString dir =
        m_seams.holidayDir.isEmpty() ? QCoreApplication::applicationDirPath() : m_seams.holidayDir;
    MessageBoxReporter reporter;
    return LoadHolidayFile(FindHolidayFile(dir), *m_pHolidays, m_strDatabaseInfo, reporter);
}

std::unique_ptr<QSettings> CZvApp::OpenSettings() const {
    if (!m_seams.settingsPath.isEmpty()) {
        return std::make_unique<QSettings>(m_seams.settingsPath, QSettings::IniFormat);
    }
    return std::make_unique<QSettings>(QStringLiteral("Veltrana"), QStringLiteral("Zorevik"));
}

void CZvApp::SaveSettings() {
    if (const std::unique_ptr<QSettings> store = OpenSettings()) {
        m_settings.SaveSettings(*store);
    }
}
