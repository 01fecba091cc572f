#include "CHolidayExport.h"

#include <HolidayBook.h>

#include "DialogTemplate.h"
#include "ZvHooks.h"
#include "ZvOnDemand.h"
#include "ZvStrings.h"
#include "ZvVersion.h"

#include <Calendar.h>
#include <Holiday.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QFormLayout>
#include <QIcon>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <ctime>

namespace {
// The Gregorian years the Circles reach: from the evening of 22.09.1868 to 22.09.2156.
constexpr int kFirstYear = kFirstGregorianYear;
constexpr int kLastYear = kLastGregorianYear;
} // namespace

int CHolidayExportDlg::TitleRoom(const QString& title) {
    // A window frame sets its title in a bold face, the desktop's or the
    // application's, often a size larger, between the window's icon and its
    // buttons: room for half as much again, and for four buttons of a frame.
    QFont bold = QApplication::font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 3 / 2 + 4 * 24;
}

CHolidayExportDlg::CHolidayExportDlg(int year, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("holidayExportDialog"));
    setWindowTitle(QStringLiteral("Экспорт праздников"));
    // In the face and size of the program's other dialogs.
    setFont(ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8));
    setMinimumWidth(TitleRoom(windowTitle()));
    year = std::clamp(year, kFirstYear, kLastYear);
    auto* form = new QFormLayout(this);
    m_pFrom = new QSpinBox(this);
    m_pTo = new QSpinBox(this);
    for (QSpinBox* box : {m_pFrom, m_pTo}) {
        box->setRange(kFirstYear, kLastYear);
        box->setValue(year);
    }
    m_pFrom->setObjectName(QStringLiteral("fromYear"));
    m_pTo->setObjectName(QStringLiteral("toYear"));
    m_pFrom->setAccessibleName(QStringLiteral("С года"));
    m_pTo->setAccessibleName(QStringLiteral("По год"));
    form->addRow(QStringLiteral("С &года:"), m_pFrom);
    form->addRow(QStringLiteral("&По год:"), m_pTo);
    // The range never runs backwards.
    connect(m_pFrom, &QSpinBox::valueChanged, m_pTo, [this](int from) { m_pTo->setMinimum(from); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Plain text buttons, as everywhere else in the program.
    for (QAbstractButton* button : buttons->buttons())
        button->setIcon(QIcon());
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CHolidayExportDlg::FirstYear() const {
    return m_pFrom->value();
}

int CHolidayExportDlg::LastYear() const {
    return m_pTo->value();
}

bool ExportHolidayCalendar(const HolidayBook& holidays, int first, int last, const QString& path,
                           QString& error) {
    // The writer and libical come with the export module, on the first export.
    return ZvWriteCalendarFile(holidays, first, last, path, ZvBuildVersionString(),
                               qint64(std::time(nullptr)), error);
}

void StartHolidayExport(const HolidayBook* holidays, int thisYear, QWidget* parent) {
    auto* dialog = new CHolidayExportDlg(thisYear, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::accepted, parent, [holidays, dialog, parent]() {
        const int first = dialog->FirstYear();
        const int last = dialog->LastYear();
        const QString suggested =
            QDir::home().filePath(first == last ? QStringLiteral("Зоревик-%1.ics").arg(first)
                                                : QStringLiteral("Зоревик-%1-%2.ics").arg(first).arg(last));
        const QString path = ZvGetSaveFileName(parent, QStringLiteral("Сохранить календарь"), suggested,
                                               QStringLiteral("iCalendar (*.ics)"));
        if (path.isEmpty())
            return;
        const HolidayBook empty;
        QString error;
        if (!ExportHolidayCalendar(holidays ? *holidays : empty, first, last, path, error))
            ZvMessageBox(parent,
                         QStringLiteral("Не удалось записать календарь в файл «%1»:\n%2").arg(path, error),
                         LoadZvString(102), QMessageBox::Warning);
    });
    dialog->open();
}
