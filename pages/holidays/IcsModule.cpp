// The iCalendar module: libical is loaded with it, on the first export.
#include "HolidayBook.h"
#include "IcsExport.h"
#include "SafeFile.h"
#include "ZvOnDemand.h"

#include <Calendar.h>
#include <QObject>

namespace {
// The Gregorian years the Circles reach: from the evening of 22.09.1868 to 22.09.2156.
constexpr int kFirstYear = kFirstGregorianYear;
constexpr int kLastYear = kLastGregorianYear;

class CalendarExportService : public ZvCalendarExportService {
public:
    bool WriteCalendarFile(const HolidayBook& holidays, int first, int last, const QString& path,
                           const QString& version, qint64 stamp, QString& error) override {
        GregorianDate from(1, 1, first, 0);
        GregorianDate to(31, 12, last, 0);
        if (first <= kFirstYear)
            from = GregorianDate(23, 9, kFirstYear, 0);
        if (last >= kLastYear)
            to = GregorianDate(22, 9, kLastYear, 0);
        CSafeFile file(path);
        IcsOptions options;
        options.version = version;
        options.stamp = std::int64_t(stamp);
        const bool written =
            file.Open() && WriteIcsCalendar(holidays, from, to, options,
                                            [&file](std::string_view bytes) { return file.Write(bytes); });
        if (!written || !file.Commit()) {
            error = file.ErrorText();
            if (error.isEmpty())
                error = QStringLiteral("Календарь не составлен");
            return false;
        }
        return true;
    }
};
} // namespace

class IcsModule : public QObject, public ZvModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZvModule_iid)
    Q_INTERFACES(ZvModule)
public:
    ZvCalendarExportService* CalendarExport() override { return &m_service; }

private:
    CalendarExportService m_service;
};

#include "IcsModule.moc"
