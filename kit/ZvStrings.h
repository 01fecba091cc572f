// The program's string table (ids 101 to 114): About and update texts, the
// program's name and the two era labels.
#pragma once

#include <QString>
#include <string_view>

// An empty string for an id the table does not hold.
QString LoadZvString(int id);

// A text of the engine's tables (UTF-8) as a QString.
inline QString ZvText(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
