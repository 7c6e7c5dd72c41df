#pragma once
// Textures are decoded on worker threads into buffers of some megabytes that
// the uploading thread frees. The C library gives every thread a memory
// arena of its own, and those arenas hand freed memory back to the system at
// once, so that each new picture is faulted in afresh. One arena for all
// threads keeps freed memory for the next picture. Programs call this first,
// before any thread starts; elsewhere it does nothing.
void UseOneMallocArena();
