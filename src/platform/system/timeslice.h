// How long the kernel lets a thread run before a waiting one may take its
// core. Since Linux 6.12 a thread may ask for a slice of its own (the EEVDF
// scheduler's custom slice): with a short one it is let in as soon as it
// wakes, where with the default (1.4 ms on two cores, longer on more) a
// waking 10 ms reveal tick could wait out another program's slice whenever
// every core is busy.
// Neither call raises the thread's share of the processor, so neither needs
// rights; older kernels take the request and ignore it.
#pragma once

// The slice the window's thread asks for, in nanoseconds.
inline constexpr unsigned long long shortslice = 500'000;

// Short slices for the calling thread (the window's thread: its timers and
// clicks must be served on time), its nice value kept.
void askforshortslices();

// The default slice for the calling thread, at the given nice value.
void usedefaultslices(int nice);
