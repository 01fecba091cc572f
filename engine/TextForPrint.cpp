#include "TextForPrint.h"

#include <cstddef>

namespace {

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t pos = text.find(what); pos != std::string::npos;
         pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

// A UTF-8 continuation byte belongs to the character before it.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string TextForPrint(std::string_view text) {
    std::string result(text);
    ReplaceAll(result, "<p>", "\n   ");
    ReplaceAll(result, "<br>", "\n");

    int counter = 0; // characters since the last line break
    bool first = true;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const auto byte = static_cast<unsigned char>(result[i]);
        if (IsContinuation(byte))
            continue;
        if (first)
            first = false;
        else
            ++counter;
        if (byte == '\n') {
            counter = 0;
        } else if (byte == ' ' && counter >= 90) {
            // The inserted break is walked next and starts the count again.
            result.insert(i + 1, 1, '\n');
        }
    }
    return result;
}
