// Sets or clears the process's TZ for tests that need a known local time, on
// POSIX systems and on Windows alike.
#pragma once

#include <cstdlib>
#include <ctime>

inline void SetTestTimeZone(const char* tz) {
#ifdef _WIN32
    _putenv_s("TZ", tz);
    _tzset();
#else
    setenv("TZ", tz, 1);
    tzset();
#endif
}

inline void ClearTestTimeZone() {
#ifdef _WIN32
    _putenv_s("TZ", "");
    _tzset();
#else
    unsetenv("TZ");
    tzset();
#endif
}
