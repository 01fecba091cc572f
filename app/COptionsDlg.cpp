#include "COptionsDlg.h"

#include "AppSettings.h"
#include "DialogTemplate.h"
#include "ZvOnDemand.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {
constexpr int kDialogTemplate = 137;
constexpr int kPageTemplate = 159;
constexpr int kSheetPlaceholder = 1048;
constexpr int kCheckNowButton = 1012;
constexpr int kShowPostsBox = 1026;
constexpr int kColoredPostsBox = 1028;
constexpr int kTrayIconBox = 1055;
constexpr int kRemindBox = 1056;
constexpr int kAutostartBox = 1057;
// The sheet's corner sits this far up and left of the placeholder's.
constexpr int kSheetOffset = 7;

// Each box with its value, in the record's order, which is the order of storing.
struct BoxBinding {
    int id;
    std::int32_t AppSettings::*value;
};
constexpr std::array<BoxBinding, 9> kBoxes{{
    {1025, &AppSettings::HilightHolidays},
    {1030, &AppSettings::MarkFavoriteHolidays},
    {1026, &AppSettings::ShowPosts},
    {1028, &AppSettings::UseColoredPosts},
    {1027, &AppSettings::ShowAncestorDays},
    {1029, &AppSettings::ShowParentDays},
    {1054, &AppSettings::CheckVersionOnStartup},
    {kTrayIconBox, &AppSettings::ShowTrayIcon},
    {kRemindBox, &AppSettings::RemindHolidays},
}};

// The template's widths were measured for the classic dialog font; where the
// platform's face is wider, a box grows to the right into free room rather
// than cutting its text off (never over a neighbour or past the page's edge).
void FitTextsToRoom(QWidget* page) {
    const QList<QCheckBox*> boxes = page->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly);
    for (QCheckBox* box : boxes) {
        const int need = box->sizeHint().width();
        if (need <= box->width()) {
            continue;
        }
        const QRect r = box->geometry();
        int right = page->width() - 2;
        for (QObject* o : page->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (other && other != box && !other->isHidden() && other->x() >= r.right() &&
                other->y() <= r.bottom() && other->geometry().bottom() >= r.top()) {
                right = std::min(right, other->x() - 2);
            }
        }
        box->resize(std::max(r.width(), std::min(need, right - r.x())), r.height());
    }
    // A heading that grows pushes the start of its rule on; the rule still ends where it did.
    for (QLabel* heading : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int need = heading->sizeHint().width();
        if (need <= heading->width()) {
            continue;
        }
        for (QFrame* rule : page->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QRect g = rule->geometry();
            if (rule->frameShape() == QFrame::HLine && g.x() >= heading->geometry().right() &&
                g.y() <= heading->geometry().bottom() && g.y() >= heading->y()) {
                const int left = std::min(g.right() - 8, heading->x() + need + 3);
                heading->resize(left - 3 - heading->x(), heading->height());
                rule->setGeometry(QRect(QPoint(left, g.y()), g.bottomRight()));
            }
        }
    }
}

// Through the online module, which brings the network libraries with it.
void RunInteractiveUpdateCheck(QWidget* owner) {
    ZvCheckForUpdateNow(owner);
}
} // namespace

COptionsGeneralDlg::COptionsGeneralDlg(AppSettings& settings, bool* autostart, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_autostart(autostart),
      m_runUpdateCheck(RunInteractiveUpdateCheck) {
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kPageTemplate, tmpl)) {
        BuildDialog(this, tmpl);
        FitTextsToRoom(this);
    }
    setWindowTitle(tmpl.caption);
    if (auto* box = FindControl<QCheckBox>(this, kShowPostsBox)) {
        connect(box, &QCheckBox::clicked, this, &COptionsGeneralDlg::OnShowPostsClicked);
    }
    if (auto* button = FindControl<QPushButton>(this, kCheckNowButton)) {
        connect(button, &QPushButton::clicked, this, &COptionsGeneralDlg::OnCheckNow);
    }
    if (auto* box = FindControl<QCheckBox>(this, kTrayIconBox)) {
        connect(box, &QCheckBox::clicked, this, &COptionsGeneralDlg::EnableTrayOptions);
    }
    if (!m_autostart) {
        if (auto* box = FindControl<QCheckBox>(this, kAutostartBox)) {
            box->hide();
        }
    }
}

void COptionsGeneralDlg::DoDataExchange(bool store) {
    for (const BoxBinding& b : kBoxes) {
        auto* box = FindControl<QCheckBox>(this, b.id);
        if (!box) {
            continue;
        }
        if (store) {
            m_settings.*b.value = box->isChecked() ? 1 : 0;
        } else {
            box->setChecked(m_settings.*b.value != 0);
        }
    }
    // The autostart box shows whether the desktop's entry exists; it is not
    // one of the stored values.
    if (auto* box = FindControl<QCheckBox>(this, kAutostartBox); box && m_autostart) {
        if (store) {
            *m_autostart = box->isChecked();
        } else {
            box->setChecked(*m_autostart);
        }
    }
    if (!store) {
        EnableColoredPosts();
        EnableTrayOptions();
    }
}

void COptionsGeneralDlg::SetUpdateCheckRunner(UpdateCheckRunner runner) {
    m_runUpdateCheck = runner ? std::move(runner) : UpdateCheckRunner(RunInteractiveUpdateCheck);
}

void COptionsGeneralDlg::OnShowPostsClicked() {
    EnableColoredPosts();
}

void COptionsGeneralDlg::OnCheckNow() {
    // The check ends before the dialog reacts again; the settings stay as they are.
    m_runUpdateCheck(this);
}

void COptionsGeneralDlg::EnableColoredPosts() {
    // Greyed, the box keeps its own state, and that state is still stored.
    auto* showPosts = FindControl<QCheckBox>(this, kShowPostsBox);
    if (auto* colored = FindControl<QCheckBox>(this, kColoredPostsBox)) {
        colored->setEnabled(showPosts && showPosts->isChecked());
    }
}

void COptionsGeneralDlg::EnableTrayOptions() {
    // As with the coloured fasts: greyed, the boxes keep and store their state.
    auto* tray = FindControl<QCheckBox>(this, kTrayIconBox);
    const bool on = tray && tray->isChecked();
    for (int id : {kRemindBox, kAutostartBox}) {
        if (auto* box = FindControl<QCheckBox>(this, id)) {
            box->setEnabled(on);
        }
    }
}

COptionsDlg::COptionsDlg(AppSettings& settings, std::function<void()> save, QWidget* parent, bool* autostart)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_save(std::move(save)) {
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kDialogTemplate, tmpl)) {
        BuildDialog(this, tmpl);
    }

    m_sheet = new QTabWidget(this);
    m_sheet->setObjectName(QStringLiteral("sheet"));
    m_sheet->setAccessibleName(QStringLiteral("Страницы настроек"));
    m_pageGeneral = new COptionsGeneralDlg(settings, autostart);
    m_sheet->addTab(m_pageGeneral, m_pageGeneral->windowTitle());
    // Sized for its page, whose size is fixed by its template.
    m_sheet->resize(m_sheet->sizeHint().expandedTo(m_sheet->minimumSizeHint()));
    if (QWidget* placeholder = FindControl(this, kSheetPlaceholder)) {
        m_sheet->move(placeholder->geometry().topLeft() - QPoint(kSheetOffset, kSheetOffset));
        // Keyboard order: the page's boxes come first, then the buttons.
        if (QWidget* ok = FindControl(this, kIdOk)) {
            setTabOrder(m_sheet, ok);
        }
    }

    if (auto* ok = FindControl<QPushButton>(this, kIdOk)) {
        connect(ok, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    }
    if (auto* cancel = FindControl<QPushButton>(this, kIdCancel)) {
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    m_pageGeneral->DoDataExchange(false);
}

void COptionsDlg::OnOK() {
    m_pageGeneral->DoDataExchange(true);
    if (m_save) {
        m_save();
    }
    accept();
}
