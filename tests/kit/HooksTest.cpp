#include "DialogTemplate.h"
#include "ZvHooks.h"
#include "ZvStrings.h"
#include "ZvThreads.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

TEST(MessageBoxHook, EveryMessageGoesThroughTheReplacement) {
    struct Call {
        QWidget* owner;
        QString text, caption;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    std::vector<Call> calls;
    MessageBoxHook previous = SetZvMessageBoxHook([&](QWidget* o, const QString& t, const QString& c,
                                                      QMessageBox::Icon i, QMessageBox::StandardButtons b) {
        calls.push_back({o, t, c, i, b});
        return int(QMessageBox::No);
    });
    QWidget owner;
    EXPECT_EQ(ZvMessageBox(&owner, QStringLiteral("text"), QStringLiteral("caption"),
                           QMessageBox::Information, QMessageBox::Yes | QMessageBox::No),
              int(QMessageBox::No));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].owner, &owner);
    EXPECT_EQ(calls[0].caption, QStringLiteral("caption"));
    EXPECT_EQ(calls[0].buttons, QMessageBox::Yes | QMessageBox::No);
    const MessageBoxHook mine = SetZvMessageBoxHook(std::move(previous));
    EXPECT_TRUE(bool(mine)) << "the setter hands back the hook it replaced";
}

TEST(MessageBoxHook, TheRealBoxSpeaksInTheDialogsFaceWithPlainButtons) {
    // The range warning: its long line stays one line, with no word left alone below it.
    const QStringList lines{
        QStringLiteral("Внимание!"),
        QStringLiteral("Данная версия программы поддерживает только 53-й и 54-й Круги Жизни:"),
        QStringLiteral("22.09.1868 (с 18:00) - 22.09.2156 (до 18:00) от Р.Х.")};
    QMessageBox box(QMessageBox::Information, QStringLiteral("Зоревик"), lines.join(QLatin1Char('\n')),
                    QMessageBox::Ok);
    ZvPrepareMessageBox(box);
    box.show(); // not exec: nothing here waits on the box
    QApplication::processEvents();
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.font(), ZvDialogFont(QStringLiteral("MS Shell Dlg"), 8));
    for (QAbstractButton* button : box.buttons())
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QFontMetrics fm(label->font());
    EXPECT_LT(label->height(), (lines.size() + 1) * fm.lineSpacing()) << "a line of the warning wrapped";
    box.hide();
}

TEST(PrintDialogHook, ATestPrintsToPdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    PrintDialogHook previous = SetZvPrintDialogHook([&](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    });
    QPrinter printer;
    ASSERT_TRUE(ZvRunPrintDialog(nullptr, printer));
    {
        QPainter p(&printer);
        p.drawText(100, 100, QString::fromUtf8("Зоревик"));
    }
    SetZvPrintDialogHook(std::move(previous));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");

    previous = SetZvPrintDialogHook([](QWidget*, QPrinter&) { return false; });
    EXPECT_FALSE(ZvRunPrintDialog(nullptr, printer)) << "a cancelled dialog prints nothing";
    SetZvPrintDialogHook(std::move(previous));
}

TEST(StringTable, HoldsTheProgramsTextsAndNothingElse) {
    // The texts themselves are checked where the program shows them.
    for (int id : {101, 102, 104, 106, 107, 108, 109, 110, 111, 112, 113, 114}) {
        EXPECT_FALSE(LoadZvString(id).isEmpty()) << id;
    }
    for (int id : {0, 100, 103, 105, 115}) {
        EXPECT_TRUE(LoadZvString(id).isEmpty()) << id;
    }
    EXPECT_EQ(LoadZvString(112).count(QStringLiteral("%u")), 8) << "two versions of four numbers";
    EXPECT_TRUE(LoadZvString(111).startsWith("https://") && LoadZvString(111).endsWith("/update.txt"));
    EXPECT_TRUE(LoadZvString(110).contains('@'));
}

TEST(Resources, CursorAndIcons) {
    EXPECT_EQ(ZvCursor(136).shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(ZvIcon(128).isNull());
    EXPECT_FALSE(ZvIcon(162).isNull());
}

TEST(Resources, PicturesAreThePicturesThemselves) {
    QPixmapCache::clear();
    const QString missing = QStringLiteral(":/icons/no-such-icon.png");
    const QStringList files = ZvIconFiles(174) + QStringList{ZvBitmapFile(158), missing};
    int found = 0;
    for (const QString& file : files) {
        if (!QFile::exists(file)) {
            EXPECT_TRUE(ZvPicture(file).isNull()) << file.toStdString();
            continue;
        }
        ++found;
        const QImage expected =
            QImageReader(file, "png").read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage shown = ZvPicture(file).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected) << file.toStdString();
    }
    EXPECT_EQ(found, 4); // the icon's three drawings and the heart
    EXPECT_FALSE(ZvBitmap(150).isNull());
}

#ifdef __linux__
// A start-up helper runs beside the window's thread: off the CPU the window's
// thread is on, where that leaves the helper two or more, and on all the
// caller's CPUs otherwise.
TEST(StartupHelpers, RunOffTheCallersCpu) {
    const auto cpusOf = [](pthread_t thread) {
        cpu_set_t set;
        CPU_ZERO(&set);
        pthread_getaffinity_np(thread, sizeof set, &set);
        return set;
    };
    const cpu_set_t all = cpusOf(pthread_self());
    std::vector<int> cpus;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (CPU_ISSET(c, &all)) {
            cpus.push_back(c);
        }
    }
    // One, two, three and all of the machine's CPUs, where it has them.
    for (const size_t count : {size_t(1), size_t(2), size_t(3), cpus.size()}) {
        if (count > cpus.size()) {
            continue;
        }
        cpu_set_t mine;
        CPU_ZERO(&mine);
        for (size_t k = 0; k < count; ++k) {
            CPU_SET(cpus[k], &mine);
        }
        SCOPED_TRACE(testing::Message() << count << " CPUs");
        const int off = cpus[count - 1];
        std::thread([&] {
            pthread_setaffinity_np(pthread_self(), sizeof mine, &mine);
            ZvStayOffCpu(off);
            const cpu_set_t left = cpusOf(pthread_self());
            if (count >= 3) {
                cpu_set_t expected = mine;
                CPU_CLR(off, &expected);
                EXPECT_TRUE(CPU_EQUAL(&left, &expected));
            } else {
                EXPECT_TRUE(CPU_EQUAL(&left, &mine));
            }
        }).join();

        // Run from a caller with those CPUs: the helper has one fewer, the
        // caller all of its own.
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof mine, &mine), 0);
        const cpu_set_t helper = ZvRunBeside([&] { return cpusOf(pthread_self()); }).get();
        const cpu_set_t after = cpusOf(pthread_self());
        pthread_setaffinity_np(pthread_self(), sizeof all, &all);
        EXPECT_TRUE(CPU_EQUAL(&after, &mine));
        cpu_set_t within;
        CPU_AND(&within, &helper, &mine);
        EXPECT_TRUE(CPU_EQUAL(&within, &helper)) << "the helper stays within the caller's CPUs";
        EXPECT_EQ(CPU_COUNT(&helper), count >= 3 ? int(count) - 1 : int(count));
    }
}
#endif
