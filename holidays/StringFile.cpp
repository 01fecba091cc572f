#include "StringFile.h"

#include "Cp1251.h"
#include "HolidayLoader.h"

#include <QFileInfo>

#include <climits>
#include <cstring>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool IsBreak(char b) {
    return b == '\r' || b == '\n';
}

} // namespace

CStringFile::CStringFile(int maxLine, HolidayReporter* reporter)
    : m_nMaxLine(maxLine < 2 ? 2 : maxLine), m_nDataLen(m_nMaxLine), m_pBuffer(new char[m_nMaxLine]),
      m_pReporter(reporter) {}

CStringFile::~CStringFile() = default;

int CStringFile::Open(const QString& path) {
    if (file.isOpen())
        Close();
    if (path.isEmpty())
        return 0;
    // A FIFO would block open() for ever and a device never ends: decide by
    // the kind of file before opening anything.
    if (!QFileInfo(path).isFile())
        return 0;
#ifdef Q_OS_UNIX
    // The path may be swapped for a FIFO between the look and the open: open
    // without blocking and check again what was opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return 0;
    }
#else
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
#endif
    m_nFileSize = file.size();
    m_nLine = 0;
    m_nPos = 0;
    m_nDataLen = m_nMaxLine;
    m_nOverflows = 0;
    m_nFurtherOverflows = 0;
    m_nFirstFurtherOverflowLine = 0;
    return 1;
}

void CStringFile::Close() {
    file.close();
    m_nFilePos = 0;
    m_nPos = 0;
    m_nLine = 0;
}

bool CStringFile::Refill() {
    m_nFilePos = file.pos();
    const qint64 got = file.read(m_pBuffer.get(), m_nMaxLine);
    if (got < 0)
        throw std::runtime_error("read error");
    m_nDataLen = static_cast<int>(got);
    m_nPos = 0;
    return got > 0;
}

void CStringFile::CountLine() {
    // The counter must stay nonzero once a line is delivered; wrapping to 1
    // keeps that even for files of more than INT_MAX lines.
    m_nLine = m_nLine == INT_MAX ? 1 : m_nLine + 1;
}

int CStringFile::ReadLine(QString& line) {
    line.clear();
    if (!file.isOpen())
        return 0;

    // One temporary line buffer per call; the line can never outgrow it,
    // since an overlong line is split at m_nMaxLine - 1 bytes.
    std::unique_ptr<char[]> out(new char[m_nMaxLine]);
    int count = 0;
    bool lastBlock = false;

    auto deliver = [&]() {
        line = DecodeCp1251(QByteArrayView(out.get(), count));
        // A NUL byte would cut the text short in any C-string API further on;
        // keep the rest of the line and mark the bad byte visibly instead.
        if (std::memchr(out.get(), 0, static_cast<std::size_t>(count)) != nullptr)
            line.replace(QChar(u'\0'), QChar(0xFFFD));
    };
    auto deliverAtEnd = [&]() {
        // A last line without a break keeps the counter, but the very first
        // line of a file must still come back nonzero or it would be lost.
        if (m_nLine == 0)
            CountLine();
        deliver();
        return m_nLine;
    };

    for (;;) {
        if (m_nLine == 0 || m_nPos == m_nDataLen) {
            if (!Refill()) {
                if (count > 0)
                    return deliverAtEnd();
                m_nLine = 0;
                return 0;
            }
            lastBlock = m_nDataLen < m_nMaxLine;
        }

        while (m_nPos < m_nDataLen) {
            if (count == m_nMaxLine - 1) {
                // The byte at m_nPos stays: the rest of the physical line comes
                // back from the next call as a line of its own.
                CountLine();
                m_strMessage = QString::asprintf("m_pBuffer overflow in line %u (line length over %d chars)",
                                                 static_cast<unsigned>(m_nLine), m_nMaxLine);
                // One box per piece would be endless for a huge line: only the
                // first is shown now, the rest are counted for one summary.
                if (++m_nOverflows == 1) {
                    if (m_pReporter != nullptr)
                        m_pReporter->Warning(m_strMessage, QStringLiteral("Warning !"));
                } else if (++m_nFurtherOverflows == 1) {
                    m_nFirstFurtherOverflowLine = static_cast<unsigned>(m_nLine);
                }
                deliver();
                return m_nLine;
            }
            const char b = m_pBuffer[m_nPos];
            if (!IsBreak(b)) {
                out[count++] = b;
            } else {
                if (m_nPos + 1 < m_nDataLen && IsBreak(m_pBuffer[m_nPos + 1])) {
                    ++m_nPos;
                    if (count == 0)
                        CountLine(); // a blank line is counted
                }
                if (count > 0) {
                    deliver();
                    CountLine();
                    return m_nLine;
                }
            }
            ++m_nPos;
        }

        if (!lastBlock)
            continue;
        if (count > 0)
            return deliverAtEnd();
        m_nLine = 0;
        return 0;
    }
}
