// The program's own version, compiled in from the build, as text and as the
// two 32-bit words the update check compares.
#pragma once

#include <QString>
#include <QtGlobal>

// The version compiled in from the build ("2.1.0.33").
QString ZvBuildVersionString();
// Four decimal numbers 0..65535 separated by dots, as two words: high = a*65536+b,
// low = c*65536+d. False (both words 0) for anything else.
bool ParseModuleVersion(const QString& text, quint32& high, quint32& low);
// The running program's version; false when the build carries no readable one.
bool GetModuleVersion(quint32& high, quint32& low);
// "a.b.c.d" from the two words.
QString FormatModuleVersion(quint32 high, quint32 low);
