#pragma once

#include "Holiday.h"

#include <QString>

class CStringFile;

// Where the loader's messages go: message boxes in the program, a recorder in
// tests and tools.
class HolidayReporter {
public:
    virtual ~HolidayReporter();
    virtual void Warning(const QString& text, const QString& caption) = 0;
    virtual void Error(const QString& text) = 0;
};

// Reads Prazdniki.xml and appends its holidays to db in file order (db is not
// emptied first). databaseInfo is set to "Автор базы: ..." when the header line
// names an author, and left as it is otherwise. Returns 1 when the file was
// read, 0 when it could not be opened (no message) or failed while reading
// ("XML parsing error." through reporter.Error; holidays appended before stay).
// Of the overlong-line warnings only the first comes as it happens; any later
// ones of the same load come as one summary warning at the end.
int LoadHolidayFile(const QString& path, HolidayDatabase& db, QString& databaseInfo,
                    HolidayReporter& reporter);

// Reads the lines of one month block up to its </Month> line or the end of the
// file and appends the holidays found with the given month number. Returns 1,
// or 0 when given no file.
int ReadMonth(CStringFile* file, int month, HolidayDatabase& db);

// executableDir/Prazdniki.xml if it exists, else the installed copy in
// executableDir/../share/zorevik, else the first path. Never the current
// directory: an empty executableDir gives an empty path.
QString FindHolidayFile(const QString& executableDir);
