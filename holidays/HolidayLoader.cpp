#include "HolidayLoader.h"

#include "StringFile.h"

#include <QDir>
#include <QFileInfo>

#include <climits>
#include <memory>

HolidayReporter::~HolidayReporter() = default;

namespace {

const QLatin1String kMonthMarker("<Month number=\"");
const QLatin1String kMonthEnd("</Month>");
const QLatin1String kHolidayMarker("<Prazdnik Day=\"");
const QLatin1String kNameMarker("Name=\"");
const QLatin1String kFavoriteMarker("Favorite=\"");
const QLatin1String kTagClose("\">");
const QLatin1String kHolidayEnd("</Prazdnik>");

bool IsSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// Decimal like atoi: leading white space, an optional sign, digits up to the
// first other character; no digits give 0. Out-of-range values stop at the
// int limits rather than wrap.
int ToInt(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// The text from `from` to the next '"', or an empty view when there is no
// closing quote; end receives the closing quote's index (-1 if none).
QStringView QuotedFrom(const QString& line, qsizetype from, qsizetype& end) {
    end = line.indexOf(u'"', from);
    if (end < 0)
        return {};
    return QStringView(line).mid(from, end - from);
}

// One whole holiday element on one line, or nullptr when the line holds none.
std::unique_ptr<CHoliday> ParseHoliday(const QString& line, int month) {
    const qsizetype marker = line.indexOf(kHolidayMarker);
    if (marker < 0)
        return nullptr;
    qsizetype dayEnd = -1;
    const QStringView day = QuotedFrom(line, marker + kHolidayMarker.size(), dayEnd);
    if (day.isEmpty())
        return nullptr;

    const qsizetype nameMarker = line.indexOf(kNameMarker, dayEnd);
    if (nameMarker < 0)
        return nullptr;
    qsizetype nameEnd = -1;
    const QStringView name = QuotedFrom(line, nameMarker + kNameMarker.size(), nameEnd);
    if (name.isEmpty())
        return nullptr;

    int favorite = 0;
    const qsizetype favoriteMarker = line.indexOf(kFavoriteMarker, nameEnd);
    if (favoriteMarker >= 0) {
        const qsizetype from = favoriteMarker + kFavoriteMarker.size();
        const qsizetype to = line.indexOf(kTagClose, from);
        if (to >= 0)
            favorite = ToInt(QStringView(line).mid(from, to - from));
    }

    const qsizetype tagClose = line.indexOf(kTagClose, nameEnd);
    if (tagClose < 0)
        return nullptr;
    const qsizetype textFrom = tagClose + kTagClose.size();
    const qsizetype textTo = line.indexOf(kHolidayEnd, textFrom);

    auto holiday = std::make_unique<CHoliday>();
    holiday->m_nMonth = month;
    holiday->m_nDay = ToInt(day);
    holiday->m_strName = name.toString();
    if (textTo >= 0) {
        holiday->m_strDescription = line.mid(textFrom, textTo - textFrom);
        holiday->m_strDescription.replace(QLatin1String("[n]"), QLatin1String("\r\n"));
        holiday->m_strDescription.replace(QLatin1String("[t]"), QLatin1String("     "));
    }
    holiday->m_nFavorite = favorite;
    return holiday;
}

// "Автор базы: ..." and ". Версия: ...", or empty when no author is named.
// The version is looked for only after the author's marker.
QString DatabaseInfo(const QString& header) {
    QString rest = header;
    const QLatin1String author("copyright=\"");
    const qsizetype at = rest.indexOf(author);
    if (at < 0)
        return {};
    rest.remove(0, at + author.size());
    qsizetype end = -1;
    QString info = QStringLiteral("Автор базы: ") + QuotedFrom(rest, 0, end).toString();

    const QLatin1String version("database-version=\"");
    const qsizetype versionAt = rest.indexOf(version);
    if (versionAt >= 0) {
        rest.remove(0, versionAt + version.size());
        info += QStringLiteral(". Версия: ") + QuotedFrom(rest, 0, end).toString();
    }
    return info;
}

// The later splits of one load, told once: how many and where the first was.
void ReportFurtherSplits(const CStringFile* file, HolidayReporter& reporter) {
    if (file == nullptr || file->GetFurtherOverflows() == 0)
        return;
    reporter.Warning(QStringLiteral("Ещё разрезано строк длиннее %1 байт: %2; первая из них — строка %3.")
                         .arg(2047)
                         .arg(file->GetFurtherOverflows())
                         .arg(file->GetFirstFurtherOverflowLine()),
                     QStringLiteral("Warning !"));
}

} // namespace

int ReadMonth(CStringFile* file, int month, HolidayDatabase& db) {
    if (file == nullptr)
        return 0;
    QString line;
    while (file->ReadLine(line) != 0) {
        if (line.contains(kMonthEnd))
            break;
        if (auto holiday = ParseHoliday(line, month))
            db.Append(std::move(holiday));
    }
    return 1;
}

int LoadHolidayFile(const QString& path, HolidayDatabase& db, QString& databaseInfo,
                    HolidayReporter& reporter) {
    std::unique_ptr<CStringFile> file;
    try {
        file = std::make_unique<CStringFile>(2048, &reporter);
        if (file->Open(path) == 0)
            return 0;

        QString line;
        file->ReadLine(line); // the place of the XML declaration, whatever it holds
        file->ReadLine(line);
        const QString info = DatabaseInfo(line);
        if (!info.isEmpty())
            databaseInfo = info;

        while (file->ReadLine(line) != 0) {
            const qsizetype marker = line.indexOf(kMonthMarker);
            if (marker < 0)
                continue;
            qsizetype end = -1;
            const QStringView number = QuotedFrom(line, marker + kMonthMarker.size(), end);
            if (number.isEmpty())
                continue;
            ReadMonth(file.get(), ToInt(number), db);
        }
        file->Close();
        db.BuildIndex();
        ReportFurtherSplits(file.get(), reporter);
        return 1;
    } catch (...) {
        // A read error or exhausted memory: what was appended so far stays.
        try {
            db.BuildIndex();
        } catch (...) {
            // Without the index every lookup scans the list, still correctly.
        }
        ReportFurtherSplits(file.get(), reporter);
        reporter.Error(QStringLiteral("XML parsing error."));
        return 0;
    }
}

QString FindHolidayFile(const QString& executableDir) {
    if (executableDir.isEmpty())
        return {};
    const QString beside = QDir(executableDir).filePath(QStringLiteral("Prazdniki.xml"));
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QDir::cleanPath(executableDir + QStringLiteral("/../share/zorevik/Prazdniki.xml"));
    if (QFileInfo::exists(installed))
        return installed;
    return beside;
}
