// Base of everything the world owns (game objects and their components): carries the
// handle that weak references resolve through, and the pending-destruction mark.
#pragma once

#include "engine/core/Handle.h"

namespace engine {

class Object {
  public:
    Object() : handle_(HandleTable::Acquire(this)) {}
    virtual ~Object() { HandleTable::Release(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    HandleId handle() const { return handle_; }
    // True between Destroy() and the end-of-frame flush that really deletes the object.
    bool destroying() const { return destroying_; }

  private:
    friend class World;
    HandleId handle_;
    bool destroying_ = false;
};

}  // namespace engine
