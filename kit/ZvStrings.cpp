#include "ZvStrings.h"

#include <array>
#include <utility>

namespace {
// Kept as UTF-8 literals; converted on each request, which is rare.
constexpr std::array<std::pair<int, const char*>, 12> kStringTable{{
    {101, "О программе..."},
    {102, "Зоревик"},
    {104, "Программа служит для отображения Славяно-Арийского календаря и славянских праздников, а "
          "также для преобразования дат из Григорианского стиля в Славяно-Арийский."},
    {106, "© 2026 Команда Зоревика, Veltrana"},
    {107, "https://zorevik.veltrana.ru/"},
    {108, "от Р.Х."},
    {109, "от С.М.З.Х."},
    {110, "zorevik@veltrana.ru"},
    {111, "https://zorevik.veltrana.ru/update.txt"},
    {112, "Версия вашей программы: %u.%u.%u.%u.\nДоступна более новая версия: %u.%u.%u.%u.\n\nОткрыть "
          "страницу программы?"},
    {113, "Новых версий программы пока нет."},
    {114, "Невозможно соединиться с сервером для проверки последней версии программы."},
}};
} // namespace

QString LoadZvString(int id) {
    for (const auto& [key, text] : kStringTable) {
        if (key == id) {
            return QString::fromUtf8(text);
        }
    }
    return {};
}
