// Writing a file of the user's whole or not at all: the bytes go into a
// temporary file beside it, which takes the file's place only once every byte
// is known to be written, so that a full disk or a failing device leaves the
// old file as it was and the user is told why.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <string_view>

class CSafeFile {
public:
    explicit CSafeFile(const QString& path);
    // Without Commit the temporary file goes and the old file stays.
    ~CSafeFile();
    CSafeFile(const CSafeFile&) = delete;
    CSafeFile& operator=(const CSafeFile&) = delete;

    bool Open();
    // False once any write has failed; the failure is kept for ErrorText.
    bool Write(std::string_view bytes);
    // Writes out what is held, makes sure it is on the disk, and only then
    // puts the file in place.
    bool Commit();
    // Why Open, Write or Commit failed, as a sentence for the user
    // («На диске нет места»).
    const QString& ErrorText() const { return m_strError; }

private:
    bool WriteOut();
    bool Failed(int code);

    QSaveFile m_file;
    QByteArray m_pending;
    QString m_strError;
    bool m_bFailed = false;
};

// The whole of `bytes` as the file `path`, or the old file untouched and
// false, with `error` (when given) saying why.
bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The user's words for a failed write with the C library's error `code`
// (ENOSPC → «На диске нет места»); a sentence without a full stop.
QString WriteErrorText(int code);

// The error the last failing system call left (errno; on Windows the system's
// code mapped to the errno it stands for).
int LastWriteError();
