// Running zorevik-cal from the tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct CalRun {
    int status = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

// The user's data folder of the runs: empty, so that no own holidays of the
// person running the tests show, unless a test gives a folder of its own.
inline QString EmptyDataHome() {
    static QTemporaryDir dir;
    return dir.path();
}

inline CalRun Cal(const QStringList& args, const QByteArray& input = {}, const QString& dataHome = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.isEmpty() ? EmptyDataHome() : dataHome);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZOREVIK_CAL), args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
    CalRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline const QString kFixture = QStringLiteral(CLI_FIXTURES "/two.xml");

// The second reader, python3-icalendar, is the build machine's own: the
// cross-built tests under Wine can neither start it as a Linux program would
// nor hand it a file in their Windows temporary folder.
#ifdef Q_OS_WIN
constexpr bool kSecondReader = false;
#else
constexpr bool kSecondReader = true;
#endif

// What python3-icalendar, a reader independent of libical, finds in a calendar
// (read_ics.py's report); an empty object when it could not read it.
inline QJsonObject ReadWithPython(const QByteArray& ics) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("calendar.ics"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ics) != ics.size())
        return {};
    f.close();
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ICS_READER), path});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}
