// Generation-checked handles: the only way to keep hold of an engine object that may be
// destroyed. A slot is reused after its object dies, and the bumped generation makes every
// old handle to it read as null instead of pointing at the newcomer.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Object;

struct HandleId {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
  public:
    static HandleId Acquire(Object* object);
    static void Release(HandleId id);
    // Inline and guard-free: every handle read in the frame comes through here.
    [[gnu::always_inline]] static Object* Resolve(HandleId id) {
        if (id.index == 0 || id.index >= slotCount_) return nullptr;
        const Slot& slot = slotData_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

  private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    // The slots' storage as Acquire last left it, read without the function-static guard.
    // Zero before the first Acquire, so every handle reads as null until then.
    static inline const Slot* slotData_ = nullptr;
    static inline uint32_t slotCount_ = 0;
    static std::vector<uint32_t>& FreeList();
};

// A weak reference to an engine object. Reads as null once the object has been destroyed
// (at the end of the frame in which Destroy was called), never as a dangling pointer.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) id_ = object->handle();
    }
    template <class U>
    Ref(const Ref<U>& other) : id_(other.id()) {
        static_assert(std::is_base_of_v<T, U>, "Ref<T> converts only from a Ref to a derived type");
    }

    T* get() const { return static_cast<T*>(HandleTable::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    HandleId id() const { return id_; }
    void reset() { id_ = {}; }

  private:
    HandleId id_;
};

}  // namespace engine
