#pragma once
// OffscreenContext: a hidden OpenGL 3.3 core context for render tests and tools, made through
// SDL (the offscreen video driver when SDL_VIDEODRIVER is unset). Check Available(); when it is
// false, Error() says why (tests skip with it).
#include <string>

struct SDL_Window;

namespace hideout {

// Keeps every shared library loaded so far in memory until exit. Called once a GL context exists:
// Mesa's driver keeps process-wide allocations, and unloading it between contexts would turn them
// into leak reports without a name (the sanitizers' suppressions match library names).
void KeepGraphicsDriversLoaded();

// Before a GL window is made: keeps the GL driver loaded until exit (one extra reference, for the
// same reason) and asks for the context the renderer needs: OpenGL 3.3 core, double-buffered,
// a 24-bit depth buffer and, when `alphaBits` > 0, that many bits of alpha.
void RequestGlContext(int alphaBits = 0);

class OffscreenContext {
public:
    explicit OffscreenContext(int width = 64, int height = 64);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool Available() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    void MakeCurrent();
    // Presents the default framebuffer (waits for the frame's drawing to finish).
    void SwapBuffers();
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
    int width_, height_;
    bool sdlInit_ = false;
};

}  // namespace hideout
