// Files written whole or not at all: on a disk that runs out of room the old
// file stays as it was, no piece of the new one is left behind, and the
// failure is told by its cause.
#include "SafeFile.h"

#include "../support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(qsizetype size, char fill) {
    QByteArray b(size, fill);
    // Line ends and a Cyrillic letter now and then, as in a calendar.
    for (qsizetype i = 70; i + 2 < size; i += 71)
        b.replace(i, 2, "\r\n");
    return b;
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray Get(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SafeFile, AWriteThatRunsOutOfRoomKeepsTheOldFileWholeAndSaysWhy) {
    struct Case {
        const char* what;
        qsizetype oldSize; // 0: no old file
        qsizetype newSize;
        qint64 room;
        int pieces; // written in this many writes
        bool fits;
    } const cases[] = {
        {"a calendar larger than the room left", 10000, 100210, 16 * 1024, 1, false},
        {"the same, in many small writes", 10000, 100210, 16 * 1024, 1000, false},
        {"an entry of a few lines on a full disk", 300, 320, 0, 1, false},
        {"a new file on a full disk", 0, 320, 0, 1, false},
        {"a file that fits", 10000, 30000, 64 * 1024, 10, true},
    };
    for (const Case& c : cases) {
        SmallDisk disk;
        if (!disk.Mounted())
            GTEST_SKIP() << disk.Reason().toStdString();
        const QString path = disk.FilePath(QStringLiteral("Зоревик.ics"));
        const QByteArray before = Bytes(c.oldSize, 'a');
        if (c.oldSize > 0)
            Put(path, before);
        ASSERT_TRUE(disk.Fill(c.room)) << c.what;
        const QByteArray after = Bytes(c.newSize, 'b');

        CSafeFile file(path);
        bool ok = file.Open();
        const qsizetype piece = (after.size() + c.pieces - 1) / c.pieces;
        for (qsizetype at = 0; ok && at < after.size(); at += piece)
            ok = file.Write(
                std::string_view(after.constData() + at, std::size_t(std::min(piece, after.size() - at))));
        ok = ok && file.Commit();

        EXPECT_EQ(ok, c.fits) << c.what;
        EXPECT_EQ(Get(path), c.fits ? after : before) << c.what;
        EXPECT_EQ(QFile::exists(path), c.fits || c.oldSize > 0) << c.what;
        EXPECT_EQ(file.ErrorText(), c.fits ? QString() : QStringLiteral("На диске нет места")) << c.what;
        // Nothing but the file and the filler is left on the disk.
        const QStringList left = QDir(disk.FilePath(QString())).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), QFile::exists(path) ? 2 : 1) << c.what << " " << left.join(' ').toStdString();
    }
}

TEST(SafeFile, WriteFileSafelyTellsWhyAFileCannotBeWritten) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    struct Case {
        QString path;
        QString error;
    } const cases[] = {
        {dir.filePath(QStringLiteral("no-such-folder/file")), QStringLiteral("Папки нет")},
        {dir.filePath(QStringLiteral("folder")), QStringLiteral("На месте файла находится папка")},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(WriteFileSafely(c.path, "text", &error)) << c.path.toStdString();
        EXPECT_EQ(error, c.error) << c.path.toStdString();
    }
    QString error;
    const QString path = dir.filePath(QStringLiteral("file"));
    EXPECT_TRUE(WriteFileSafely(path, "text", &error)) << error.toStdString();
    EXPECT_EQ(Get(path), QByteArray("text"));
}

} // namespace
