#include "game/flow/play_boosters.h"

#include "game/boosters/booster.h"
#include "game/characters/character.h"

namespace hideout {

nlohmann::ordered_json PlayBoosters::Names() const {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (BoosterKind kind : kBoosterKinds)
        if (IsGranted(kind)) names.push_back(BoosterKindName(kind));
    return names;
}

void PlayBoosters::Use(BoosterKind kind, Character* character) {
    if (!IsGranted(kind)) return;
    granted_[Index(kind)] = false;
    if (character)
        if (Booster* booster = Booster::Of(kind)) booster->ApplyTo(*character);
}

void PlayBoosters::StopAll() {
    // In this order: the end lines of the boosters a clear cuts short come in it.
    for (BoosterKind kind : {BoosterKind::SpeedUp, BoosterKind::Invisible, BoosterKind::IgnoreWall})
        if (Booster* booster = Booster::Of(kind)) booster->Stop();
}

}  // namespace hideout
