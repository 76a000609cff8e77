#pragma once
// UiSystem: the UI event system and drawer. In the events phase it routes every pointer (the mouse,
// or each touch) to the top-most raycast target under it: canvases by sorting order, then
// hierarchy order (later siblings on top). Press and release on the same control is a click;
// the pressed control gets drags and the release wherever the pointer goes. It then feeds keys to
// the focused input field and the joysticks. Before each render it lays out every canvas and
// submits the quads, back to front, to the renderer's overlay list.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/draw2d.h"
#include "engine/ui/pointer_event.h"

namespace hideout {

class Button;
class Canvas;
class Font;
class Graphic;
class InputField;
class Joystick;
struct UiRect;
struct UiMatrix;

class UiSystem : public WorldSystem {
public:
    UiSystem();
    ~UiSystem() override;

    // The world's UI system, added on first use.
    static UiSystem& Get(World& world);

    // --- Hit testing ---
    // The top-most raycast target under a window pixel (groups that block no raycasts are
    // skipped), or nullptr.
    Graphic* RaycastTop(World& world, vec2 pixel) const;
    // Whether the pointer (-1 = mouse / primary, or a touch id) is over a UI control.
    bool IsPointerOverUi(int pointerId = -1) const;
    bool IsPointerOverGameObject(int pointerId = -1) const { return IsPointerOverUi(pointerId); }

    // --- Scripts and tests ---
    // An active, enabled, interactable button named `name` whose groups are visible (alpha > 0)
    // and block raycasts; nullptr when there is none.
    Button* FindVisibleButton(World& world, std::string_view name) const;
    // Every such button, whatever its name (what a player sees to press).
    void VisibleButtons(World& world, std::vector<Button*>& out) const;
    // Where a finger tapping the middle of the visible button `name` would land: `button` is that
    // button (nullptr when there is none), `reached` whether the touch would get to it, and
    // `covering` the raycast target it would hit instead (a panel over it; nullptr when nothing
    // takes the touch there).
    struct TouchCheck {
        Button* button = nullptr;
        bool reached = false;
        GameObject* covering = nullptr;
    };
    TouchCheck CheckTouch(World& world, std::string_view name) const;
    // Clicks that button; false (and a warning) when there is no such visible button.
    bool PressButtonNamed(World& world, std::string_view name);
    // The same in the system's own world.
    Button* FindVisibleButton(std::string_view name) const {
        return world_ ? FindVisibleButton(*world_, name) : nullptr;
    }
    bool PressButtonNamed(std::string_view name) { return world_ && PressButtonNamed(*world_, name); }

    // --- Drawing ---
    // Lays out every canvas and appends its quads, back to front.
    void BuildDrawList(World& world, Draw2DList& out);
    // The font Text uses when none is set: content/fonts/DejaVuSans.ttf, or the built-in font.
    std::shared_ptr<Font> DefaultFont();
    void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }

    InputField* FocusedInputField() const { return focused_.Get(); }
    void SetFocus(InputField* field);

    // Registries kept by the components themselves (OnEnable / OnDisable).
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddJoystick(Joystick* joystick);
    void RemoveJoystick(Joystick* joystick);

    void OnPhase(FramePhase phase, World& world) override;
    void OnObjectDestroyed(GameObject& object) override;

private:
    struct PointerState {
        int id = -1;
        bool down = false;
        vec2 position{0};
        vec2 pressPosition{0};
        Ref<Component> pressed;  // the handler that got the press
        Ref<Component> hovered;
        bool overUi = false;
        bool seen = false;
        bool routed = false;  // the mouse has been routed once
    };
    struct Target {
        Graphic* graphic;
        int canvasOrder;
    };

    void RoutePointers(World& world);
    void RoutePointer(World& world, PointerState& p, bool nowDown, vec2 position);
    PointerState& StateFor(int id);
    void SortCanvases();
    void DrawNode(GameObject& node, const UiRect& parentRect, const UiMatrix& parentMap, float alpha, float scaleFactor,
                  vec4 clip, Draw2DList& out) const;
    void RaycastNode(GameObject& node, const UiRect& parentRect, const UiMatrix& parentMap, vec2 pixel,
                     Graphic*& hit) const;
    void HookRenderer(World& world);

    std::vector<PointerState> pointers_;
    std::vector<Canvas*> canvases_;  // enabled canvases, sorted by sortingOrder before use
    std::vector<Joystick*> joysticks_;
    Ref<InputField> focused_;
    std::shared_ptr<Font> defaultFont_;
    World* world_ = nullptr;
    bool rendererHooked_ = false;
};

// The component implementing PointerHandler on `object` or its nearest ancestor, or nullptr.
Component* FindPointerHandler(GameObject* object);

}  // namespace hideout
