#include "ZvVersion.h"

#include <QStringList>

#ifndef ZOREVIK_VERSION_STRING
#error "the build must define ZOREVIK_VERSION_STRING"
#endif

QString ZvBuildVersionString() {
    return QStringLiteral(ZOREVIK_VERSION_STRING);
}

bool ParseModuleVersion(const QString& text, quint32& high, quint32& low) {
    high = low = 0;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) {
        return false;
    }
    quint32 n[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint v = parts[i].toUInt(&ok, 10);
        if (parts[i].isEmpty() || !parts[i][0].isDigit() || !ok || v > 0xFFFF) {
            return false;
        }
        n[i] = v;
    }
    high = (n[0] << 16) | n[1];
    low = (n[2] << 16) | n[3];
    return true;
}

bool GetModuleVersion(quint32& high, quint32& low) {
    return ParseModuleVersion(ZvBuildVersionString(), high, low);
}

QString FormatModuleVersion(quint32 high, quint32 low) {
    return QStringLiteral("%1.%2.%3.%4").arg(high >> 16).arg(high & 0xFFFF).arg(low >> 16).arg(low & 0xFFFF);
}
