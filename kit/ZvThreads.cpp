#include "ZvThreads.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

int ZvCurrentCpu() {
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

void ZvStayOffCpu(int cpu) {
#ifdef __linux__
    if (cpu < 0 || cpu >= CPU_SETSIZE) {
        return;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0 || !CPU_ISSET(cpu, &allowed)) {
        return;
    }
    // Of two CPUs the helper would be held to the other, and wait whenever
    // anything else runs there.
    if (CPU_COUNT(&allowed) < 3) {
        return;
    }
    CPU_CLR(cpu, &allowed);
    pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
#else
    (void)cpu;
#endif
}
