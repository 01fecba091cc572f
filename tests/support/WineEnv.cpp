// Starts a Windows program with settings that Wine keeps from it: Wine hands
// no QT_* variable of the Linux environment to a Windows program, so the
// wrapper (cmake/wine-run.sh) passes each as ZVWINE_<name> and this sets
// <name> before starting the rest of its own command line, whose exit status
// it returns.
//   zorevik_wine_env.exe PROGRAM ARGS...
#include <windows.h>

#include <cwchar>
#include <string>

int wmain() {
    if (LPWCH block = GetEnvironmentStringsW()) {
        static const wchar_t kPrefix[] = L"ZVWINE_";
        const std::size_t prefix = std::wcslen(kPrefix);
        for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1) {
            const std::wstring text(entry);
            const std::size_t eq = text.find(L'=');
            if (text.compare(0, prefix, kPrefix) == 0 && eq != std::wstring::npos && eq > prefix) {
                SetEnvironmentVariableW(text.substr(prefix, eq - prefix).c_str(),
                                        text.substr(eq + 1).c_str());
            }
        }
        FreeEnvironmentStringsW(block);
    }
    // The rest of the command line as it came, past this program's own name.
    const wchar_t* line = GetCommandLineW();
    if (*line == L'"') {
        line = std::wcschr(line + 1, L'"');
        line = line ? line + 1 : L"";
    } else {
        while (*line && *line != L' ' && *line != L'\t') {
            ++line;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    std::wstring command(line);
    if (command.empty()) {
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 127;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}
