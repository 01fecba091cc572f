// The update check: the file's parsing and comparison, and every outcome
// against a small HTTP server of our own on 127.0.0.1.
#include "CUpdateCheck.h"
#include "TestSupport.h"
#include "ZvStrings.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

// --- parsing ------------------------------------------------------------

TEST(UpdateFileParsing, NumbersConvertLikeTheLibrary) {
    struct Case {
        const char* text;
        qint32 value;
    } cases[] = {
        {"34", 34},
        {"  \t\r\n7", 7},
        {"+12", 12},
        {"-1", -1},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"0034", 34},
        {"4294967297", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingInteger(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(UpdateFileParsing, TakesFourNumbersThenTheAddress) {
    struct Case {
        const char* name;
        QByteArray body;
        quint32 high, low;
        const char* address;
    } cases[] = {
        {"plain", "2|1|0|34|https://x.example/p\r\n", 0x00020001, 0x00000022, "https://x.example/p\r\n"},
        {"no fourth bar", "2|1|0|34", 0x00020001, 0x00000000, "34"},
        {"low 16 bits", "2|1|70000|0|", 0x00020001, 4464u << 16, ""},
        {"negative wraps", "-1|0|0|0|a", 0xFFFF0000, 0, "a"},
        {"junk numbers", "x|y|1z|2|tail|more", 0, 0x00010002, "tail|more"},
        {"empty", "", 0, 0, ""},
        {"no bars", "2.1.0.34", 0, 0, "2.1.0.34"},
        {"stops at the end", "5|6|", 0x00050006, 0, ""},
        {"zero byte ends the text", QByteArray("3|0|0|0|http://a/\0hidden", 24), 0x00030000, 0, "http://a/"},
        {"Windows-1251 address", "1|0|0|0|\xcf\xf0\xe8\xe2\xe5\xf2", 0x00010000, 0, "Привет"},
    };
    for (const Case& c : cases) {
        const UpdateFileInfo info = ParseUpdateFile(c.body);
        EXPECT_EQ(info.high, c.high) << c.name;
        EXPECT_EQ(info.low, c.low) << c.name;
        EXPECT_EQ(info.pageAddress, QString::fromUtf8(c.address)) << c.name;
    }
}

TEST(UpdateFileParsing, ComparesHighWordFirstAsUnsigned) {
    const quint32 ourHigh = 0x00020001, ourLow = 0x00000021;               // 2.1.0.33
    EXPECT_TRUE(IsNewerVersion(0x00020001, 0x00000022, ourHigh, ourLow));  // 2.1.0.34
    EXPECT_FALSE(IsNewerVersion(0x00020001, 0x00000021, ourHigh, ourLow)); // same
    EXPECT_FALSE(IsNewerVersion(0x00020001, 0x00000000, ourHigh, ourLow)); // 2.1.0.0
    EXPECT_TRUE(IsNewerVersion(0x00030000, 0x00000000, ourHigh, ourLow));  // 3.0.0.0
    EXPECT_FALSE(IsNewerVersion(0x00020000, 0xFFFFFFFF, ourHigh, ourLow)); // 2.0.65535.65535
    EXPECT_TRUE(IsNewerVersion(0xFFFF0000, 0, ourHigh, ourLow));           // 65535.0.0.0, not negative
}

TEST(UpdateFileParsing, ModuleVersion) {
    quint32 high = 1, low = 1;
    EXPECT_TRUE(GetModuleVersion(high, low));
    EXPECT_EQ(FormatModuleVersion(high, low), QStringLiteral("2.1.0.33"));
    EXPECT_TRUE(ParseModuleVersion(QStringLiteral("3.0.1.7"), high, low));
    EXPECT_EQ(high, 0x00030000u);
    EXPECT_EQ(low, 0x00010007u);
    for (const char* bad : {"", "3.0.1", "3.0.1.7.1", "3.0.x.7", "3.0.65536.7", "-3.0.1.7"}) {
        EXPECT_FALSE(ParseModuleVersion(QString::fromUtf8(bad), high, low)) << bad;
    }
}

TEST(UpdateFileParsing, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        const char* url; // empty: not opened
    } cases[] = {
        {"https://zorevik.example/new\r\n", "https://zorevik.example/new"},
        {"HTTP://Zorevik.example/a?b=1\n", "http://zorevik.example/a?b=1"},
        {"file:///etc/passwd", ""},
        {"C:\\Windows\\notepad.exe", ""},
        {"/usr/bin/xterm -e rm", ""},
        {"javascript:alert(1)", ""},
        {"ftp://zorevik.example/", ""},
        {"http://", ""},
        {"", ""},
        {"\"https://a.example/\" & calc.exe", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebPageUrl(QString::fromUtf8(c.address)).toString(), QString::fromUtf8(c.url)) << c.address;
    }
}

// --- the server ---------------------------------------------------------

// Answers every request with a canned response, or never answers at all.
class TestHttpServer {
public:
    explicit TestHttpServer(const QHostAddress& address = QHostAddress::LocalHost) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { OnRequest(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(address, 0);
    }

    bool IsListening() const { return m_server.isListening(); }
    QString Url(const char* path = "/update.txt") const {
        return QStringLiteral("http://%1:%2%3")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort())
            .arg(QLatin1String(path));
    }

    void Answer(const QByteArray& body, const QByteArray& status = "200 OK") {
        m_response = "HTTP/1.1 " + status +
                     "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body;
        m_silent = false;
    }
    void NeverAnswer() { m_silent = true; }
    // A whole response of our own making for one path.
    void AnswerRaw(const QByteArray& path, const QByteArray& response) { m_routes[path] = response; }

    QByteArray lastRequest;
    int requests = 0;

private:
    void OnRequest(QTcpSocket* socket) {
        QByteArray& seen = m_pending[socket];
        seen += socket->readAll();
        if (!seen.contains("\r\n\r\n")) {
            return;
        }
        lastRequest = seen;
        ++requests;
        m_pending.remove(socket);
        if (m_silent) {
            return;
        }
        const QByteArray path = lastRequest.split(' ').value(1);
        socket->write(m_routes.value(path, m_response));
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_response;
    bool m_silent = false;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QHash<QByteArray, QByteArray> m_routes;
};

// An address where nothing listens.
QString RefusedUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/update.txt").arg(port);
}

// Message 112 as it should read for the two versions.
QString Newer(const char* ours, const char* theirs) {
    QString text = LoadZvString(112);
    const QLatin1String marks("%u.%u.%u.%u");
    text.replace(text.indexOf(marks), marks.size(), QString::fromUtf8(ours));
    text.replace(text.indexOf(marks), marks.size(), QString::fromUtf8(theirs));
    return text;
}

// --- outcomes -----------------------------------------------------------

enum class Serve { Body, Silent, Refused, NotFound };

struct OutcomeCase {
    const char* name;
    Serve serve;
    QByteArray body;
    bool quiet;
    int answer;             // to message 112
    std::vector<int> shown; // string ids of the messages, in order
    const char* newVersion; // in message 112
    const char* opened;     // the address opened, or ""
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(UpdateOutcome, InteractiveCheckTellsWhatTheTableSays) {
    const OutcomeCase& c = GetParam();
    TestHttpServer server;
    ASSERT_TRUE(server.IsListening());
    QString url = server.Url();
    switch (c.serve) {
    case Serve::Body:
        server.Answer(c.body);
        break;
    case Serve::Silent:
        server.NeverAnswer();
        break;
    case Serve::Refused:
        url = RefusedUrl();
        break;
    case Serve::NotFound:
        server.Answer("<html>Not Found</html>", "404 Not Found");
        break;
    }
    HookRecorder hooks(c.answer);
    QWidget owner;
    CUpdateCheck check(QStringLiteral("2.1.0.33"), c.serve == Serve::Silent ? 300 : 5000);
    check.CheckForUpdate(url, &owner, c.quiet);

    ASSERT_EQ(hooks.messages.size(), c.shown.size());
    for (size_t i = 0; i < c.shown.size(); ++i) {
        const ShownMessage& m = hooks.messages[i];
        EXPECT_EQ(m.owner, &owner);
        EXPECT_EQ(m.caption, LoadZvString(102));
        EXPECT_EQ(m.icon, QMessageBox::Information);
        if (c.shown[i] == 112) {
            EXPECT_EQ(m.text, Newer("2.1.0.33", c.newVersion));
            EXPECT_EQ(m.buttons, QMessageBox::Yes | QMessageBox::No);
        } else {
            EXPECT_EQ(m.text, LoadZvString(c.shown[i]));
            EXPECT_EQ(m.buttons, QMessageBox::Ok);
        }
    }
    const QString opened = QString::fromUtf8(c.opened);
    if (opened.isEmpty()) {
        EXPECT_TRUE(hooks.opened.empty()) << hooks.opened.front().toString().toStdString();
    } else {
        ASSERT_EQ(hooks.opened.size(), 1u);
        EXPECT_EQ(hooks.opened.front().toString(), opened);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

const QByteArray kNewer = "2|1|0|34|http://zorevik.example/new\r\n";
const QByteArray kSame = "2|1|0|33|http://zorevik.example/same\r\n";
const QByteArray kOlder = "2|0|99|99|http://zorevik.example/old\r\n";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, UpdateOutcome,
    ::testing::Values(
        OutcomeCase{"NewerOpensTheFilesPageOnYes",
                    Serve::Body,
                    kNewer,
                    false,
                    QMessageBox::Yes,
                    {112},
                    "2.1.0.34",
                    "http://zorevik.example/new"},
        OutcomeCase{
            "NewerOnNoOpensNothing", Serve::Body, kNewer, false, QMessageBox::No, {112}, "2.1.0.34", ""},
        OutcomeCase{"NewerQuietAsks",
                    Serve::Body,
                    kNewer,
                    true,
                    QMessageBox::Yes,
                    {112},
                    "2.1.0.34",
                    "http://zorevik.example/new"},
        OutcomeCase{"Same", Serve::Body, kSame, false, QMessageBox::Yes, {113}, "", ""},
        OutcomeCase{"SameQuietIsSilent", Serve::Body, kSame, true, QMessageBox::Yes, {}, "", ""},
        OutcomeCase{"Older", Serve::Body, kOlder, false, QMessageBox::Yes, {113}, "", ""},
        OutcomeCase{"OlderQuietIsSilent", Serve::Body, kOlder, true, QMessageBox::Yes, {}, "", ""},
        OutcomeCase{
            "HighWordDecides", Serve::Body, "3|0|0|0|", false, QMessageBox::Yes, {112}, "3.0.0.0", ""},
        OutcomeCase{
            "MissingFourthBarIsNotNewer", Serve::Body, "2|1|0|34", false, QMessageBox::Yes, {113}, "", ""},
        OutcomeCase{"KeepsLow16Bits",
                    Serve::Body,
                    "2|1|70000|0|https://zorevik.example/\n",
                    false,
                    QMessageBox::Yes,
                    {112},
                    "2.1.4464.0",
                    "https://zorevik.example/"},
        OutcomeCase{"EmptyFile", Serve::Body, "", false, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"EmptyFileQuiet", Serve::Body, "", true, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"Refused", Serve::Refused, "", false, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"RefusedQuiet", Serve::Refused, "", true, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"NeverAnswers", Serve::Silent, "", false, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"NeverAnswersQuiet", Serve::Silent, "", true, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"ErrorPageIsNoAnswer", Serve::NotFound, "", false, QMessageBox::Yes, {114}, "", ""},
        OutcomeCase{"LocalFileNeverOpened",
                    Serve::Body,
                    "3|0|0|0|file:///etc/passwd\r\n",
                    false,
                    QMessageBox::Yes,
                    {112},
                    "3.0.0.0",
                    ""},
        OutcomeCase{"ProgramPathNeverOpened",
                    Serve::Body,
                    "3|0|0|0|C:\\Windows\\System32\\calc.exe",
                    false,
                    QMessageBox::Yes,
                    {112},
                    "3.0.0.0",
                    ""}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

// --- redirects and encoded bodies -----------------------------------------

QByteArray RedirectTo(const QString& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QByteArray WithEncoding(const QByteArray& encoding, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Encoding: " + encoding +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

quint32 Crc32(const QByteArray& data) {
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char b : data) {
        crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void AppendLittleEndian(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((v >> (8 * i)) & 0xFF));
    }
}

// One gzip member around the raw deflate data inside qCompress's zlib stream
// (after its 4-byte length and 2-byte header, before its 4-byte checksum).
QByteArray Gzip(const QByteArray& data) {
    const QByteArray zlib = qCompress(data, 9);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    out += zlib.mid(6, zlib.size() - 10);
    AppendLittleEndian(out, Crc32(data));
    AppendLittleEndian(out, quint32(data.size()));
    return out;
}

enum class Route { Relative, SameOrigin, OtherHost, OtherPort, OtherScheme, GzipBomb, BrokenGzip, Gzip };

struct RouteCase {
    const char* name;
    Route route;
    bool quiet;
    std::vector<int> shown;
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(UpdateRoute, FollowsOnlyItsOwnOriginAndReadsOnlyWhatDecodes) {
    const RouteCase& c = GetParam();
    TestHttpServer server;
    // Another host on the loopback net, serving a newer version of its own.
    TestHttpServer other(QHostAddress(QStringLiteral("127.0.0.2")));
    TestHttpServer otherPort;
    ASSERT_TRUE(server.IsListening() && other.IsListening() && otherPort.IsListening());
    other.Answer("9|0|0|0|http://elsewhere.example/\r\n");
    otherPort.Answer("9|0|0|0|http://elsewhere.example/\r\n");
    server.AnswerRaw("/moved.txt", "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kNewer.size()) +
                                       "\r\nConnection: close\r\n\r\n" + kNewer);
    QString https = server.Url();
    https.replace(QStringLiteral("http:"), QStringLiteral("https:"));
    QByteArray bomb;
    switch (c.route) {
    case Route::Relative:
        server.AnswerRaw("/update.txt", RedirectTo(QStringLiteral("/moved.txt")));
        break;
    case Route::SameOrigin:
        server.AnswerRaw("/update.txt", RedirectTo(server.Url("/moved.txt")));
        break;
    case Route::OtherHost:
        server.AnswerRaw("/update.txt", RedirectTo(other.Url()));
        break;
    case Route::OtherPort:
        server.AnswerRaw("/update.txt", RedirectTo(otherPort.Url()));
        break;
    case Route::OtherScheme:
        server.AnswerRaw("/update.txt", RedirectTo(https));
        break;
    case Route::GzipBomb:
        // 64 MB of zero bytes in 64 kB: Qt refuses to inflate it.
        bomb = Gzip(QByteArray(64 * 1024 * 1024, '\0'));
        server.AnswerRaw("/update.txt", WithEncoding("gzip", bomb));
        break;
    case Route::BrokenGzip:
        server.AnswerRaw("/update.txt", WithEncoding("gzip", "\x1f\x8b\x08\x00 not compressed at all"));
        break;
    case Route::Gzip:
        server.AnswerRaw("/update.txt", WithEncoding("gzip", Gzip(kNewer)));
        break;
    }
    HookRecorder hooks(QMessageBox::No);
    QWidget owner;
    CUpdateCheck check(QStringLiteral("2.1.0.33"), 5000);
    check.CheckForUpdate(server.Url(), &owner, c.quiet);

    std::vector<int> shown;
    for (const ShownMessage& m : hooks.messages) {
        shown.push_back(m.text == LoadZvString(114)               ? 114
                        : m.text == Newer("2.1.0.33", "2.1.0.34") ? 112
                        : m.text == LoadZvString(113)             ? 113
                                                                  : 0);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(other.requests, 0) << "another host is never asked";
    EXPECT_EQ(otherPort.requests, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, UpdateRoute,
    ::testing::Values(RouteCase{"RelativeRedirectIsFollowed", Route::Relative, false, {112}},
                      RouteCase{"SameOriginRedirectIsFollowed", Route::SameOrigin, false, {112}},
                      RouteCase{"OtherHostIsAFailedConnection", Route::OtherHost, false, {114}},
                      RouteCase{"OtherHostQuietIsAFailedConnection", Route::OtherHost, true, {114}},
                      RouteCase{"OtherPortIsAFailedConnection", Route::OtherPort, false, {114}},
                      RouteCase{"OtherSchemeIsAFailedConnection", Route::OtherScheme, false, {114}},
                      RouteCase{"GzipBombIsAFailedConnection", Route::GzipBomb, false, {114}},
                      RouteCase{"GzipBombQuietIsSilent", Route::GzipBomb, true, {}},
                      RouteCase{"BrokenGzipIsAFailedConnection", Route::BrokenGzip, false, {114}},
                      // Qt hands over no byte and no error here: an empty
                      // file, which both modes tell.
                      RouteCase{"BrokenGzipQuietIsAnEmptyFile", Route::BrokenGzip, true, {114}},
                      RouteCase{"GzipThatDecodesIsRead", Route::Gzip, false, {112}}),
    [](const ::testing::TestParamInfo<RouteCase>& info) { return std::string(info.param.name); });

TEST(UpdateCheck, ReadsOnlyTheFirst10240Bytes) {
    TestHttpServer server;
    const QByteArray head = "3|0|0|0|http://zorevik.example/";
    server.Answer(head + QByteArray(1024 * 1024, 'a'));
    HookRecorder hooks(QMessageBox::Yes);
    CUpdateCheck check(QStringLiteral("2.1.0.33"), 5000);
    check.CheckForUpdate(server.Url(), nullptr, false);
    ASSERT_EQ(hooks.opened.size(), 1u);
    EXPECT_EQ(hooks.opened.front().path().size(), CUpdateCheck::kMaxBytes - head.size() + 1);
}

TEST(UpdateCheck, AsksWithOurAgentAndNoCache) {
    TestHttpServer server;
    server.Answer(kSame);
    HookRecorder hooks;
    CUpdateCheck check(QStringLiteral("2.1.0.33"), 5000);
    check.CheckForUpdate(server.Url(), nullptr, false);
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(server.lastRequest.startsWith("GET /update.txt HTTP/1.1\r\n"));
    EXPECT_TRUE(server.lastRequest.contains("User-Agent: Update search\r\n"))
        << server.lastRequest.constData();
    EXPECT_TRUE(server.lastRequest.contains("Pragma: no-cache\r\n"));
}

TEST(UpdateCheck, AnUnreadableProgramVersionSaysNothingAndAsksNothing) {
    TestHttpServer server;
    server.Answer(kNewer);
    HookRecorder hooks;
    CUpdateCheck check(QStringLiteral("<Version>"), 5000);
    check.CheckForUpdate(server.Url(), nullptr, false);
    EXPECT_TRUE(hooks.messages.empty());
    EXPECT_EQ(server.requests, 0);
}

TEST(UpdateCheck, NonWebUpdateAddressIsAFailedConnection) {
    HookRecorder hooks;
    CUpdateCheck check(QStringLiteral("2.1.0.33"), 5000);
    check.CheckForUpdate(QStringLiteral("file:///etc/hostname"), nullptr, false);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages.front().text, LoadZvString(114));
}

// Records the virtual calls instead of showing anything.
class RecordingCheck : public CUpdateCheck {
public:
    using CUpdateCheck::CUpdateCheck;
    void OnNewVersionAvailable(quint32 ourHigh, quint32 ourLow, quint32 newHigh, quint32 newLow,
                               const QString& pageAddress, QWidget*) override {
        calls.push_back(QStringLiteral("new %1 %2 %3")
                            .arg(FormatModuleVersion(ourHigh, ourLow), FormatModuleVersion(newHigh, newLow),
                                 pageAddress));
    }
    void OnNoNewVersion(QWidget*) override { calls.push_back(QStringLiteral("none")); }
    void OnConnectionFailed(QWidget*) override { calls.push_back(QStringLiteral("failed")); }
    QStringList calls;
};

TEST(UpdateCheck, OutcomesGoThroughTheVirtualOperations) {
    TestHttpServer server;
    server.Answer("2|1|0|34|page\r\n");
    HookRecorder hooks;
    RecordingCheck check(QStringLiteral("2.1.0.33"), 5000);
    check.CheckForUpdateById(0, nullptr, false); // no such string: an empty address
    check.CheckForUpdate(server.Url(), nullptr, false);
    EXPECT_EQ(check.calls,
              QStringList({QStringLiteral("failed"), QStringLiteral("new 2.1.0.33 2.1.0.34 page\r\n")}));
    EXPECT_TRUE(hooks.messages.empty());
}

TEST(UpdateCheck, InteractiveWaitRepaintsButTakesNoInput) {
    TestHttpServer server;
    server.NeverAnswer();
    HookRecorder hooks;
    QWidget owner;
    owner.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("x"), &owner);
    button->resize(100, 30);
    owner.show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    bool timerRan = false;
    bool waitCursor = false;
    bool closedDuringWait = true;
    QTimer::singleShot(50, [&] {
        timerRan = true;
        waitCursor =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        button->click(); // programmatic: proves the button works
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        owner.windowHandle()->close(); // as the close box does
        closedDuringWait = !owner.isVisible();
    });
    CUpdateCheck check(QStringLiteral("2.1.0.33"), 300);
    check.CheckForUpdate(server.Url(), &owner, false);
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(clicks, 1); // only the programmatic one
    EXPECT_FALSE(closedDuringWait);
    ASSERT_EQ(hooks.messages.size(), 1u);
    EXPECT_EQ(hooks.messages.front().text, LoadZvString(114));
    // Input reaches the window again afterwards.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

// --- the start-up check -------------------------------------------------

TEST(QuietUpdateCheck, ReturnsAtOnceAndTellsTheNewerVersionLater) {
    TestHttpServer server;
    server.Answer(kNewer);
    HookRecorder hooks(QMessageBox::Yes);
    QWidget page;
    StartQuietUpdateCheck(&page, server.Url(), QStringLiteral("2.1.0.33"), 5000);
    EXPECT_TRUE(hooks.messages.empty()); // nothing waited for
    ASSERT_TRUE(WaitUntil([&] { return !hooks.messages.empty(); }));
    EXPECT_EQ(hooks.messages.front().owner, &page);
    EXPECT_EQ(hooks.messages.front().text, Newer("2.1.0.33", "2.1.0.34"));
    ASSERT_EQ(hooks.opened.size(), 1u);
    EXPECT_EQ(hooks.opened.front().toString(), QStringLiteral("http://zorevik.example/new"));
    // The check cleans up after itself.
    EXPECT_TRUE(WaitUntil([&] { return page.children().isEmpty(); }));
}

TEST(QuietUpdateCheck, SilentWhenUpToDateAndTellsAFailedConnection) {
    TestHttpServer server;
    server.Answer(kSame);
    HookRecorder hooks;
    QWidget page;
    StartQuietUpdateCheck(&page, server.Url(), QStringLiteral("2.1.0.33"), 5000);
    ASSERT_TRUE(WaitUntil([&] { return page.children().isEmpty(); }));
    EXPECT_EQ(server.requests, 1);
    EXPECT_TRUE(hooks.messages.empty());

    StartQuietUpdateCheck(&page, RefusedUrl(), QStringLiteral("2.1.0.33"), 5000);
    ASSERT_TRUE(WaitUntil([&] { return !hooks.messages.empty(); }));
    EXPECT_EQ(hooks.messages.front().text, LoadZvString(114));
    EXPECT_EQ(hooks.messages.front().owner, &page);
}

TEST(QuietUpdateCheck, ClosingThePageCancelsIt) {
    TestHttpServer server;
    server.NeverAnswer();
    HookRecorder hooks;
    auto page = std::make_unique<QWidget>();
    StartQuietUpdateCheck(page.get(), server.Url(), QStringLiteral("2.1.0.33"), 200);
    ASSERT_TRUE(WaitUntil([&] { return server.requests == 1; }));
    page.reset();
    WaitUntil([] { return false; }, 400); // past the time limit
    EXPECT_TRUE(hooks.messages.empty());
}

} // namespace
