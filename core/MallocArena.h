#pragma once
// A load allocates and frees buffers of megabytes one after the other: the
// inflated geometry entry, the reader's strips, the model's meshes, the
// decoded pictures (on worker threads, freed by the uploading thread). The C
// library serves such sizes by mapping fresh pages, each faulted in and
// cleared, and gives them back at once; that cost as much as the parsing.
// Kept in one heap shared by all threads and not handed back, freed memory
// serves the next buffer. Programs call this first, before any thread
// starts; elsewhere it does nothing.
void UseOneMallocArena();
