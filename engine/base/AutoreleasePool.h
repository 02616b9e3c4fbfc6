// AutoreleasePool: the references that `create()` functions hand over, released in one go.
//
// The Director drains the pool at the end of every frame and the test harness after each step,
// so an object nobody retained during the frame dies there.
//
//     auto* sprite = engine::Sprite::create("piece.png");  // in the pool
//     engine::AutoreleasePool::getInstance().clear();      // released unless retained
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every object added so far; objects added while clearing wait for the next clear.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

  private:
    AutoreleasePool() = default;
    std::vector<Ref*> _objects;
};

}  // namespace engine
