#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context. Portrait 540 x 960 by default,
// resizable; F11 (through the input pump) toggles fullscreen. With SDL_VIDEODRIVER=offscreen it
// renders without a display.
#include <string>

struct SDL_Window;

namespace hideout {

struct WindowSettings {
    std::string title = "Hideout";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool visible = true;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and its GL context; false (with Error()) when that is not possible.
    bool Open(const WindowSettings& settings);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    const std::string& Error() const { return error_; }

    void SwapBuffers();
    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool IsFullscreen() const { return fullscreen_; }
    // Size of the drawable area in pixels.
    void DrawableSize(int& width, int& height) const;
    SDL_Window* Handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    bool fullscreen_ = false;
    bool sdlVideo_ = false;
    bool gamepads_ = false;
};

}  // namespace hideout
