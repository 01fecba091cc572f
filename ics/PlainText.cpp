#include "PlainText.h"

namespace {
bool IsUnsafe(char16_t u) {
    if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F))
        return true;
    // A terminal or an editor shows text after these reordered or on a line of
    // its own, so a line can hide what it holds.
    return (u >= 0x2028 && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}
} // namespace

QString ReplaceControls(QString text) {
    for (QChar& c : text) {
        if (IsUnsafe(c.unicode()))
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}
