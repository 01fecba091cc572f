#include "CHolidayDlg.h"

#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <Holiday.h>
#include <OwnHoliday.h>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {
constexpr int kTemplateId = 138;
constexpr int kIconId = 139;
constexpr int kIconSize = 16;
constexpr int kIdName = 1005;
constexpr int kIdDescription = 1006;
const QColor kFrame(49, 106, 197);
const QColor kBackground(215, 237, 253);
} // namespace

CHolidayDlg::CHolidayDlg(QWidget* parent)
    // A tool window that takes no input grab: clicks elsewhere go on working
    // and the page closes the popup itself.
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint) {}

bool CHolidayDlg::Create() {
    DialogTemplate tmpl;
    if (!LoadDialogTemplate(kTemplateId, tmpl)) {
        return false;
    }
    BuildDialog(this, tmpl, [](const DialogControl& c, QWidget* parent) -> QWidget* {
        if (c.kind != QLatin1String("picture")) {
            return nullptr;
        }
        auto* icon = new QLabel(parent);
        icon->setPixmap(ZvIcon(kIconId).pixmap(kIconSize, kIconSize));
        return icon;
    });
    for (QLabel* icon : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!icon->pixmap().isNull()) {
            icon->resize(kIconSize, kIconSize);
        }
    }

    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    pal.setColor(QPalette::Base, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    m_name = FindControl<QLineEdit>(this, kIdName);
    m_description = FindControl<QPlainTextEdit>(this, kIdDescription);
    if (m_description) {
        m_description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }
    if (m_name) {
        m_name->setAccessibleName(QStringLiteral("Праздник"));
    }
    if (m_description) {
        m_description->setAccessibleName(QStringLiteral("Описание праздника"));
    }
    if (m_holidays.empty() && m_pHoliday) {
        m_holidays.push_back(m_pHoliday);
    }
    if (m_holidays.size() > 1 && m_description) {
        // The day's other holidays: a row under the description, which
        // gives up the room for it.
        const int row = m_description->fontMetrics().height() + 6;
        QRect text = m_description->geometry();
        text.setBottom(text.bottom() - row - 2);
        m_description->setGeometry(text);
        const int y = text.bottom() + 3;
        m_previous = new QToolButton(this);
        m_previous->setArrowType(Qt::LeftArrow);
        m_previous->setAccessibleName(QStringLiteral("Предыдущий праздник дня"));
        m_previous->setToolTip(QStringLiteral("Предыдущий праздник этого дня (←)"));
        m_next = new QToolButton(this);
        m_next->setArrowType(Qt::RightArrow);
        m_next->setAccessibleName(QStringLiteral("Следующий праздник дня"));
        m_next->setToolTip(QStringLiteral("Следующий праздник этого дня (→)"));
        m_counter = new QLabel(this);
        m_counter->setObjectName(QStringLiteral("holidayCounter"));
        m_counter->setAlignment(Qt::AlignCenter);
        m_counter->setTextFormat(Qt::PlainText);
        m_previous->setGeometry(text.left(), y, row, row);
        m_next->setGeometry(text.right() + 1 - row, y, row, row);
        m_counter->setGeometry(text.left() + row, y, text.width() - 2 * row, row);
        connect(m_previous, &QToolButton::clicked, this, [this] { ShowHoliday(m_nCurrent - 1); });
        connect(m_next, &QToolButton::clicked, this, [this] { ShowHoliday(m_nCurrent + 1); });
        m_description->installEventFilter(this);
    }
    if (m_name) {
        // It opens with the caret at the start, nothing selected, however the
        // window system hands it the keyboard.
        m_name->installEventFilter(this);
    }
    m_nCurrent = 0;
    Fill();
    // The first tab stop has the focus, as a dialog starts.
    if (m_name) {
        m_name->setFocus(Qt::OtherFocusReason);
    }
    raise();
    return true;
}

void CHolidayDlg::ShowHoliday(int index) {
    const int count = int(m_holidays.size());
    if (count == 0) {
        return;
    }
    m_nCurrent = ((index % count) + count) % count;
    Fill();
}

void CHolidayDlg::Fill() {
    m_pHoliday = m_holidays.empty() ? m_pHoliday : m_holidays[size_t(m_nCurrent)];
    // The window is known by its holiday, on a task list and to a screen reader.
    const QString title =
        m_pHoliday && !m_pHoliday->m_strName.isEmpty() ? m_pHoliday->m_strName : QStringLiteral("Праздник");
    setWindowTitle(title);
    setAccessibleName(title);
    if (!m_pHoliday) {
        return;
    }
    QString name = m_pHoliday->m_strName;
    if (m_pHoliday->m_bOwn) {
        const auto* own = static_cast<const COwnHoliday*>(m_pHoliday);
        if (const int years = OwnHolidayYears(*own, m_nLeto, m_nGregorianYear); years > 0) {
            name += QStringLiteral(" — ") + YearsText(years);
        }
    }
    if (m_name) {
        m_name->setText(name);
        m_name->setCursorPosition(0);
    }
    if (m_description) {
        QString text = m_pHoliday->m_strDescription;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_description->setPlainText(text.isEmpty() ? QStringLiteral("<Описание отсутствует>") : text);
    }
    if (m_counter) {
        m_counter->setText(QStringLiteral("%1 из %2").arg(m_nCurrent + 1).arg(m_holidays.size()));
        m_counter->setAccessibleName(
            QStringLiteral("Праздник %1 из %2").arg(m_nCurrent + 1).arg(m_holidays.size()));
    }
}

void CHolidayDlg::keyPressEvent(QKeyEvent* event) {
    // The arrows step through the day's holidays.
    if (m_holidays.size() > 1 && event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        ShowHoliday(m_nCurrent + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    // Enter is the dialog's OK, as Esc is its Cancel: either hides the popup.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

bool CHolidayDlg::eventFilter(QObject* watched, QEvent* event) {
    // The name field would take the arrows for its caret; with the day's
    // other holidays to step to they step instead.
    if ((watched == m_name || watched == m_description) && event->type() == QEvent::KeyPress &&
        m_holidays.size() > 1) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            ShowHoliday(m_nCurrent + (key->key() == Qt::Key_Left ? -1 : 1));
            return true;
        }
    }
    if (watched == m_name && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
            m_name->event(event);
            m_name->deselect();
            m_name->setCursorPosition(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CHolidayDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
