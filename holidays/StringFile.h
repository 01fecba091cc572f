#pragma once

#include <QFile>
#include <QString>

#include <memory>

class HolidayReporter;

// Reads a single-byte Windows-1251 text file (whatever the machine's locale)
// line by line through one reusable block buffer. Any run of CR/LF bytes ends a line, so blank lines
// are skipped; a line longer than m_nMaxLine - 1 bytes is split. Only the first
// split of an opened file is reported as it happens; the later ones are counted
// so that the caller can report them once at the end.
class CStringFile {
public:
    // The reporter receives the first overlong-line warning; without one the
    // warning is only kept in m_strMessage.
    explicit CStringFile(int maxLine = 2048, HolidayReporter* reporter = nullptr);
    virtual ~CStringFile();

    CStringFile(const CStringFile&) = delete;
    CStringFile& operator=(const CStringFile&) = delete;

    // Nonzero on success. Only a regular file (after following links) is
    // opened: a FIFO, device, socket or folder counts as unreadable, decided
    // before anything is opened, so that nothing can block or run forever.
    int Open(const QString& path);
    // The line counter (nonzero) when a line is delivered, 0 at the end of the
    // file (line is then empty). Throws std::runtime_error on a read error.
    int ReadLine(QString& line);
    void Close();

    // The text of the last overlong-line warning.
    const QString& GetMessage() const { return m_strMessage; }
    qint64 GetFileSize() const { return m_nFileSize; }
    // Splits after the first one since Open, and the line counter of the
    // first of them (0 when there were none).
    qint64 GetFurtherOverflows() const { return m_nFurtherOverflows; }
    unsigned GetFirstFurtherOverflowLine() const { return m_nFirstFurtherOverflowLine; }

private:
    bool Refill();
    void CountLine();

    int m_nMaxLine;
    QString m_strMessage;
    // 64-bit so that a file over 2 GB cannot wrap them.
    qint64 m_nFileSize = 0;
    int m_nDataLen;
    int m_nLine = 0;
    qint64 m_nFilePos = 0;
    int m_nPos = 0;
    qint64 m_nOverflows = 0;
    qint64 m_nFurtherOverflows = 0;
    unsigned m_nFirstFurtherOverflowLine = 0;
    std::unique_ptr<char[]> m_pBuffer;
    QFile file;

    HolidayReporter* m_pReporter;
};
