#include "Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace {
constexpr const char* kEntryName = "ru.veltrana.zorevik.desktop";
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
    // A % is doubled in Exec whatever the quoting, and the file's own string
    // escaping doubles every backslash once more.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QStringLiteral("\" --tray");
}

bool Autostart::Exists() const {
    return QFileInfo(EntryPath()).isFile();
}

bool Autostart::Set(bool on, QString* error) const {
    const QString program = QCoreApplication::applicationFilePath();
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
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
    file.write(entry.toUtf8());
    return file.commit() ? true : fail(file.errorString());
}
