/*
 * Numbers objects from 1 upward and clears the shared anchor when one is destroyed.
 */
#include "engine/core/Object.h"

namespace eng {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : instanceId_(g_nextInstanceId++), anchor_(std::make_shared<detail::Anchor>(detail::Anchor{this})) {}

Object::~Object() { anchor_->target = nullptr; }

}  // namespace eng
