#include "Autostart.h"

#include <SafeFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
constexpr const char* kEntryName = "ru.veltrana.zorevik.desktop";
// Whether the entry can start `program`: other control characters than line
// breaks and tabs have no escape in a desktop entry.
bool CanCommand(const QString& program) {
    return std::none_of(program.cbegin(), program.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\n' && u != u'\t' && u != u'\r') || u == 0x7F;
    });
}
} // namespace

QString Autostart::EntryPath() const {
    return m_folder + QLatin1Char('/') + QLatin1String(kEntryName);
}

QString Autostart::Command(const QString& program) {
    // The desktop entry's Exec quoting: within double quotes, \ " ` $ take a backslash.
    QString quoted;
    for (QChar c : program) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') ||
            c == QLatin1Char('$')) {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    // A % is doubled in Exec whatever the quoting. Then the file's own string
    // escaping: every backslash once more, and a line break or tab as \n, \t,
    // \r, so that the value stays on its one line.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    quoted.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    quoted.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" --tray");
}

bool Autostart::Exists() const {
    return QFileInfo(EntryPath()).isFile();
}

bool Autostart::Set(bool on, QString* error) const {
    const QString& program = m_program;
    const QString path = EntryPath();
    auto fail = [&](const QString& why) {
        if (error) {
            *error = QStringLiteral("Не удалось %1 файл автозапуска «%2»: %3.")
                         .arg(on ? QStringLiteral("записать") : QStringLiteral("удалить"), path, why);
        }
        return false;
    };
    if (!on) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            return true;
        }
        return QFile::remove(path) ? true : fail(QStringLiteral("файл не удаляется"));
    }
    if (Exists()) {
        // Keep the user's own edits to an entry that is there already.
        return true;
    }
    if (!QDir().mkpath(m_folder)) {
        return fail(QStringLiteral("не удалось создать папку"));
    }
    if (QFileInfo(path).isDir()) {
        return fail(QStringLiteral("на месте файла находится папка"));
    }
    if (!CanCommand(program)) {
        return fail(QStringLiteral("в пути программы есть управляющие символы"));
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Зоревик\n"
                                         "Comment=Славяно-Арийский календарь в области уведомлений\n"
                                         "Exec=%1\n"
                                         "Icon=ru.veltrana.zorevik\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(Command(program));
    // Written whole or not at all: a full disk leaves no empty entry behind.
    QString why;
    if (!WriteFileSafely(path, entry.toUtf8(), &why)) {
        return fail(why.left(1).toLower() + why.mid(1));
    }
    return true;
}
