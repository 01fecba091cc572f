// A small tmpfs of a test's own, to be filled up: where writes fail for want
// of room, as on a nearly full disk. Mounting needs the right to mount (root,
// as in the build containers); without it the test says why and is skipped.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <algorithm>

#ifdef __linux__
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256) {
#ifdef __linux__
        QByteArray folder = QDir::temp().filePath(QStringLiteral("zorevik-disk-XXXXXX")).toLocal8Bit();
        if (!::mkdtemp(folder.data())) {
            m_strReason =
                QStringLiteral("no temporary folder: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_strPath = QString::fromLocal8Bit(folder);
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0700";
        if (::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_strReason = QStringLiteral("cannot mount a tmpfs here (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_bMounted = true;
#else
        (void)kilobytes;
        m_strReason = QStringLiteral("a tmpfs is mounted on Linux only");
#endif
    }
    ~SmallDisk() {
#ifdef __linux__
        if (m_bMounted)
            ::umount2(m_strPath.toLocal8Bit().constData(), MNT_DETACH);
        if (!m_strPath.isEmpty())
            ::rmdir(m_strPath.toLocal8Bit().constData());
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const {
        return m_bMounted;
    }
    // Why it is not mounted, for GTEST_SKIP.
    const QString& Reason() const {
        return m_strReason;
    }
    QString FilePath(const QString& name) const {
        return QDir(m_strPath).filePath(name);
    }

    // Fills the disk until no more than about `room` bytes (rounded to whole
    // pages) are left; false when that could not be done.
    bool Fill(qint64 room) {
#ifdef __linux__
        const QByteArray filler = FilePath(QStringLiteral(".filler")).toLocal8Bit();
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), std::size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const qint64 pages = (room + 4095) / 4096;
        const bool ok = full && ::ftruncate(fd, off_t(std::max<qint64>(0, qint64(size) - pages * 4096))) == 0;
        ::close(fd);
        return ok;
#else
        (void)room;
        return false;
#endif
    }

private:
    QString m_strPath;
    QString m_strReason;
    bool m_bMounted = false;
};
