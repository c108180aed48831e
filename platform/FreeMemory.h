// Hands the allocator's free memory back to the system.
#pragma once

// The GL driver's busiest frames (a dense page drawn in several scissored
// passes) take tens of megabytes for a moment and free them again; the
// allocator keeps the freed pages, mixed with live ones, so the process
// stays at its largest frame's size. Called at a quiet moment (a new song),
// this returns every whole free page (glibc's malloc_trim). A few
// milliseconds for a heap of 60 MB.
void BG_ReturnFreeMemory();
