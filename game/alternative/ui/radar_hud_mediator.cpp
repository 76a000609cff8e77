#include "game/alternative/ui/radar_hud_mediator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/alternative/core/timer.h"
#include "game/alternative/ui/line_intersection.h"
#include "game/alternative/units/unit_view.h"

namespace hideout::alt {

bool RadarHudMediator::PlaceArrow(vec3 p3, vec2 screen, vec2 min, vec2 max, vec2& at, float& angle) {
    // A point in the camera's own plane projects nowhere.
    if (!std::isfinite(p3.x) || !std::isfinite(p3.y) || !std::isfinite(p3.z)) return false;
    const bool behind = p3.z < 0.0f;
    vec2 p(p3.x, p3.y);
    if (!behind && p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y) return false;
    const vec2 c = screen * 0.5f;
    vec2 d = p - c;
    if (behind) {
        // The projection of a point behind the camera is its mirror image through the centre:
        // turn it back and take it well past the border that way.
        d = -d;
        if (glm::length(d) < 1e-3f) d = vec2(0.0f, -1.0f);
        p = c + glm::normalize(d) * (screen.x + screen.y);
    }
    // The border the line from the centre crosses: right, left, bottom, top.
    const vec2 corners[4][2] = {{{screen.x, 0.0f}, {screen.x, screen.y}},
                                {{0.0f, 0.0f}, {0.0f, screen.y}},
                                {{0.0f, 0.0f}, {screen.x, 0.0f}},
                                {{0.0f, screen.y}, {screen.x, screen.y}}};
    vec2 q = p;
    for (const auto& edge : corners) {
        vec2 hit;
        if (LineIntersection::FindIntersection(c, p, edge[0], edge[1], true, hit)) {
            q = hit;
            break;
        }
    }
    q = glm::clamp(q, min, max);
    vec2 direction = p - q;
    // Between the margins and the border (or clamped onto itself) the seeker is where the arrow
    // is: point from the centre instead of along a zero vector.
    if (glm::length(direction) < 1e-3f) direction = d;
    if (glm::length(direction) < 1e-3f) direction = vec2(0.0f, -1.0f);
    direction = glm::normalize(direction);
    at = q;
    angle = glm::degrees(std::atan2(direction.y, direction.x)) - 90.0f;
    return true;
}

void RadarHudMediator::Show() {
    _camera = Ref<Camera>(Camera::Main());
    if (_timer) _timer->POST_TICK().Add(Callback<>::Member(this, &RadarHudMediator::OnPostTick));
    ShowArrow(false);
}

void RadarHudMediator::Hide() {
    ShowArrow(false);
    if (_timer) _timer->POST_TICK().Remove(Callback<>::Member(this, &RadarHudMediator::OnPostTick));
}

void RadarHudMediator::ShowArrow(bool show) {
    const GameHud* hud = _view.Get();
    if (RectTransform* arrow = hud ? hud->trRadarIcon.Get() : nullptr)
        if (arrow->GetGameObject()->ActiveSelf() != show) arrow->GetGameObject()->SetActive(show);
}

void RadarHudMediator::OnPostTick() {
    const GameHud* hud = _view.Get();
    RectTransform* arrow = hud ? hud->trRadarIcon.Get() : nullptr;
    const LevelView* level = _levelView.Get();
    const Camera* camera = _camera.Get();
    const UnitView* seeker = level && !level->units.empty() ? level->units[0].Get() : nullptr;
    if (!arrow || !camera || !seeker) return;
    // The margins follow the window, which may change size during a play.
    const World& world = arrow->GetWorld();
    const vec2 screen(float(world.screen.width), float(world.screen.height));
    // Its size unturned: the box round the turned arrow would change with its angle.
    const Canvas* canvas = arrow->GetCanvas();
    const vec2 half = arrow->Size() * (canvas ? canvas->ScaleFactor() : 1.0f) * 0.5f;
    _minX = half.x;
    _maxX = screen.x - half.x;
    _minY = half.y;
    _maxY = screen.y - half.y;
    // Screen points run down from the top; the arrow's sums run up from the bottom.
    const vec3 s = camera->WorldToScreenPoint(seeker->GetTransform().Position());
    vec2 at;
    float angle = 0.0f;
    if (!PlaceArrow(vec3(s.x, screen.y - s.y, s.z), screen, vec2(_minX, _minY), vec2(_maxX, _maxY), at, angle)) {
        ShowArrow(false);
        return;
    }
    ShowArrow(true);
    arrow->SetScreenPosition(vec2(at.x, screen.y - at.y));
    arrow->GetTransform().SetLocalEulerAngles(vec3(0.0f, 0.0f, angle));
}

}  // namespace hideout::alt
