// Windows: the single instance over a named pipe of the user's own,
// \\.\pipe\ru.veltrana.zorevik-<the user's SID>, with overlapped I/O under
// QWinEventNotifier (QtCore), so nothing of QtNetwork is needed. The first
// instance of the pipe is made with FILE_FLAG_FIRST_PIPE_INSTANCE, so a second
// program cannot listen beside the first, and the pipe's default security
// lets only its owner write to it; a start hands over only to a listener that
// runs as the same user. The bounds on idle clients are those of every
// platform (CInstanceClients).
#include "SingleInstance.h"

#include <QWinEventNotifier>

#include <functional>
#include <memory>
#include <vector>

#include <windows.h>

#include <sddl.h>

namespace {
constexpr char kShow[] = "show\n";
constexpr char kOk[] = "ok\n";
constexpr DWORD kWaitMs = 1000;
using single_instance::kMaxRequest;

const wchar_t kPipePrefix[] = L"\\\\.\\pipe\\";

std::wstring PipeName(const QString& name) {
    std::wstring wide = name.toStdWString();
    if (wide.rfind(kPipePrefix, 0) != 0) {
        wide = kPipePrefix + wide;
    }
    return wide;
}

// The SID of a process's user, as text; empty when it cannot be read.
QString UserSidOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return {};
    }
    QString sid;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    wchar_t* text = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

// Whether the program at the server end of a pipe runs as this user.
bool ServerIsOurs(HANDLE pipe) {
    ULONG pid = 0;
    if (!GetNamedPipeServerProcessId(pipe, &pid)) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) {
        return false;
    }
    const QString theirs = UserSidOf(process);
    CloseHandle(process);
    return !theirs.isEmpty() && theirs == UserSidOf(GetCurrentProcess());
}

// One end of the pipe that a client may connect to, then talks over.
struct PipeEnd {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    HANDLE event = nullptr;
    OVERLAPPED io{};
    QWinEventNotifier* notifier = nullptr;
    bool connected = false;
    bool pending = false; // an operation on `io` is under way
    bool answered = false;
    char buffer[kMaxRequest] = {};
    QByteArray data;
};

// The listener: one end waiting for the next client, up to kMaxClients
// talking; each client has about a second to ask.
class PipeListener : public QObject {
public:
    PipeListener(std::wstring name, std::function<void()> requested, QObject* parent)
        : QObject(parent), m_name(std::move(name)), m_requested(std::move(requested)),
          m_waiting([this](qintptr id) { Drop(id); }, [this] { Offer(); }) {}

    ~PipeListener() override {
        while (!m_ends.empty()) {
            Close(*m_ends.back());
            m_ends.pop_back();
        }
    }

    // False when the pipe is someone else's already (a running program).
    bool Start() {
        // A pipe of the name that is there, free or busy, belongs to a running
        // program; FILE_FLAG_FIRST_PIPE_INSTANCE below says the same where
        // the system keeps to it, this where it does not (Wine).
        if (WaitNamedPipeW(m_name.c_str(), 1) || GetLastError() != ERROR_FILE_NOT_FOUND) {
            return false;
        }
        m_first = true;
        return Offer();
    }

private:
    // A new end for the next client, while there is room for one.
    bool Offer() {
        if (m_offered || !m_waiting.HasRoom()) {
            return true;
        }
        DWORD mode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
        if (m_first) {
            mode |= FILE_FLAG_FIRST_PIPE_INSTANCE;
        }
        auto end = std::make_unique<PipeEnd>();
        end->pipe =
            CreateNamedPipeW(m_name.c_str(), mode,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                             single_instance::kMaxClients + 1, 64, 64, 0, nullptr);
        if (end->pipe == INVALID_HANDLE_VALUE) {
            return false;
        }
        m_first = false;
        end->event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        end->io.hEvent = end->event;
        PipeEnd* raw = end.get();
        end->notifier = new QWinEventNotifier(end->event, this);
        connect(end->notifier, &QWinEventNotifier::activated, this, [this, raw] { OnEvent(raw); });
        m_ends.push_back(std::move(end));
        m_offered = true;
        if (ConnectNamedPipe(raw->pipe, &raw->io) || GetLastError() == ERROR_PIPE_CONNECTED) {
            OnConnected(raw);
        } else if (GetLastError() == ERROR_IO_PENDING) {
            raw->pending = true;
        } else {
            m_offered = false;
            Remove(raw);
        }
        return true;
    }

    void OnEvent(PipeEnd* end) {
        DWORD bytes = 0;
        const bool done = GetOverlappedResult(end->pipe, &end->io, &bytes, FALSE);
        if (!end->pending || (!done && GetLastError() == ERROR_IO_INCOMPLETE)) {
            return;
        }
        end->pending = false;
        ResetEvent(end->event);
        if (!end->connected) {
            if (!done) {
                m_offered = false;
                Remove(end);
                Offer();
                return;
            }
            OnConnected(end);
            return;
        }
        if (!done || bytes == 0) {
            Drop(Id(end)); // the client went away
            return;
        }
        end->data.append(end->buffer, qsizetype(bytes));
        if (end->answered || end->data.size() > kMaxRequest) {
            Drop(Id(end));
            return;
        }
        if (end->data == QByteArray(kShow)) {
            // The answer fits the pipe's buffer and is written at once; the
            // end stays open until the client has read it and gone.
            DWORD written = 0;
            OVERLAPPED write{};
            write.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            if (WriteFile(end->pipe, kOk, DWORD(sizeof kOk - 1), &written, &write) ||
                GetLastError() == ERROR_IO_PENDING) {
                if (WaitForSingleObject(write.hEvent, 100) != WAIT_OBJECT_0) {
                    CancelIoEx(end->pipe, &write);
                }
                GetOverlappedResult(end->pipe, &write, &written, TRUE);
            }
            CloseHandle(write.hEvent);
            end->answered = true;
            if (m_requested) {
                m_requested();
            }
        } else if (end->data.contains('\n')) {
            Drop(Id(end));
            return;
        }
        Read(end);
    }

    void OnConnected(PipeEnd* end) {
        end->connected = true;
        m_offered = false;
        m_waiting.Add(Id(end));
        Read(end);
        Offer();
    }

    // Done or not at once, the end of a read is told by the event.
    void Read(PipeEnd* end) {
        if (ReadFile(end->pipe, end->buffer, sizeof end->buffer, nullptr, &end->io) ||
            GetLastError() == ERROR_IO_PENDING) {
            end->pending = true;
        } else {
            Drop(Id(end));
        }
    }

    static qintptr Id(PipeEnd* end) { return reinterpret_cast<qintptr>(end); }

    void Drop(qintptr id) {
        for (const auto& end : m_ends) {
            if (Id(end.get()) == id) {
                PipeEnd* raw = end.get();
                m_waiting.Remove(id);
                Remove(raw);
                Offer();
                return;
            }
        }
    }

    static void Close(PipeEnd& end) {
        if (end.notifier) {
            end.notifier->setEnabled(false);
            end.notifier->deleteLater();
        }
        if (end.pipe != INVALID_HANDLE_VALUE) {
            if (end.pending) {
                CancelIoEx(end.pipe, &end.io);
                DWORD ignored = 0;
                GetOverlappedResult(end.pipe, &end.io, &ignored, TRUE);
            }
            DisconnectNamedPipe(end.pipe);
            CloseHandle(end.pipe);
        }
        if (end.event) {
            CloseHandle(end.event);
        }
    }

    void Remove(PipeEnd* end) {
        for (auto it = m_ends.begin(); it != m_ends.end(); ++it) {
            if (it->get() == end) {
                Close(**it);
                m_ends.erase(it);
                return;
            }
        }
    }

    std::wstring m_name;
    std::function<void()> m_requested;
    std::vector<std::unique_ptr<PipeEnd>> m_ends;
    bool m_first = true;
    bool m_offered = false;
    CInstanceClients m_waiting;
};
} // namespace

namespace single_instance {
QString DefaultName() {
    const QString sid = UserSidOf(GetCurrentProcess());
    return sid.isEmpty() ? QString() : QStringLiteral("ru.veltrana.zorevik-%1").arg(sid);
}

bool HandOver(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    const std::wstring pipeName = PipeName(name);
    HANDLE pipe = INVALID_HANDLE_VALUE;
    // A listener busy with other clients takes this one within the wait.
    const ULONGLONG until = GetTickCount64() + kWaitMs;
    for (;;) {
        pipe = CreateFileW(pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
        if (pipe != INVALID_HANDLE_VALUE || GetLastError() != ERROR_PIPE_BUSY) {
            break;
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= until || !WaitNamedPipeW(pipeName.c_str(), DWORD(until - now))) {
            break;
        }
    }
    if (pipe == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool taken = false;
    OVERLAPPED io{};
    io.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto finish = [&](BOOL started, DWORD& bytes) {
        if (!started && GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        if (WaitForSingleObject(io.hEvent, kWaitMs) != WAIT_OBJECT_0) {
            CancelIoEx(pipe, &io);
            GetOverlappedResult(pipe, &io, &bytes, TRUE);
            return false;
        }
        return bool(GetOverlappedResult(pipe, &io, &bytes, FALSE));
    };
    if (ServerIsOurs(pipe)) {
        DWORD bytes = 0;
        if (finish(WriteFile(pipe, kShow, DWORD(sizeof kShow - 1), nullptr, &io), bytes) &&
            bytes == sizeof kShow - 1) {
            // The running program answers once it has taken the request.
            char answer[8] = {};
            ResetEvent(io.hEvent);
            taken = finish(ReadFile(pipe, answer, sizeof answer - 1, nullptr, &io), bytes) && bytes >= 2 &&
                    answer[0] == kOk[0] && answer[1] == kOk[1];
        }
    }
    CloseHandle(io.hEvent);
    CloseHandle(pipe);
    return taken;
}
} // namespace single_instance

CInstanceServer::CInstanceServer(QString name, QObject* parent)
    : QObject(parent), m_path(name.isEmpty() ? QString() : QString::fromStdWString(PipeName(name))),
      m_waiting([](qintptr) {}, [] {}) {}

CInstanceServer::~CInstanceServer() = default;

bool CInstanceServer::Listen() {
    if (m_path.isEmpty()) {
        return false;
    }
    auto* listener = new PipeListener(
        m_path.toStdWString(), [this] { emit ShowRequested(); }, this);
    if (!listener->Start()) {
        delete listener;
        return false;
    }
    return true;
}
