#include "CHolidayDlg.h"

#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <Holiday.h>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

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
    // The window is known by its holiday, on a task list and to a screen reader.
    const QString title =
        m_pHoliday && !m_pHoliday->m_strName.isEmpty() ? m_pHoliday->m_strName : QStringLiteral("Праздник");
    setWindowTitle(title);
    setAccessibleName(title);
    if (m_name && m_pHoliday) {
        m_name->setText(m_pHoliday->m_strName);
        m_name->setCursorPosition(0);
        // It opens with the caret at the start, nothing selected, however the
        // window system hands it the keyboard.
        m_name->installEventFilter(this);
    }
    if (m_description && m_pHoliday) {
        QString text = m_pHoliday->m_strDescription;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        m_description->setPlainText(text.isEmpty() ? QStringLiteral("<Описание отсутствует>") : text);
    }
    // The first tab stop has the focus, as a dialog starts.
    if (m_name) {
        m_name->setFocus(Qt::OtherFocusReason);
    }
    raise();
    return true;
}

void CHolidayDlg::keyPressEvent(QKeyEvent* event) {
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
