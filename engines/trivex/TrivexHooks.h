// What the 3D engine plug-in offers the tests and benchmarks beyond the engine interface, through its
// exported TrivexTestHooks: a simulated loss of the GL context, the window's pixels as last presented,
// counters of presents and draw calls, how much of the window the last present drew, and a switch for
// the blits done on the CPU.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr const char* kTrivexTestHooksSymbol = "TrivexTestHooks";

struct TrivexHooks {
    // The next Flip finds the context lost, as after a driver reset: every surface is unloaded and
    // the next Restore makes a new context.
    void (*simulateContextLoss)();
    // The window's drawable size and, when `rgba` is not null, its pixels (rows bottom-up, as GL reads
    // them); false when they cannot be read or `capacity` is too small.
    bool (*readWindow)(int* width, int* height, uint8_t* rgba, size_t capacity);
    // How many frames were presented to the window.
    uint64_t (*presents)();
    // How many draw calls were made (queued quads are drawn first).
    uint64_t (*drawCalls)();
    // Draws what is queued and waits until the GL has done all it was asked (for timing).
    void (*finish)();
    // Window pixels the last present drew, and the way the window is shown in part (its name; "whole
    // windows only" when the driver offers none).
    uint64_t (*lastPresentPixels)();
    const char* (*partialPresents)();
    // Whether small blits may be done on the CPU copies of the surfaces (on at the start); off, every
    // blit is drawn by the GPU.
    void (*blitSmallOnCpu)(bool on);
};

extern "C" {
using TrivexTestHooksFn = const TrivexHooks* (*)();
}
