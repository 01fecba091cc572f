// Start-up helpers that run beside the window's thread rather than on its CPU.
#pragma once

#include <future>
#include <utility>

// The CPU the calling thread runs on now, or -1 where that cannot be told.
int ZvCurrentCpu();

// Lets the calling thread run on any CPU it may use but `cpu`, where there is
// another. A helper that starts on the window's CPU shares it with the window
// until the scheduler moves one of them, which on a virtual machine can take
// most of a start-up.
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
