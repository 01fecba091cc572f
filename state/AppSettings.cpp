#include "AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <array>
#include <limits>

namespace {
// Less room than this on the store's disk, and a failed write is for want of it.
constexpr qint64 kNoRoom = 64 * 1024;

struct Field {
    const char* name;
    std::int32_t AppSettings::*member;
};
constexpr std::array<Field, 9> kFields{{
    {"HilightHolidays", &AppSettings::HilightHolidays},
    {"MarkFavoriteHolidays", &AppSettings::MarkFavoriteHolidays},
    {"ShowPosts", &AppSettings::ShowPosts},
    {"UseColoredPosts", &AppSettings::UseColoredPosts},
    {"ShowAncestorDays", &AppSettings::ShowAncestorDays},
    {"ShowParentDays", &AppSettings::ShowParentDays},
    {"CheckVersionOnStartup", &AppSettings::CheckVersionOnStartup},
    {"ShowTrayIcon", &AppSettings::ShowTrayIcon},
    {"RemindHolidays", &AppSettings::RemindHolidays},
}};
} // namespace

void AppSettings::LoadSettings(const QSettings& store) {
    *this = AppSettings{};
    if (store.status() != QSettings::NoError) {
        return;
    }
    for (const Field& f : kFields) {
        const QVariant v = store.value(QStringLiteral("Settings/%1").arg(QLatin1String(f.name)));
        if (!v.isValid()) {
            continue;
        }
        bool ok = false;
        // A registry DWORD arrives as a number, an ini value as text; both go through here.
        const qlonglong n = v.toLongLong(&ok);
        if (ok && n >= std::numeric_limits<std::int32_t>::min() &&
            n <= std::numeric_limits<std::uint32_t>::max()) {
            this->*f.member = std::int32_t(std::uint32_t(n));
        }
    }
}

bool AppSettings::SaveSettings(QSettings& store) const {
    store.beginGroup(QStringLiteral("Settings"));
    for (const Field& f : kFields) {
        store.setValue(QLatin1String(f.name), int(this->*f.member));
    }
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

QString AppSettings::SaveFailureText(const QSettings& store) {
    const QString path = QDir::toNativeSeparators(store.fileName());
    const QFileInfo file(store.fileName());
    const QFileInfo folder(file.absolutePath());
    QString why;
    if (store.status() == QSettings::FormatError) {
        why = QStringLiteral("файл повреждён и не может быть перезаписан");
    } else if (file.isDir()) {
        why = QStringLiteral("на месте файла находится папка");
    } else if (file.exists() && !file.isWritable()) {
        why = QStringLiteral("файл защищён от записи");
    } else if (!folder.exists()) {
        why =
            QStringLiteral("не удалось создать папку «%1»").arg(QDir::toNativeSeparators(folder.filePath()));
    } else if (!folder.isWritable()) {
        why =
            QStringLiteral("папка «%1» защищена от записи").arg(QDir::toNativeSeparators(folder.filePath()));
    } else if (const QStorageInfo disk(folder.filePath());
               disk.isValid() && disk.bytesAvailable() < kNoRoom) {
        // The store does not say why its write failed; a disk without room does.
        why = QStringLiteral("на диске нет места");
    } else {
        why = QStringLiteral("запись в файл не удалась");
    }
    return QStringLiteral("Не удалось сохранить настройки в файл «%1»: %2.").arg(path, why);
}

QString AppSettings::UnreadableStoreFile(const QString& path) {
    QStringList files;
    if (!path.isEmpty()) {
        files << path;
    } else {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        // The files QSettings("Veltrana", "Zorevik") reads: the program's and
        // the company's, per user and then system-wide.
        QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                            QLibraryInfo::path(QLibraryInfo::SettingsPath)};
        folders += qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString& folder : folders) {
            files << folder + QStringLiteral("/Veltrana/Zorevik.conf")
                  << folder + QStringLiteral("/Veltrana.conf");
        }
#endif
    }
    for (const QString& file : files) {
        // Decided before anything is opened, as for the holiday file.
        const QFileInfo info(file);
        if (info.exists() && !info.isFile() && !info.isDir()) {
            return file;
        }
    }
    return {};
}

QString AppSettings::UnreadableStoreText(const QString& file) {
    return QStringLiteral("Файл настроек «%1» — не обычный файл, и программа его не читает. Действуют "
                          "настройки по умолчанию; изменённые настройки не сохраняются.")
        .arg(QDir::toNativeSeparators(file));
}

bool AppSettings::operator==(const AppSettings& o) const {
    for (const Field& f : kFields) {
        if (this->*f.member != o.*f.member) {
            return false;
        }
    }
    return true;
}
