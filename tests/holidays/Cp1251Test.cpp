// Our Windows-1251 table against the system's decoder, byte by byte.
#include "Cp1251.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

namespace {

// The character iconv gives for one byte, or -1 when it calls the byte invalid.
long IconvChar(iconv_t cd, unsigned char byte) {
    char in[1] = {char(byte)};
    char32_t out[2] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return -1;
    return sizeof out - outLeft == sizeof(char32_t) ? long(out[0]) : -2;
}

TEST(Cp1251, EveryByteDecodesAsTheSystemDecoderSays) {
    iconv_t cd = iconv_open("UTF-32LE", "CP1251");
    ASSERT_NE(cd, iconv_t(-1)) << "the system has no CP1251 decoder";
    for (int b = 0; b < 256; ++b) {
        const long expected = IconvChar(cd, static_cast<unsigned char>(b));
        if (expected == -1) {
            // Only 0x98 is undefined in the published mapping; it stays a C1
            // control, as Windows decodes it.
            EXPECT_EQ(b, 0x98);
            EXPECT_EQ(Cp1251Char(static_cast<unsigned char>(b)), u'\u0098');
            continue;
        }
        EXPECT_EQ(long(Cp1251Char(static_cast<unsigned char>(b))), expected) << "byte " << b;
    }
    iconv_close(cd);
}

TEST(Cp1251, ALineDecodesByteForCharacter) {
    const QByteArray bytes("\xc7\xee\xf0\xe5\xe2\xe8\xea \xa8\xb8 \xb9 \x88\x00z", 15);
    const QString text = DecodeCp1251(bytes);
    EXPECT_EQ(text, QString::fromUtf16(u"Зоревик Ёё № €\0z", 15));
    EXPECT_TRUE(DecodeCp1251(QByteArray()).isEmpty());
}

} // namespace
