// The holidays page's iCalendar export: a small dialog for a range of
// Gregorian years, then the save dialog, then the same calendar zorevik-cal
// writes with --ics.
#pragma once

#include <QDialog>

class HolidayBook;
class QSpinBox;

class CHolidayExportDlg : public QDialog {
    Q_OBJECT
public:
    // The width a dialog needs for `title` in its window frame.
    static int TitleRoom(const QString& title);
    // The years offered are those the Circles reach; both start at `year`.
    CHolidayExportDlg(int year, QWidget* parent);

    int FirstYear() const;
    int LastYear() const;

private:
    QSpinBox* m_pFrom = nullptr;
    QSpinBox* m_pTo = nullptr;
};

// Writes the calendar of the Gregorian years first..last (as far as the
// Circles reach) to `path`; on failure `error` says why.
bool ExportHolidayCalendar(const HolidayBook& holidays, int first, int last, const QString& path,
                           QString& error);

// Runs the whole export from `parent`: the range dialog (not blocking), the
// save dialog, the file, and a message box when writing failed.
void StartHolidayExport(const HolidayBook* holidays, int thisYear, QWidget* parent);
