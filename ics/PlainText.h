// Text from outside (the holiday file, the command line) made safe to show:
// control characters become U+FFFD, so that no terminal or calendar program
// takes them as commands.
#pragma once

#include <QString>

// Replaces the C0 controls other than tab and line feed, DEL and the C1
// controls U+0080..U+009F with U+FFFD.
QString ReplaceControls(QString text);
