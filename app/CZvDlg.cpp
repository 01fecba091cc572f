#include "CZvDlg.h"

#include "Autostart.h"
#include "CAboutDlg.h"
#include "COptionsDlg.h"
#include "CPage1Kalendar.h"
#include "CPage2Prazdniki.h"
#include "CPage3Perevod.h"
#include "DialogTemplate.h"
#include "TodayLine.h"
#include "ZvHooks.h"
#include "ZvOnDemand.h"
#include "ZvStrings.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {
constexpr int kTemplateId = 102;
constexpr int kIconId = 128;
constexpr int kHelpPageId = 161;
// Controls of template 102.
constexpr int kIdOptions = 1012;
constexpr int kIdPagesPlace = 1026;
constexpr int kIdAbout = 1029;
constexpr int kIdHelp = 1030;
constexpr int kIdToday = 1031;
constexpr std::array<const char*, 3> kPageCaptions{"Календарь", "Праздники", "Перевод"};
// The largest page, in dialog units; the container is sized for it.
constexpr int kPageWidth = 482;
constexpr int kPageHeight = 283;
} // namespace

CZvDlg::CZvDlg(CZvApp& app)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_app(app), m_helpWindow([&app] { return app.OpenSettings(); }, this,
                               [](const QSettings& store) {
                                   // At exit a box would come too late to help: the terminal hears of it.
                                   std::fprintf(stderr, "Zorevik: %s\n",
                                                qUtf8Printable(AppSettings::SaveFailureText(store)));
                               }) {
    // The faces that making the window and its first page measure with are
    // opened before the first control is made (on a bare X session that
    // control waits for the screen-reader bridge to reach the session bus):
    // the application's font, in which a multi-line field lays itself out
    // once as it is made, and the dialogs' own.
    QFontMetrics(QApplication::font()).height();
    CPage1Kalendar::PrepareFaces();
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kTemplateId, tmpl)) {
        BuildDialog(this, tmpl);
    }
    setWindowIcon(ZvIcon(kIconId));
    setWindowTitle(LoadZvString(102));
    // Qt offers no way to add items to the window's system menu, so the About
    // box is reached by its button only.

    m_todayEdit = FindControl<QPlainTextEdit>(this, kIdToday);
    if (auto* b = FindControl<QPushButton>(this, kIdOptions)) {
        connect(b, &QPushButton::clicked, this, &CZvDlg::OnOptions);
    }
    if (auto* b = FindControl<QPushButton>(this, kIdHelp)) {
        connect(b, &QPushButton::clicked, this, &CZvDlg::OnHelp);
    }
    if (auto* b = FindControl<QPushButton>(this, kIdAbout)) {
        connect(b, &QPushButton::clicked, this, &CZvDlg::OnAbout);
    }
    if (auto* b = FindControl<QPushButton>(this, kIdOk)) {
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
    }

    // The accelerator table: Ctrl+1..3 pick a page, F1 help, Ctrl+S options.
    // They act from the program's modeless windows too (the help window, the
    // holiday popup), but not while a modal dialog is open over this one.
    const auto accelerator = [this](QKeySequence keys, auto&& action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::ApplicationShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    for (int i = 0; i < 3; ++i) {
        accelerator(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), [this, i] { SetActivePage(i); });
    }
    accelerator(QKeySequence(Qt::Key_F1), [this] { OnHelp(); });
    accelerator(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { OnOptions(); });

    // The container exists from the start so the keys work at once; its pages
    // are built when first shown.
    m_sheet = new QTabWidget(this);
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_sheet->setAccessibleName(QStringLiteral("Страницы"));
    for (int i = 0; i < 3; ++i) {
        m_hosts[size_t(i)] = new QWidget;
        m_hosts[size_t(i)]->setMinimumSize(DluSize(kPageWidth, kPageHeight));
        auto* layout = new QVBoxLayout(m_hosts[size_t(i)]);
        layout->setContentsMargins(0, 0, 0, 0);
        m_sheet->addTab(m_hosts[size_t(i)], QString::fromUtf8(kPageCaptions[size_t(i)]));
    }
    const QRect place = [this] {
        QWidget* p = FindControl(this, kIdPagesPlace);
        return p ? p->geometry() : DluRect(6, 31, 485, 298);
    }();
    const QSize need = m_sheet->sizeHint().expandedTo(m_sheet->minimumSizeHint());
    m_sheet->setGeometry(
        QRect(place.topLeft() - QPoint(7, 7), QSize(qMax(place.width(), need.width()), need.height())));
    m_sheet->setFocusPolicy(Qt::TabFocus);
    connect(m_sheet, &QTabWidget::currentChanged, this, &CZvDlg::BuildPage);
    AddPages();
}

QList<ZvFaceProbe> CZvDlg::StartupFaces() {
    return CPage1Kalendar::Faces();
}

CZvDlg::~CZvDlg() {
    // The help window goes first, then the pages in reverse order, then the container.
    m_helpWindow.Destroy();
    for (int i = 2; i >= 0; --i) {
        delete m_pages[size_t(i)];
        m_pages[size_t(i)] = nullptr;
    }
    delete m_sheet;
}

void CZvDlg::AddPages() {
    // One line per page, in tab order:
    //   PlugPage(kCalendar, m_pageCalendar);
    //   PlugPage(kHolidays, m_pageHolidays);
    //   PlugPage(kConversion, m_pageConversion);
    PlugPage(kCalendar, m_pageCalendar);
    PlugPage(kHolidays, m_pageHolidays);
    PlugPage(kConversion, m_pageConversion);
}

QWidget* CZvDlg::PageWidget(int index) const {
    return index >= 0 && index < 3 ? m_pages[size_t(index)] : nullptr;
}

void CZvDlg::SetActivePage(int index) {
    if (index >= 0 && index < m_sheet->count()) {
        m_sheet->setCurrentIndex(index);
        BuildPage(index);
    }
}

void CZvDlg::BuildPage(int index) {
    if (!m_initialised || index < 0 || index >= 3 || m_pages[size_t(index)] ||
        !m_pageFactories[size_t(index)]) {
        return;
    }
    QWidget* host = m_hosts[size_t(index)];
    QWidget* page = m_pageFactories[size_t(index)](host);
    m_pages[size_t(index)] = page;
    host->layout()->addWidget(page);
    page->show();
}

void CZvDlg::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CZvDlg::OnInitDialog() {
    m_initialised = true;
    // The settings are loaded by now, so the first page sees them as it builds.
    BuildPage(m_sheet->currentIndex());
    WriteTodayLine();
    m_quietCheckDue = m_app.m_settings.CheckVersionOnStartup != 0;
}

void CZvDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_ownHolidaysAsked) {
        m_ownHolidaysAsked = true;
        // The user's own holidays come after the first paint, so that many
        // of them never hold the window back.
        QTimer::singleShot(0, this, [this] { m_app.LoadOwnHolidays(); });
    }
    if (m_quietCheckDue) {
        m_quietCheckDue = false;
        // From the event loop, after this paint (the pages' with it) has
        // reached the screen; any message it shows belongs to this window.
        QTimer::singleShot(0, this, [this] { ZvStartQuietUpdateCheck(this); });
    }
}

void CZvDlg::WriteTodayLine() {
    if (m_todayEdit) {
        m_todayEdit->setPlainText(FormatTodayLine(m_app.m_today).replace("\r\n", "\n"));
    }
}

void CZvDlg::OnTodayChanged() {
    if (!m_initialised) {
        return; // the window writes today when it is first shown
    }
    WriteTodayLine();
    if (m_pageCalendar) {
        m_pageCalendar->TodayMovedOn();
    }
    if (m_pageConversion) {
        m_pageConversion->TodayMovedOn();
    }
}

void CZvDlg::ShowDay(int day, int month0, int year) {
    SetActivePage(kCalendar);
    if (m_pageCalendar) {
        m_pageCalendar->ShowDay(day, month0, year);
    }
}

void CZvDlg::done(int result) {
    if (isVisible()) {
        m_hiddenAt = geometry().topLeft();
    }
    QDialog::done(result);
    if (m_app.StaysInTray() && m_helpWindow.Window()) {
        m_helpWindow.Window()->hide();
    }
}

void CZvDlg::setVisible(bool visible) {
    // Shown again from the icon, the window comes back where it was: left to
    // itself the window system would place it anew, off by its frame.
    if (visible && !isVisible() && m_hiddenAt) {
        // The inside's place: a frame's size is not known until it is shown.
        setGeometry(QRect(*m_hiddenAt, size()));
    }
    QDialog::setVisible(visible);
}

void CZvDlg::OnOptions() {
    const Autostart autostart(m_app.AutostartDir());
    bool autostartOn = autostart.Exists();
    const bool autostartBefore = autostartOn;
    COptionsDlg dialog(
        m_app.m_settings,
        [&] {
            // A store that fails is reported there; the new options hold for this run regardless.
            m_app.SaveSettings();
            QString error;
            if (autostartOn != autostartBefore && !autostart.Set(autostartOn, &error)) {
                ZvMessageBox(&dialog, error, LoadZvString(102), QMessageBox::Warning, QMessageBox::Ok);
            }
        },
        this, &autostartOn);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_app.ApplyDesktopOptions();
    // OK has stored and saved the settings; only the calendar page follows them.
    if (m_pageCalendar) {
        m_pageCalendar->ApplySettings();
    }
}

void CZvDlg::OnAbout() {
    CAboutDlg dialog(this);
    dialog.exec();
}

void CZvDlg::OnHelp() {
    if (!m_helpWindow.EnsureCreated()) {
        return;
    }
    m_helpWindow.LoadHtmlResource(kHelpPageId);
    // The help page under its own title, whatever panel the window showed before.
    m_helpWindow.SetTitle(QStringLiteral("Помощь"));
    m_helpWindow.ShowAndUpdate();
}
