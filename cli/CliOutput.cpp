#include "CliOutput.h"

#include "SafeFile.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifndef _WIN32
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
#ifndef _WIN32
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
