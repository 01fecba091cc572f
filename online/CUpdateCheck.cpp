#include "CUpdateCheck.h"

#include "ZvHooks.h"
#include "ZvStrings.h"
#include <Cp1251.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <utility>

namespace {
constexpr int kProgramNameString = 102;
constexpr int kNewVersionString = 112;
constexpr int kNoNewVersionString = 113;
constexpr int kConnectionFailedString = 114;
constexpr int kUpdateAddressString = 111;

// Replaces the "%u" markers of a message in turn; the text comes from our own
// string table, but it is never handed to a printf-style formatter.
QString FillUnsigned(QString format, std::initializer_list<quint32> values) {
    qsizetype from = 0;
    for (quint32 v : values) {
        const qsizetype at = format.indexOf(QLatin1String("%u"), from);
        if (at < 0) {
            break;
        }
        const QString number = QString::number(v);
        format.replace(at, 2, number);
        from = at + number.size();
    }
    return format;
}

bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// The proxy the system is set up with, as the check has always used.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

// While the interactive check waits, the windows that were open take no input
// (mouse, keys, shortcuts, closing), though they keep repainting. Windows
// opened meanwhile, a message box say, are not affected.
class InputBlocker : public QObject {
public:
    InputBlocker() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                m_windows.append(w);
            }
        }
        qApp->installEventFilter(this);
    }
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
            return IsBlocked(object);
        default:
            return false;
        }
    }

private:
    bool IsBlocked(QObject* object) const {
        if (object->isWindowType()) {
            // The close box and the keys reach the platform window first.
            for (const QPointer<QWidget>& w : m_windows) {
                if (w && w->windowHandle() == object) {
                    return true;
                }
            }
            return false;
        }
        for (QObject* o = object; o; o = o->parent()) {
            if (o->isWidgetType()) {
                QWidget* window = static_cast<QWidget*>(o)->window();
                for (const QPointer<QWidget>& w : m_windows) {
                    if (w == window) {
                        return true;
                    }
                }
                return false;
            }
        }
        return false;
    }

    QList<QPointer<QWidget>> m_windows;
};

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
} // namespace

qint32 ParseLeadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Saturates as the library does when the number does not fit.
    constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = std::min(kLimit, value * 10 + (text[i].unicode() - u'0'));
    }
    if (negative) {
        return qint32(-value); // -2^31 at most
    }
    return qint32(std::min<qint64>(value, std::numeric_limits<qint32>::max()));
}

UpdateFileInfo ParseUpdateFile(const QByteArray& bytes) {
    // The file is text: a zero byte ends it, as it ends the C string it was read into.
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    QString rest = DecodeCp1251(text);

    quint32 n[4] = {};
    for (quint32& number : n) {
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        if (rest.isEmpty() || bar < 0) {
            break;
        }
        number = quint32(ParseLeadingInteger(rest.left(bar))) & 0xFFFF;
        rest.remove(0, bar + 1);
    }
    UpdateFileInfo info;
    info.high = (n[0] << 16) | n[1];
    info.low = (n[2] << 16) | n[3];
    info.pageAddress = rest;
    return info;
}

bool IsNewerVersion(quint32 fileHigh, quint32 fileLow, quint32 ourHigh, quint32 ourLow) {
    return fileHigh > ourHigh || (fileHigh == ourHigh && fileLow > ourLow);
}

QUrl WebPageUrl(const QString& pageAddress) {
    // The address runs to the end of the file, so its line break comes with it.
    const QUrl url(pageAddress.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return {};
    }
    return url;
}

// One download of the update file, bounded in size and time.
class CUpdateCheck::Fetch {
public:
    Fetch(const QString& address, int timeoutMs, std::function<void(const UpdateDownload&)> done)
        : m_done(std::move(done)) {
        m_manager.setProxyFactory(new SystemProxyFactory);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_context,
                         [this] { Finish(UpdateDownload::ConnectionFailed); });

        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() ||
            (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            // Reported from the event loop, as every other outcome is.
            QTimer::singleShot(0, &m_context, [this] { Finish(UpdateDownload::ConnectionFailed); });
            return;
        }
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Update search"));
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setRawHeader("Pragma", "no-cache");
        request.setRawHeader("Cache-Control", "no-cache");
        // A redirect to another host or scheme could announce anything and
        // send the user to its page: such a reply is a failed connection.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
        m_reply = m_manager.get(request);
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_context, [this] { OnReadyRead(); });
        QObject::connect(m_reply, &QNetworkReply::finished, &m_context, [this] { OnFinished(); });
        m_timer.start(timeoutMs);
    }

    ~Fetch() { DropReply(); }

private:
    int Status() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    bool HasAnswered() const {
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    }

    void Take() {
        const qint64 room = kMaxBytes - m_body.size();
        if (room > 0) {
            m_body += m_reply->read(room);
        }
    }

    void OnReadyRead() {
        if (HasAnswered() && (Status() < 200 || Status() > 299)) {
            // An error page is not the update file; its end reports the failure.
            m_reply->readAll();
            return;
        }
        Take();
        if (m_body.size() >= kMaxBytes) {
            Finish(UpdateDownload::Received);
        }
    }

    void OnFinished() {
        if (m_reply->error() == QNetworkReply::NoError && Status() >= 200 && Status() <= 299) {
            Take();
            Finish(UpdateDownload::Received);
        } else if (m_reply->error() != QNetworkReply::NoError && HasAnswered() && Status() >= 200 &&
                   Status() <= 299) {
            Finish(UpdateDownload::ReadFailed); // broke off in the body
        } else {
            Finish(UpdateDownload::ConnectionFailed);
        }
    }

    void DropReply() {
        if (m_reply) {
            QNetworkReply* reply = std::exchange(m_reply, nullptr);
            reply->disconnect(&m_context);
            if (!reply->isFinished()) {
                reply->abort();
            }
            reply->deleteLater();
        }
    }

    void Finish(UpdateDownload::Result result) {
        if (m_finished) {
            return;
        }
        m_finished = true;
        m_timer.stop();
        DropReply();
        UpdateDownload download;
        download.result = result;
        if (result == UpdateDownload::Received) {
            download.body = std::move(m_body);
        }
        // The last thing done here: the receiver may destroy this object.
        std::function<void(const UpdateDownload&)> done = std::move(m_done);
        done(download);
    }

    QObject m_context; // receives the reply's signals; gone with this object
    QNetworkAccessManager m_manager;
    QTimer m_timer;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    bool m_finished = false;
    std::function<void(const UpdateDownload&)> m_done;
};

CUpdateCheck::CUpdateCheck(QString version, int timeoutMs)
    : m_version(std::move(version)), m_timeoutMs(timeoutMs) {}

CUpdateCheck::~CUpdateCheck() = default;

void CUpdateCheck::CheckForUpdate(const QString& address, QWidget* owner, bool quiet) {
    quint32 high = 0, low = 0;
    if (!ParseModuleVersion(m_version, high, low)) {
        return;
    }
    QPointer<QWidget> guardedOwner(owner);
    UpdateDownload download;
    {
        WaitCursor wait;
        InputBlocker blocker;
        QEventLoop loop;
        bool ended = false;
        StartDownload(address, [&](const UpdateDownload& d) {
            download = d;
            ended = true;
            loop.quit();
        });
        if (!ended) {
            loop.exec();
        }
    }
    if (owner && !guardedOwner) {
        return; // the window that asked is gone
    }
    Conclude(download, owner, quiet);
}

void CUpdateCheck::CheckForUpdateById(int stringId, QWidget* owner, bool quiet) {
    CheckForUpdate(LoadZvString(stringId), owner, quiet);
}

void CUpdateCheck::OnNewVersionAvailable(quint32 ourHigh, quint32 ourLow, quint32 newHigh, quint32 newLow,
                                         const QString& pageAddress, QWidget* owner) {
    const QString text = FillUnsigned(LoadZvString(kNewVersionString),
                                      {ourHigh >> 16, ourHigh & 0xFFFF, ourLow >> 16, ourLow & 0xFFFF,
                                       newHigh >> 16, newHigh & 0xFFFF, newLow >> 16, newLow & 0xFFFF});
    const int answer = ZvMessageBox(owner, text, LoadZvString(kProgramNameString), QMessageBox::Information,
                                    QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        return;
    }
    // Only a web page is opened: the address comes from the network.
    const QUrl url = WebPageUrl(pageAddress);
    if (url.isValid()) {
        ZvOpenUrl(url);
    }
}

void CUpdateCheck::OnNoNewVersion(QWidget* owner) {
    ZvMessageBox(owner, LoadZvString(kNoNewVersionString), LoadZvString(kProgramNameString),
                 QMessageBox::Information, QMessageBox::Ok);
}

void CUpdateCheck::OnConnectionFailed(QWidget* owner) {
    ZvMessageBox(owner, LoadZvString(kConnectionFailedString), LoadZvString(kProgramNameString),
                 QMessageBox::Information, QMessageBox::Ok);
}

void CUpdateCheck::StartDownload(const QString& address, std::function<void(const UpdateDownload&)> done) {
    // A new download replaces one still running; the old one never reports.
    m_fetch.reset();
    m_fetch = std::make_unique<Fetch>(address, m_timeoutMs, std::move(done));
}

void CUpdateCheck::Conclude(const UpdateDownload& download, QWidget* owner, bool quiet) {
    quint32 ourHigh = 0, ourLow = 0;
    if (!ParseModuleVersion(m_version, ourHigh, ourLow)) {
        return;
    }
    switch (download.result) {
    case UpdateDownload::ConnectionFailed:
        OnConnectionFailed(owner);
        return;
    case UpdateDownload::ReadFailed:
        // A body that broke off or cannot be decoded (a compression bomb, say)
        // is no answer; only the start-up check keeps quiet about it.
        if (!quiet) {
            OnConnectionFailed(owner);
        }
        return;
    case UpdateDownload::Received:
        break;
    }
    if (download.body.isEmpty()) {
        OnConnectionFailed(owner);
        return;
    }
    const UpdateFileInfo info = ParseUpdateFile(download.body);
    if (IsNewerVersion(info.high, info.low, ourHigh, ourLow)) {
        OnNewVersionAvailable(ourHigh, ourLow, info.high, info.low, info.pageAddress, owner);
    } else if (!quiet) {
        OnNoNewVersion(owner);
    }
}

namespace {
// Lives as the page's child until the start-up check has ended, so closing the
// page cancels the download with it.
class QuietUpdateCheck : public QObject {
public:
    QuietUpdateCheck(QWidget* page, const QString& version, int timeoutMs)
        : QObject(page), m_page(page), m_checker(version, timeoutMs) {}

    void Start(const QString& address) {
        m_checker.StartDownload(address, [this](const UpdateDownload& download) {
            // Told from the event loop, outside the network's own signal.
            QTimer::singleShot(0, this, [this, download] {
                if (m_page) {
                    m_checker.Conclude(download, m_page, true);
                }
                deleteLater();
            });
        });
    }

private:
    QPointer<QWidget> m_page;
    CUpdateCheck m_checker;
};
} // namespace

void StartQuietUpdateCheck(QWidget* page, const QString& address, const QString& version, int timeoutMs) {
    quint32 high = 0, low = 0;
    if (!page || !ParseModuleVersion(version, high, low)) {
        return;
    }
    (new QuietUpdateCheck(page, version, timeoutMs))->Start(address);
}

void StartQuietUpdateCheck(QWidget* page) {
    StartQuietUpdateCheck(page, LoadZvString(kUpdateAddressString), ZvBuildVersionString());
}
