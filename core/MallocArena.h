#pragma once

#include <cstddef>

// A load allocates and frees buffers of megabytes one after the other: the
// inflated geometry entry, the reader's strips, the model's meshes, the
// decoded pictures (on worker threads, freed by the uploading thread). The C
// library serves such sizes by mapping fresh pages, each faulted in and
// cleared, and gives them back at once; that cost as much as the parsing.
// Kept in one heap shared by all threads and not handed back, freed memory
// serves the next buffer. Programs call this first, before any thread
// starts; elsewhere it does nothing.
void UseOneMallocArena();

// Gives the memory freed so far back to the system: once a load is over, a
// program that goes on without loading again need not keep the room its
// buffers took. Where the system has no such call it does nothing.
void ReturnFreedMemory();

// Asks for huge pages behind a large buffer that is about to be filled:
// each fresh page costs a fault and a clearing, and at two megabytes a page
// a buffer of hundreds of megabytes takes a few hundred faults instead of
// some hundred thousand. Only the whole huge pages inside the range are
// affected; where the system has no such advice it does nothing.
void PreferLargePages(void* data, size_t size);

// Gives the whole pages inside a range of a buffer back to the system, for
// bytes that are done with while the rest of the buffer is still read: a
// large input let go as it is parsed. The buffer stays allocated; the range
// must not be read again (its pages come back cleared). Where the system
// has no such advice it does nothing.
void ReleasePages(const void* data, size_t size);
