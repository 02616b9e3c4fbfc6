// WPoolObject: what sprites, labels and screens share as objects of the node pool.
//
// Entering and leaving the stage run the node's plain behaviour only, so that a pooled object
// behaves the same every time it comes back. onClear gives the object and every pooled node
// inside it back to the pool.
//
//     class WSprite : public engine::Sprite, public WPoolObject { ... };
//     sprite->onClear();   // back to the pool, with its pooled children
#pragma once

class WPoolObject {
  public:
    virtual ~WPoolObject() = default;

    virtual void onEnter() = 0;
    virtual void onExit() = 0;
    virtual void onClear();
};
