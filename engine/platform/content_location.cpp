/*
 * Chooses the content directory and logs the choice. ResolveContentDir gathers the candidates for
 * this process and FindContentDir tries them in order, touching the disk only to ask whether each
 * is a directory.
 */
#include "engine/platform/content_location.h"

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/core/log.h"

namespace hideout {
namespace fs = std::filesystem;

namespace {
// The error code overload makes an unreadable path count as no directory instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p, ec);
}
}  // namespace

std::string FindContentDir(const ContentLookup& lookup) {
    if (!lookup.requested.empty()) {
        // A wrong request only earns a warning; falling back would hide the mistake.
        if (!IsDirectory(lookup.requested))
            Log::Warning(Str("content: '", lookup.requested, "' (asked for) is not a directory"));
        return lookup.requested;
    }
    fs::path installed;
    if (!lookup.executableDir.empty()) {
        // Normalising is purely textual: /opt/bin with ../share/hideout gives /opt/share/hideout.
        installed = (fs::path(lookup.executableDir) / lookup.installed).lexically_normal();
        if (IsDirectory(installed)) {
            Log::Info(Str("content: ", installed.string(), " (installed beside the program)"));
            return installed.string();
        }
    }
    if (IsDirectory(lookup.builtIn)) {
        Log::Info(Str("content: ", lookup.builtIn, " (the source tree's)"));
        return lookup.builtIn;
    }
    Log::Error(Str("content: not found; looked in ",
                   installed.empty() ? std::string("(program location unknown)") : installed.string(), " and ",
                   lookup.builtIn, "; give the content directory with --content DIR"));
    return lookup.builtIn;
}

std::string ExecutableDir() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init; ends with a separator
    if (!base) return {};
    fs::path dir(base);
    SDL_free(base);
    // The trailing separator makes parent_path drop just that: "/opt/bin/" becomes "/opt/bin".
    return dir.lexically_normal().parent_path().string();
}

std::string ResolveContentDir(const std::string& requested) {
    ContentLookup lookup;
    lookup.requested = requested;
    if (requested.empty()) lookup.executableDir = ExecutableDir();
    lookup.builtIn = HIDEOUT_CONTENT_DIR;
    return FindContentDir(lookup);
}

}  // namespace hideout
