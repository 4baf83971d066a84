#pragma once
// Memory the program has freed stays with the allocator for reuse, scattered among what is still in
// use, and still counts as the process's. After freeing much at once (a synthesizer and its samples),
// this hands the allocator's free pages back to the system. Takes a few milliseconds: not for a
// thread that must keep time.
void give_back_free_memory();
