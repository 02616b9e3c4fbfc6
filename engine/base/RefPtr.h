// RefPtr: a counted reference to a Ref object, for containers and members that keep objects.
//
//     engine::RefPtr<engine::Texture2D> kept = cache.addImage("tile.png");  // retained
//     kept.reset();                                                          // released
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Retains an object when given a raw pointer or a copy and releases it on reset or destruction,
// while a move passes the reference on with the count unchanged. Each assignment builds a
// temporary and swaps, so the new object is held before the old one is let go. The reference is an
// extra one: an object fresh from new still has its maker's reference to give up.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) {
        if (_object) {
            _object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // Self-assignment works: a count of 1 rises to 2 and falls back to 1 without touching 0.
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        // The member is cleared before the release, which may run a destructor that reaches this
        // pointer again; it then finds null and cannot release twice.
        if (T* old = std::exchange(_object, nullptr)) {
            old->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a._object == b._object; }
    friend bool operator==(const RefPtr& a, const T* b) { return a._object == b; }

  private:
    T* _object = nullptr;
};

}  // namespace engine
