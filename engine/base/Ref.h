// Ref: the reference count shared by nodes, actions, textures and frames.
//
// An object starts with one reference owned by whoever made it. `create()` functions hand that
// reference to the autorelease pool, which the Director drains once per frame; anything that
// keeps the object retains it (a parent its children, a RefPtr its pointee).
//
//     auto* node = engine::Node::create();   // owned by the pool until the frame ends
//     parent->addChild(node);                // now owned by the parent
#pragma once

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Gives one reference to the autorelease pool, which releases it when it is next drained.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;

  private:
    unsigned _referenceCount = 1;
};

// Makes T the usual way: new, init(), autorelease; nullptr when init() fails.
template <typename T, typename... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T(static_cast<Args&&>(args)...);
    if (!object->init()) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
