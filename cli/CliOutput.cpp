#include "CliOutput.h"

#include "SafeFile.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
[[noreturn]] void OutputFailed(int code) {
    const QByteArray line = QStringLiteral("zorevik-cal: не удалось записать вывод: %1\n")
                                .arg(WriteErrorText(code).toLower())
                                .toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    // What stdio still holds cannot be written either; leave without it.
    std::_Exit(2);
}
} // namespace

void PrepareStdout() {
#ifdef _WIN32
    // The output is UTF-8, byte for byte: stdout and stderr in binary mode
    // (text mode would make CR LF of every LF, and CR CR LF of an iCalendar
    // file's CR LF), and a console shows UTF-8 for the run; its own output
    // code page comes back when the program ends.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    static const UINT codePage = GetConsoleOutputCP();
    if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
        std::atexit([] { SetConsoleOutputCP(codePage); });
#else
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // Opened for reading only, so that writes to it fail as to a closed stream.
            const int placeholder = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (placeholder >= 0 && placeholder != fd) {
                ::dup2(placeholder, fd);
                ::close(placeholder);
            }
        }
    }
#endif
}

void WriteStdout(std::string_view bytes) {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::ferror(stdout))
        OutputFailed(errno);
}

void FlushStdout() {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        OutputFailed(errno);
}

int FinishStdout(int status) {
    FlushStdout();
    return status;
}
