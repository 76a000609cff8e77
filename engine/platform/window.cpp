/*
 * Owns the SDL window, its OpenGL context and the SDL subsystems beneath them. Open acquires these
 * in order and on failure leaves the reason in error_. Close releases whatever was acquired, in
 * reverse, and can run at any stage or repeatedly because each handle and flag is cleared once
 * released.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/render/offscreen_context.h"

namespace hideout {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& s) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = Str("SDL video could not start: ", SDL_GetError());
        return false;
    }
    // Set only after success: SDL counts starts and quits of a subsystem, so Close must match
    // exactly what was started.
    sdlVideo_ = true;
    // Game controllers are optional: without them the keyboard, mouse and touch still work.
    gamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepads_) Log::Warning(Str("Game controllers unavailable: ", SDL_GetError()));
    // SDL applies OpenGL attributes when it creates the window and context, so the request has to
    // come first.
    RequestGlContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ =
        SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!window_) {
        // The message is taken before Close, whose own SDL calls could replace the error text.
        error_ = Str("the window could not be created: ", SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = Str("no OpenGL 3.3 core context: ", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    KeepGraphicsDriversLoaded();
    // The application paces frames itself (time.targetFrameRate); the swap must not wait as well.
    SDL_GL_SetSwapInterval(0);
    fullscreen_ = s.fullscreen;
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (gamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gamepads_ = false;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool fullscreen) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(Str("Fullscreen could not be ", fullscreen ? "entered" : "left", ": ", SDL_GetError()));
        // fullscreen_ keeps its old value here, since the mode did not change.
        return;
    }
    fullscreen_ = fullscreen;
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    // These are pixels, which can outnumber the window's own units on high-density screens.
    if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

}  // namespace hideout
