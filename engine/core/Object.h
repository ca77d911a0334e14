#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object dies.
struct Anchor {
    Object* target;
};
}  // namespace detail

// Base of everything that lives in a scene. Owns the anchor that Refs watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<detail::Anchor>& GetAnchor() const { return anchor_; }

private:
    uint64_t instanceId_;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace eng
