#pragma once
// BoosterKind: the three boosters, and their one name: in level files ("kind"), in the event
// trace ("booster" and "play_started" lines) and in log lines.
#include <optional>
#include <string_view>

namespace hideout {

enum class BoosterKind { Invisible = 0, SpeedUp = 1, IgnoreWall = 2 };

inline constexpr BoosterKind kBoosterKinds[] = {BoosterKind::Invisible, BoosterKind::SpeedUp, BoosterKind::IgnoreWall};

// "invisible", "speed", "ignore_wall".
constexpr const char* BoosterKindName(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::Invisible:
            return "invisible";
        case BoosterKind::SpeedUp:
            return "speed";
        case BoosterKind::IgnoreWall:
            return "ignore_wall";
    }
    return "unknown";
}

// The kind a name stands for, or nothing.
constexpr std::optional<BoosterKind> BoosterKindNamed(std::string_view name) {
    for (BoosterKind kind : kBoosterKinds)
        if (name == BoosterKindName(kind)) return kind;
    return std::nullopt;
}

// The booster of one of the start screen's offers, numbered as its buttons send them: 0 speed,
// 1 invisibility, 2 passing through walls; nothing for another number.
constexpr std::optional<BoosterKind> StartOfferBooster(int offer) {
    switch (offer) {
        case 0:
            return BoosterKind::SpeedUp;
        case 1:
            return BoosterKind::Invisible;
        case 2:
            return BoosterKind::IgnoreWall;
        default:
            return std::nullopt;
    }
}

}  // namespace hideout
