/*
 * Numbers objects upwards from 1 and marks the shared control block dead on destruction.
 */
#include "engine/core/object.h"

namespace hideout {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : control_(std::make_shared<ObjectControl>()), id_(g_nextId++) { control_->object = this; }

Object::~Object() {
    control_->alive = false;
    control_->object = nullptr;
}

}  // namespace hideout
