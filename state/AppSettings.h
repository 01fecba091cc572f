// The seven display options and the two of the notification area, each named
// after its value in the settings store.
#pragma once

#include <QString>
#include <cstdint>

class QSettings;

struct AppSettings {
    std::int32_t HilightHolidays = 0;
    std::int32_t MarkFavoriteHolidays = 1;
    std::int32_t ShowPosts = 1;
    std::int32_t UseColoredPosts = 1;
    std::int32_t ShowAncestorDays = 1;
    std::int32_t ShowParentDays = 1;
    std::int32_t CheckVersionOnStartup = 0;
    // The icon in the notification area, and reminders of marked days through it.
    std::int32_t ShowTrayIcon = 0;
    std::int32_t RemindHolidays = 0;

    // Reads group "Settings"; a value that is missing, not a 32-bit integer, or
    // in a store that cannot be read keeps its default. Never writes.
    void LoadSettings(const QSettings& store);
    // Writes all of them, in this order, and flushes the store. False when the
    // store could not be written (see SaveFailureText).
    bool SaveSettings(QSettings& store) const;

    // What the user is told when a store could not be written: the file and,
    // as far as the file system tells, why.
    static QString SaveFailureText(const QSettings& store);

    // The first file the store would read that is there but is neither a
    // regular file nor a folder (a FIFO, a device, a socket): reading it could
    // block the start or never end. `path` is the store's own ini file when it
    // has one; empty means the user's store (on Unix a file and the fallbacks
    // beside and above it; on Windows the registry, never such a thing).
    // Empty when nothing is in the way.
    static QString UnreadableStoreFile(const QString& path);
    // What the user is told, once, about such a file.
    static QString UnreadableStoreText(const QString& file);

    // The calendar's legend has its left column (favourites, days of the
    // ancestors, parental days), and the fasts' buttons stand further right.
    bool LegendHasLeftColumn() const { return MarkFavoriteHolidays || ShowAncestorDays || ShowParentDays; }

    bool operator==(const AppSettings& o) const;
    bool operator!=(const AppSettings& o) const { return !(*this == o); }
};
