#pragma once
// RadarHudMediator: while a hide play lasts, the in-play display's arrow points at the seeker
// (unit 0) whenever it is off screen: the arrow sits where the line from the screen's centre to
// the seeker crosses the screen's border, kept its own half size inside the edges, and turns
// towards the seeker. A seeker behind the camera is pointed at where it is, not at its mirror
// image in front.
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/alternative/core/inject.h"
#include "game/alternative/core/mediator.h"
#include "game/alternative/level/level_view.h"
#include "game/alternative/ui/game_hud.h"

namespace hideout {
class Camera;
}

namespace hideout::alt {

class Timer;

class RadarHudMediator : public ViewMediator<GameHud> {
public:
    // Where the arrow goes for a seeker at screen point `p` (pixels, y up, origin bottom-left; z
    // the distance in front of the camera) on a `screen`-sized screen, with the arrow's margins
    // `min` and `max` (its half size from the edges). False when the seeker is on screen (inside
    // the margins and in front) and no arrow shows; else `at` is the arrow's centre (pixels, y up)
    // and `angle` its turn about the screen normal (degrees counter-clockwise, 0: pointing up).
    static bool PlaceArrow(vec3 p, vec2 screen, vec2 min, vec2 max, vec2& at, float& angle);

    static constexpr auto InjectFields() {
        return injection::Fields<RadarHudMediator>()
            .Private<&RadarHudMediator::_timer, &RadarHudMediator::_levelView>();
    }

protected:
    void Show() override;
    void Hide() override;

private:
    void OnPostTick();
    void ShowArrow(bool show);

    std::shared_ptr<Timer> _timer;
    Ref<LevelView> _levelView;
    Ref<Camera> _camera;
    float _minX = 0.0f, _maxX = 0.0f, _minY = 0.0f, _maxY = 0.0f;  // [px] the arrow's centre stays inside
};

}  // namespace hideout::alt
