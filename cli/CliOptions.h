// What zorevik-cal was asked on its command line, and whether the options
// asked go together. Reading them is main's; checking needs nothing but this.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    bool evening = false;
    bool slavic = false;
    bool json = false;
    // --ics or --ics-days; icsDays adds the Slavic date to every day.
    bool ics = false;
    bool icsDays = false;
    bool month = false;
    QString monthValue;
    bool listHolidays = false;
    bool find = false;
    QString findValue;
    bool from = false;
    QString fromValue;
    bool to = false;
    QString toValue;
    bool holidaysFile = false;
    QString holidaysFileValue;
    // --own-holidays ФАЙЛ and --no-own-holidays.
    bool ownHolidays = false;
    QString ownHolidaysValue;
    bool noOwnHolidays = false;
    QStringList positional;

    // --from or --to.
    bool Range() const { return from || to; }
    // "-": the dates come from standard input.
    bool FromInput() const { return positional.value(0) == QLatin1String("-"); }
};

// The first pair of options that do not go together, said as the one line
// zorevik-cal complains with; nothing when they all fit.
std::optional<QString> CheckOptions(const CliOptions& options);
