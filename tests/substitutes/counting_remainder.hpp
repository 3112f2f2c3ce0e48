#pragma once

// Stand-ins for the C library's remainders, linked into a test in their
// place. They count their calls, so that the test sees every element take a
// library call rather than an inlined or integer remainder.

extern long fmod_calls;
extern long fmodl_calls;
