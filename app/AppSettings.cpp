#include "AppSettings.h"

#include <QSettings>
#include <array>
#include <limits>

namespace {
struct Field {
    const char* name;
    std::int32_t AppSettings::*member;
};
constexpr std::array<Field, 7> kFields{{
    {"HilightHolidays", &AppSettings::HilightHolidays},
    {"MarkFavoriteHolidays", &AppSettings::MarkFavoriteHolidays},
    {"ShowPosts", &AppSettings::ShowPosts},
    {"UseColoredPosts", &AppSettings::UseColoredPosts},
    {"ShowAncestorDays", &AppSettings::ShowAncestorDays},
    {"ShowParentDays", &AppSettings::ShowParentDays},
    {"CheckVersionOnStartup", &AppSettings::CheckVersionOnStartup},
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

void AppSettings::SaveSettings(QSettings& store) const {
    store.beginGroup(QStringLiteral("Settings"));
    for (const Field& f : kFields) {
        store.setValue(QLatin1String(f.name), int(this->*f.member));
    }
    store.endGroup();
    store.sync();
}

bool AppSettings::operator==(const AppSettings& o) const {
    for (const Field& f : kFields) {
        if (this->*f.member != o.*f.member) {
            return false;
        }
    }
    return true;
}
