// Where zorevik-cal's answers go: a failing standard output ends every mode
// with status 2 and one line saying so, and dates from standard input are
// answered one by one, so that a program can talk to it line by line.
#include "CliRun.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QStringList Args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

// Runs zorevik-cal as bash's `script` says ("\"$0\" \"$@\" >/dev/full", $0 being
// zorevik-cal); the status is zorevik-cal's, through a pipe too.
CalRun CalThrough(const QString& script, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral("/bin/bash"),
            QStringList{QStringLiteral("-c"), QStringLiteral("set -o pipefail; ") + script,
                        QStringLiteral(ZOREVIK_CAL)} +
                args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000)) << args.join(' ').toStdString();
    CalRun r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ZorevikCalOutput, AnOutputThatCannotBeWrittenEndsEveryModeWithStatusTwo) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the full device and the shell that points standard output at it are Linux's";
#endif
    const QString full = QStringLiteral("\"$0\" \"$@\" >/dev/full");
    const QString closed = QStringLiteral("\"$0\" \"$@\" >&-");
    // The reader goes after its first bytes; the writer must stop, not run on.
    const QString pipe = QStringLiteral("\"$0\" \"$@\" | head -c 10 >/dev/null");
    struct Case {
        QString how;
        QStringList args;
        QByteArray input;
        const char* cause;
    } const cases[] = {
        {full, Args({"--json", "2026-12-20"}), {}, "на диске нет места"},
        {full, Args({"2026-12-20"}), {}, "на диске нет места"},
        {full, Args({"--json", "-"}), "2026-12-20\n1.3.1900\n", "на диске нет места"},
        {full, Args({"-"}), "2026-12-20\n", "на диске нет места"},
        {full, Args({"--holidays"}), {}, "на диске нет места"},
        {full, Args({"--holidays", "--find", "коляд"}), {}, "на диске нет места"},
        {full, Args({"--month", "1", "7535"}), {}, "на диске нет места"},
        {full, Args({"--help"}), {}, "на диске нет места"},
        {full, Args({"--version"}), {}, "на диске нет места"},
        {full, Args({}), {}, "на диске нет места"},
        {full, Args({"--json", "--from", "2026-01-01", "--to", "2026-01-31"}), {}, "на диске нет места"},
        {full, Args({"--ics", "--from", "2026-01-01", "--to", "2026-01-31"}), {}, "на диске нет места"},
        {closed, Args({"--json", "2026-12-20"}), {}, "поток закрыт"},
        {closed, Args({"--help"}), {}, "поток закрыт"},
        {closed, Args({"--holidays"}), {}, "поток закрыт"},
        {pipe, Args({"--json", "--from", "1868-09-23", "--to", "2156-09-22"}), {}, "получатель закрыл канал"},
        {pipe,
         Args({"--ics-days", "--from", "1868-09-23", "--to", "2156-09-22"}),
         {},
         "получатель закрыл канал"},
    };
    for (const Case& c : cases) {
        const std::string what = (c.how + QLatin1Char(' ') + c.args.join(' ')).toStdString();
        const CalRun r = CalThrough(c.how, c.args, c.input);
        EXPECT_EQ(r.status, 2) << what << "\n" << r.err.toStdString();
        EXPECT_EQ(
            r.err,
            QStringLiteral("zorevik-cal: не удалось записать вывод: %1\n").arg(QString::fromUtf8(c.cause)))
            << what;
    }
}

// zorevik-cal reading standard input, driven as a co-process: a line in, its
// answer read back before the next line is written.
class CoProcess {
public:
    explicit CoProcess(const QStringList& args) {
        m_process.start(QStringLiteral(ZOREVIK_CAL), args);
        EXPECT_TRUE(m_process.waitForStarted());
    }
    ~CoProcess() {
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }
    // Writes the line and reads what comes back until `marker` has come and
    // its line is whole; the answer, or what came before the wait gave up.
    QString Ask(const QByteArray& line, const QString& marker) {
        m_process.write(line + '\n');
        QByteArray answer;
        while (!(QString::fromUtf8(answer).contains(marker) && answer.endsWith('\n')) &&
               m_process.state() == QProcess::Running) {
            // Only a guard: an answer that does not come at all fails here.
            if (!m_process.waitForReadyRead(10000))
                break;
            answer += m_process.readAllStandardOutput();
        }
        // The rest of a long answer may come in later pieces; it belongs to
        // this line, not to the next one's answer.
        while (m_process.waitForReadyRead(300))
            answer += m_process.readAllStandardOutput();
        return QString::fromUtf8(answer);
    }

private:
    QProcess m_process;
};

TEST(ZorevikCalOutput, DatesFromStandardInputAreAnsweredOneByOne) {
    struct Case {
        QStringList args;
        QByteArray line;
        QString marker; // in the answer
        int rounds;     // of asking, each answer read whole before the next
    } const cases[] = {
        {Args({"--json", "-"}), "2026-12-20", QStringLiteral("\"gregorian\":\"2026-12-20\""), 3},
        {Args({"--json", "-"}), "1.3.1900", QStringLiteral("\"gregorian\":\"1900-03-01\""), 3},
        {Args({"--json", "--slavic", "-"}), "11 Бейлетъ 7535",
         QStringLiteral("\"gregorian\":\"2026-12-20\",\"holiday\":\"Карачун\""), 3},
        // A report has no end mark of its own: its first line, once.
        {Args({"-"}), "2026-12-20", QStringLiteral("11 Бейлетъ, Лето 7535"), 1},
    };
    for (const Case& c : cases) {
        CoProcess cal(c.args);
        // Asked again and again, every answer comes while the input stays open.
        for (int round = 0; round < c.rounds; ++round) {
            const QString answer = cal.Ask(c.line, c.marker);
            EXPECT_TRUE(answer.contains(c.marker) && answer.endsWith(QLatin1Char('\n')))
                << c.args.join(' ').toStdString() << " " << c.line.toStdString() << " round " << round
                << ": «" << answer.toStdString() << "»";
            // One JSON line an answer.
            if (c.args.contains(QStringLiteral("--json"))) {
                EXPECT_EQ(answer.count(QLatin1Char('\n')), 1) << c.line.toStdString();
            }
        }
    }
}

} // namespace
