#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1251, the code page of the data files, decoded by its own table so
// that it reads the same on every Qt build, also one without ICU. Every byte
// gives one character; bytes below 0x80 are ASCII.
QString DecodeCp1251(QByteArrayView bytes);
// The character of one byte.
char16_t Cp1251Char(unsigned char byte);
// The bytes of a text; a character the code page lacks becomes '?'.
QByteArray EncodeCp1251(QStringView text);
