// The seven display options, each named after its value in the settings store.
#pragma once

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

    // Reads group "Settings"; a value that is missing, not a 32-bit integer, or
    // in a store that cannot be read keeps its default. Never writes.
    void LoadSettings(const QSettings& store);
    // Writes all seven, in this order, and flushes the store.
    void SaveSettings(QSettings& store) const;

    bool operator==(const AppSettings& o) const;
    bool operator!=(const AppSettings& o) const { return !(*this == o); }
};
