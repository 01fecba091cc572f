// Text from outside (the holiday file, the command line) made safe to show:
// control characters become U+FFFD, so that no terminal or calendar program
// takes them as commands, and no bidirectional or line-separator character can
// make a line read other than it is stored.
#pragma once

#include <QString>

// Replaces with U+FFFD the C0 controls other than tab and line feed, DEL, the
// C1 controls U+0080..U+009F, the bidirectional embeddings, overrides and
// isolates U+202A..U+202E and U+2066..U+2069, and the line and paragraph
// separators U+2028 and U+2029.
QString ReplaceControls(QString text);
