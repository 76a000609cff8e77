/*
 * Creates a hidden SDL window with an OpenGL context and keeps the libraries behind it loaded.
 * Construction runs in stages, video subsystem, window, context, and stops at the first failure
 * with the reason in error_. The destructor undoes just the stages that were reached.
 */
#include "engine/render/offscreen_context.h"

#include <cstdlib>

#include <dlfcn.h>
#include <link.h>

#include <SDL2/SDL.h>

#include "engine/core/log.h"

namespace hideout {

void KeepGraphicsDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // RTLD_NOLOAD only finds libraries that are already loaded, and RTLD_NODELETE then
            // pins them. The main program reports an empty name and is skipped.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

void RequestGlContext(int alphaBits) {
    // A function-local static, so the extra reference is taken on the first call only. SDL video
    // must already be running by then.
    static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverPinned;
    // Attributes affect only windows and contexts created afterwards.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (alphaBits > 0) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, alphaBits);
}

OffscreenContext::OffscreenContext(int width, int height) : width_(width), height_(height) {
    // Without a display the offscreen driver gives a GL context through EGL (Mesa llvmpipe).
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = Str("SDL video could not start: ", SDL_GetError());
        return;
    }
    sdlInit_ = true;
    RequestGlContext(8);
    window_ = SDL_CreateWindow("hideout-offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
        error_ = Str("no window for a GL context: ", SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = Str("no OpenGL 3.3 core context: ", SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Comes last because creating the context can load further driver libraries, which an earlier
    // call would miss.
    KeepGraphicsDriversLoaded();
}

OffscreenContext::~OffscreenContext() {
    // The context goes before its window, and both before the video subsystem.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::SwapBuffers() {
    if (context_) SDL_GL_SwapWindow(window_);
}

void OffscreenContext::MakeCurrent() {
    if (context_) SDL_GL_MakeCurrent(window_, context_);
}

}  // namespace hideout
