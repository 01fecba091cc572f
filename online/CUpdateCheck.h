// The update check: fetches the maker's small version file, compares the
// version in it with ours and tells the user. Interactive from the options
// dialog (the dialog waits, still repainting); quiet at start-up, fully
// asynchronous on the GUI thread.
#pragma once

#include "ZvVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <memory>

class QWidget;

// What the update file says: four numbers, each before a "|", then the page's
// address (the rest of the file, unchanged).
struct UpdateFileInfo {
    quint32 high = 0;
    quint32 low = 0;
    QString pageAddress;
};
// Converts the way strtol does on the 32-bit Windows library: leading blanks,
// an optional sign, digits up to the first non-digit (0 without any), saturated
// at the 32-bit range.
qint32 ParseLeadingInteger(const QString& text);
// Decodes the file (Windows-1251) and takes its numbers off the front; numbers
// not found stay 0 and whatever is left is the address.
UpdateFileInfo ParseUpdateFile(const QByteArray& bytes);
// Compared as unsigned words, the high word first.
bool IsNewerVersion(quint32 fileHigh, quint32 fileLow, quint32 ourHigh, quint32 ourLow);
// The address to open, or an invalid URL when it is not a web address (only
// http and https with a host). The file's trailing line break is trimmed first.
QUrl WebPageUrl(const QString& pageAddress);

// How a download ended.
struct UpdateDownload {
    enum Result {
        Received,         // the body (at most kMaxBytes of it) is in `body`
        ConnectionFailed, // no answer, a refusal, an HTTP error status or the time ran out
        ReadFailed,       // the answer broke off while its body was being read
    };
    Result result = ConnectionFailed;
    QByteArray body;
};

class CUpdateCheck {
public:
    // Only the first bytes of the file count.
    static constexpr int kMaxBytes = 10240;
    static constexpr int kDefaultTimeoutMs = 10000;

    // `version` is the program's own version ("a.b.c.d"); the build's by default.
    explicit CUpdateCheck(QString version = ZvBuildVersionString(), int timeoutMs = kDefaultTimeoutMs);
    virtual ~CUpdateCheck();
    CUpdateCheck(const CUpdateCheck&) = delete;
    CUpdateCheck& operator=(const CUpdateCheck&) = delete;

    // The whole check. Returns when it has ended: the owner's windows keep
    // repainting meanwhile but take no input, and the wait cursor shows.
    virtual void CheckForUpdate(const QString& address, QWidget* owner, bool quiet);
    // The same with the address taken from the string table.
    virtual void CheckForUpdateById(int stringId, QWidget* owner, bool quiet);
    // Versions as two words each.
    virtual void OnNewVersionAvailable(quint32 ourHigh, quint32 ourLow, quint32 newHigh, quint32 newLow,
                                       const QString& pageAddress, QWidget* owner);
    virtual void OnNoNewVersion(QWidget* owner);
    virtual void OnConnectionFailed(QWidget* owner);

    // Starts the download and returns at once; `done` runs on the GUI thread
    // when it ends. The checker must outlive the download.
    void StartDownload(const QString& address, std::function<void(const UpdateDownload&)> done);
    // Tells the user what a finished download means, as the mode asks.
    void Conclude(const UpdateDownload& download, QWidget* owner, bool quiet);

    const QString& Version() const { return m_version; }
    int TimeoutMs() const { return m_timeoutMs; }

private:
    class Fetch;
    QString m_version;
    int m_timeoutMs;
    std::unique_ptr<Fetch> m_fetch;
};

// The start-up check: started once by the calendar page's initialisation when
// CheckVersionOnStartup is on. Returns at once; the download runs on the GUI
// thread's event loop and its messages (only a newer version or a failed
// connection) are owned by `page`. Destroying the page cancels it.
void StartQuietUpdateCheck(QWidget* page);
// The same with the address, version and time limit given (for tests).
void StartQuietUpdateCheck(QWidget* page, const QString& address, const QString& version,
                           int timeoutMs = CUpdateCheck::kDefaultTimeoutMs);
