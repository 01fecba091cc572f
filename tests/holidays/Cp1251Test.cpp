// Our Windows-1251 table against the Unicode Consortium's published mapping
// of the code page (fixtures/CP1251.TXT, its lines as published: byte, code
// point, name), byte by byte.
#include "Cp1251.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

// Byte to code point, -1 where the mapping leaves a byte undefined.
std::map<int, long> PublishedMapping() {
    QFile file(QStringLiteral(ZOREVIK_FIXTURE_DIR "/CP1251.TXT"));
    std::map<int, long> mapping;
    if (!file.open(QIODevice::ReadOnly))
        return mapping;
    static const QRegularExpression kLine(
        QStringLiteral("^0x([0-9A-Fa-f]{2})\\s+(?:0x([0-9A-Fa-f]{4}))?\\s*#"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine());
        const QRegularExpressionMatch m = kLine.match(line);
        if (m.hasMatch())
            mapping[m.captured(1).toInt(nullptr, 16)] =
                m.captured(2).isEmpty() ? -1 : m.captured(2).toLong(nullptr, 16);
    }
    return mapping;
}

TEST(Cp1251, EveryByteDecodesAsThePublishedMappingSays) {
    const std::map<int, long> mapping = PublishedMapping();
    ASSERT_EQ(mapping.size(), 256u) << "the mapping has a line for every byte";
    for (const auto& [byte, expected] : mapping) {
        if (expected == -1) {
            // Only 0x98 is undefined; it stays a C1 control, as Windows decodes it.
            EXPECT_EQ(byte, 0x98);
            EXPECT_EQ(Cp1251Char(static_cast<unsigned char>(byte)), u'\u0098');
            continue;
        }
        EXPECT_EQ(long(Cp1251Char(static_cast<unsigned char>(byte))), expected) << "byte " << byte;
    }
}

TEST(Cp1251, ALineDecodesByteForCharacter) {
    const QByteArray bytes("\xc7\xee\xf0\xe5\xe2\xe8\xea \xa8\xb8 \xb9 \x88\x00z", 15);
    const QString text = DecodeCp1251(bytes);
    EXPECT_EQ(text, QString::fromUtf16(u"Зоревик Ёё № €\0z", 15));
    EXPECT_TRUE(DecodeCp1251(QByteArray()).isEmpty());
}

} // namespace
