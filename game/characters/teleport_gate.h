#pragma once
// TeleportGate: sends a character that walks into it to its `output` gate. A character that
// arrives inside a gate is remembered there, so it must walk out before that gate sends it on.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hideout {

class Character;
class Collider;

class TeleportGate : public Component {
public:
    Ref<TeleportGate> output;  // may point back at this gate's own partner pair
    std::vector<Ref<Character>> enteredCharacters;

    bool Contains(const Character* character) const;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    void Remove(const Character* character);
};

}  // namespace hideout
