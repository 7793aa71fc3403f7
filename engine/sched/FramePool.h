#pragma once
// Routine frames come from free lists by size class: frames of one routine kind are the same
// size, so they sit side by side in slabs, and a pass over routines resuming every frame walks
// memory in the order they were started rather than hopping between objects and components.
// Freed frames go back to their class's list and are reused first. Under the address
// sanitizer frames come from the ordinary heap, so it still sees every use after a free.

#include <cstddef>

namespace engine::framepool {

void* allocate(std::size_t size);
void release(void* frame, std::size_t size) noexcept;

} // namespace engine::framepool
