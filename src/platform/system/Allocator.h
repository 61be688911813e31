#pragma once

namespace parlobox {

/// Call first thing in main(), before any thread starts. The media threads hand frames to one another; with an
/// allocator arena for each thread, every arena keeps its own scattered free blocks, and the memory of a long lesson
/// creeps up although nothing leaks. Two arenas, one of them the UI thread's, keep it level.
void shareAllocatorArenas();

} // namespace parlobox
