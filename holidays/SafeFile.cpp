#include "SafeFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {
// Writes go out in pieces of this size, each checked.
constexpr qsizetype kChunk = qsizetype(1) << 16;
} // namespace

int LastWriteError() {
#ifdef _WIN32
    switch (GetLastError()) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return ENOENT;
    default:
        break;
    }
#endif
    return errno;
}

QString WriteErrorText(int code) {
    switch (code) {
    case ENOSPC:
        return QStringLiteral("На диске нет места");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Исчерпана дисковая квота");
#endif
    case EFBIG:
        return QStringLiteral("Файл слишком велик для этого диска");
    case EACCES:
    case EPERM:
        return QStringLiteral("Нет прав на запись");
    case EROFS:
        return QStringLiteral("Диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("Папки нет");
    case ENOTDIR:
        return QStringLiteral("Часть пути — не папка");
    case EISDIR:
        return QStringLiteral("На месте файла находится папка");
    case EIO:
        return QStringLiteral("Ошибка ввода-вывода на диске");
    case EPIPE:
        return QStringLiteral("Получатель закрыл канал");
    case EBADF:
        return QStringLiteral("Поток закрыт");
    case 0:
        return QStringLiteral("Запись не удалась");
    default:
        return QStringLiteral("Запись не удалась (%1)").arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

CSafeFile::CSafeFile(const QString& path) : m_file(path) {}

CSafeFile::~CSafeFile() {
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool CSafeFile::Failed(int code) {
    if (!m_bFailed)
        m_strError = WriteErrorText(code);
    m_bFailed = true;
    m_file.cancelWriting();
    return false;
}

bool CSafeFile::Open() {
    if (QFileInfo(m_file.fileName()).isDir())
        return Failed(EISDIR);
    errno = 0;
    // Unbuffered: every write reaches the system here, where its result is
    // seen, not later in a flush whose failure could pass unnoticed.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Failed(LastWriteError());
    return true;
}

bool CSafeFile::WriteOut() {
    qsizetype done = 0;
    while (done < m_pending.size()) {
        errno = 0;
        const qint64 n = m_file.write(m_pending.constData() + done, m_pending.size() - done);
        if (n <= 0) {
            m_pending.clear();
            return Failed(LastWriteError());
        }
        done += qsizetype(n);
    }
    m_pending.clear();
    return true;
}

bool CSafeFile::Write(std::string_view bytes) {
    if (m_bFailed || !m_file.isOpen())
        return false;
    m_pending.append(bytes.data(), qsizetype(bytes.size()));
    return m_pending.size() < kChunk || WriteOut();
}

bool CSafeFile::Commit() {
    if (m_bFailed || !m_file.isOpen() || !WriteOut())
        return false;
#ifndef _WIN32
    // A file system that keeps writes back tells of a full disk only here.
    errno = 0;
    if (::fsync(m_file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
        return Failed(errno);
#endif
    errno = 0;
    if (!m_file.commit()) {
        m_bFailed = true;
        const int code = LastWriteError();
        m_strError = WriteErrorText(code);
        return false;
    }
    return true;
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes, QString* error) {
    CSafeFile file(path);
    const bool ok = file.Open() &&
                    file.Write(std::string_view(bytes.constData(), std::size_t(bytes.size()))) &&
                    file.Commit();
    if (!ok && error)
        *error = file.ErrorText();
    return ok;
}
