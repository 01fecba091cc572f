// Turns the tagged character texts into plain text for paper and terminals:
// paragraphs start on a new indented line and long lines are broken after the
// first blank at or past the 90th character.
#pragma once

#include <string>
#include <string_view>

// UTF-8 in, UTF-8 out; the 90-character rule counts characters, not bytes.
std::string TextForPrint(std::string_view text);
