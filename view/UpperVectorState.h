#pragma once

// Copying and filling routines that a frame calls before its text (the C
// library's widest memory copies among them) can leave the upper halves of
// the processor's vector registers marked as in use. Until they are cleared,
// every instruction of older vector code pays for it, and the text renderer
// is such code: on the 2-core machine the benchmarks ran on, the statistics
// panel took 240 microseconds to write after a frame's copies and 125 after
// a clear. The clear is a single instruction that changes no pixel; on
// processors without the wide registers it does nothing.
void clear_upper_vector_state();
