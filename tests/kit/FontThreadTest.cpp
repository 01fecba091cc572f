// Fonts found on the start-up thread against fonts found the plain way: the
// program's own start (configuration read before the application, Tahoma
// registered and faces measured on a second thread) must give every font the
// same answer as a start that does it all on one thread. The plain answers
// come from this program run again with --plain, in a process of its own,
// since the font caches cannot be emptied within one.
#include "DialogTemplate.h"
#include "ZvFonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
const QString kDate = QStringLiteral("28.08.28");
const QList<ZvFaceProbe> kProbes = {{QStringLiteral("Verdana"), QFont::Bold, 15, {}},
                                    {QStringLiteral("Tahoma"), QFont::Normal, 11, kDate}};

// One line per question: the fonts the pages ask for, probed or not.
QStringList Answers() {
    QStringList lines;
    lines << QStringLiteral("dialog face %1").arg(ZvHasDialogFace());
    const QFont dialog = ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8);
    lines
        << QStringLiteral("dialog %1 %2").arg(QFontInfo(dialog).family()).arg(QFontInfo(dialog).pixelSize());
    const struct {
        const char* face;
        int cell;
        QFont::Weight weight;
    } asks[] = {{"Verdana", 15, QFont::Bold},  {"Verdana", 13, QFont::Bold}, {"Tahoma", 11, QFont::Normal},
                {"Tahoma", 13, QFont::Normal}, {"Tahoma", 16, QFont::Black}, {"Verdana", 12, QFont::Normal}};
    // Measured ahead for the probe that names it, and measured here for one that does not.
    for (const QString& text : {kDate, QStringLiteral("Лето 7535")}) {
        lines << QStringLiteral("advance of %1: %2")
                     .arg(text)
                     .arg(ZvCellHeightFontAdvance(QStringLiteral("Tahoma"), 11, QFont::Normal, text));
    }
    for (const auto& a : asks) {
        const QFont f = ZvCellHeightFont(QString::fromLatin1(a.face), a.cell, a.weight);
        lines << QStringLiteral("%1 %2 %3: %4 %5 px, drawn in %6")
                     .arg(QString::fromLatin1(a.face))
                     .arg(a.cell)
                     .arg(int(a.weight))
                     .arg(f.family())
                     .arg(f.pixelSize())
                     .arg(QFontInfo(f).family());
    }
    return lines;
}

TEST(FontThread, GivesThePlainStartsAnswers) {
    const QStringList threaded = Answers();
    QProcess plain;
    plain.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--plain")});
    ASSERT_TRUE(plain.waitForFinished(60000));
    ASSERT_EQ(plain.exitCode(), 0);
    const QStringList expected =
        QString::fromUtf8(plain.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(threaded, expected);
}

TEST(FontThread, RegistersWinesTahomaWhereItIsInstalled) {
    EXPECT_EQ(ZvHasDialogFace(), QFile::exists(ZvWineFontsFolder() + QStringLiteral("/tahoma.ttf")));
    if (ZvHasDialogFace()) {
        EXPECT_EQ(QFontInfo(ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8)).family(),
                  QStringLiteral("Tahoma"));
    }
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const bool plain = argc > 1 && qstrcmp(argv[1], "--plain") == 0;
    if (plain) {
        QApplication app(argc, argv);
        ZvInstallFonts();
        for (const QString& line : Answers()) {
            std::printf("%s\n", line.toUtf8().constData());
        }
        return 0;
    }
    // As the program starts.
    ZvStartReadingFontConfiguration();
    QApplication app(argc, argv);
    const ZvFontThread fonts(kProbes);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
