// Start-up helpers that run beside the window's thread rather than on its CPU.
#pragma once

#include <future>
#include <utility>

// The CPU the calling thread runs on now, or -1 where that cannot be told.
int ZvCurrentCpu();

// Lets the calling thread run on any CPU it may use but `cpu`, where that
// leaves it at least two. Left to the scheduler, a busy helper and the
// window's thread (and the X server's replies the window waits for) shared a
// CPU for much of a start-up on the machines measured; kept off the window's
// CPU, the helper runs beside it. Held to a single other CPU, it was slower.
void ZvStayOffCpu(int cpu);

// Runs `work` on a new thread kept off the CPU of the calling thread, as
// std::async does with std::launch::async. Threads that `work` starts inherit
// that restriction, so it is for short work that starts none.
template <class Work> auto ZvRunBeside(Work&& work) {
    return std::async(std::launch::async, [cpu = ZvCurrentCpu(), work = std::forward<Work>(work)]() mutable {
        ZvStayOffCpu(cpu);
        return work();
    });
}
