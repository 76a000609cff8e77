#pragma once
// AnimationType: what a unit's body plays. The names are those of the body controller's states.
#include <cstdint>
#include <string_view>

namespace hideout::alt {

enum class AnimationType : int32_t {
    Idle = 0,
    Walk = 1,
    Died = 2,
};

// "Idle", "Walk" or "Died".
constexpr std::string_view AnimationTypeName(AnimationType type) {
    switch (type) {
        case AnimationType::Idle:
            return "Idle";
        case AnimationType::Walk:
            return "Walk";
        case AnimationType::Died:
            return "Died";
    }
    return "Idle";
}

}  // namespace hideout::alt
