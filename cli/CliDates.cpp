#include "CliDates.h"

#include "Vocabulary.h"

#include <QRegularExpression>

namespace {

DateInput Bad(const QString& message) {
    DateInput r;
    r.message = message;
    return r;
}

// Digits are ASCII only: QRegularExpression's \d takes any script's digits.
int Number(const QString& digits) {
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}

} // namespace

DateInput ParseGregorianDate(const QString& text, bool evening) {
    // Anchored at both ends so that no line break slips in after the date.
    static const QRegularExpression iso(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,9})-([0-9]{1,2})-([0-9]{1,2})")));
    static const QRegularExpression dotted(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{1,9})")));
    int year = 0, month = 0, day = 0;
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch()) {
        year = Number(m.captured(1));
        month = Number(m.captured(2));
        day = Number(m.captured(3));
    } else if (const QRegularExpressionMatch d = dotted.match(text); d.hasMatch()) {
        day = Number(d.captured(1));
        month = Number(d.captured(2));
        year = Number(d.captured(3));
    } else {
        return Bad(QStringLiteral("«%1» — не дата вида ГГГГ-ММ-ДД или ДД.ММ.ГГГГ").arg(text));
    }
    if (year < 1 || year > 9999)
        return Bad(QStringLiteral("год в «%1» вне 1–9999").arg(text));
    if (month < 1 || month > 12)
        return Bad(QStringLiteral("в «%1» нет месяца %2").arg(text).arg(month));
    if (day < 1 || day > DaysInGregorianMonth(month - 1, year))
        return Bad(QStringLiteral("в месяце даты «%1» нет дня %2").arg(text).arg(day));
    DateInput r;
    r.status = DateInput::Ok;
    r.date = GregorianDate(day, month, year, evening ? 1 : 0);
    return r;
}

int SlavicMonthIndex(const QString& text) {
    static const QRegularExpression number(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}")));
    if (number.match(text).hasMatch()) {
        const int n = Number(text);
        return n >= 1 && n <= 9 ? n - 1 : -1;
    }
    const QString wanted = text.toLower();
    for (int m = 0; m < 9; ++m) {
        const QString name = QString::fromUtf8(kSlavicMonthNames[std::size_t(m)].data(),
                                               qsizetype(kSlavicMonthNames[std::size_t(m)].size()))
                                 .toLower();
        // Every name ends in ъ, which people often leave out.
        if (name == wanted || (name.endsWith(QChar(u'ъ')) && name.chopped(1) == wanted))
            return m;
    }
    return -1;
}

DateInput ParseSlavicDate(const QString& text) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,2})[ \\t]+([^ \\t]+)[ \\t]+([0-9]{1,9})")));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return Bad(QStringLiteral("«%1» — не славянская дата вида «Д МЕСЯЦ ЛЕТО»").arg(text));
    const int month0 = SlavicMonthIndex(m.captured(2));
    if (month0 < 0)
        return Bad(QStringLiteral("в «%1» нет месяца «%2» (1–9 или название)").arg(text, m.captured(2)));
    GregorianDate out;
    switch (ToGregorianDate(Number(m.captured(1)), month0, Number(m.captured(3)), out)) {
    case SlavicToGregorian::Ok: {
        DateInput r;
        r.status = DateInput::Ok;
        r.date = out;
        return r;
    }
    case SlavicToGregorian::OutOfRange: {
        DateInput r;
        r.status = DateInput::OutOfRange;
        return r;
    }
    case SlavicToGregorian::NoSuchDay:
        break;
    }
    return Bad(QStringLiteral("в месяце даты «%1» нет дня %2").arg(text, m.captured(1)));
}
