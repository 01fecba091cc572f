#include "CliOptions.h"

std::optional<QString> CheckOptions(const CliOptions& o) {
    const bool range = o.Range();
    const bool dateGiven = !o.positional.isEmpty();
    if (o.positional.size() > 1)
        return QStringLiteral("лишний параметр «%1»").arg(o.positional.at(1));
    if (range && !o.json && !o.ics)
        return QStringLiteral("--from и --to работают только вместе с --json или --ics");
    if (range && !(o.from && o.to))
        return QStringLiteral("диапазону нужны обе даты, --from и --to");
    if (range && dateGiven)
        return QStringLiteral("дата «%1» лишняя при --from/--to").arg(o.positional.first());
    if (o.ics && !range)
        return QStringLiteral("--ics требует диапазона --from ДАТА --to ДАТА");
    if (o.ics && (o.json || o.month || o.listHolidays))
        return QStringLiteral("--ics не сочетается с --json, --month и --holidays");
    if (o.ics && o.evening)
        return QStringLiteral("--evening не относится к --ics");
    if (o.month && (o.json || range || o.listHolidays))
        return QStringLiteral("--month не сочетается с --json и --holidays");
    if (o.month && !dateGiven)
        return QStringLiteral("--month требует Лета от С.М.З.Х.");
    if (o.month && (o.FromInput() || o.slavic))
        return QStringLiteral("--month не сочетается с «-» и --slavic");
    if (o.listHolidays && (o.json || dateGiven || o.slavic))
        return QStringLiteral("--holidays не сочетается с датой, --slavic и --json");
    if (o.find && !o.listHolidays)
        return QStringLiteral("--find работает только вместе с --holidays");
    if (o.find && o.findValue.trimmed().isEmpty())
        return QStringLiteral("--find требует непустого слова");
    if (o.slavic && !dateGiven && !range)
        return QStringLiteral("--slavic относится к дате, а дата не указана");
    if (o.evening && o.slavic)
        return QStringLiteral("--evening не сочетается с --slavic: славянский день дан сам");
    if (o.evening && !dateGiven && !range)
        return QStringLiteral("--evening относится к дате, а дата не указана");
    if (o.evening && o.month)
        return QStringLiteral("--evening не относится к --month");
    if (o.ownHolidays && o.noOwnHolidays)
        return QStringLiteral("--own-holidays не сочетается с --no-own-holidays");
    return std::nullopt;
}
