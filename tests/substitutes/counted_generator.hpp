#pragma once

// Stands in for the C library's generator in a build of the program: draws
// of the same range, counted, and the seeds it was given, so that the clock
// of that build can tell what each interval held.

extern long draws_taken;
extern long seeds_given;
extern unsigned last_seed;
