// Gives the pages of freed memory back to the system. The allocator keeps what a screen let go
// (hundreds of small pictures) in its heap for later use; after a change of screen, when much
// has just been freed, this returns the whole free pages among them. Nothing where the C
// library has no such call.
//
//     engine::returnFreedMemory();  // a frame after a screen let its pictures go
#pragma once

namespace engine {

void returnFreedMemory();

}  // namespace engine
