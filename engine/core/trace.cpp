/*
 * Builds each event into one line of JSON and sends it to a file, to a list in memory, or to both.
 * The outputs are globals shared by the whole process. Emit does nothing until Open or
 * KeepInMemory turns one on.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hideout {
namespace {
std::FILE* g_file = nullptr;
std::string g_path;
bool g_keep = false;
std::vector<std::string> g_lines;
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    if (path.empty()) return true;
    g_path = path;
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) Log::Error(Str("Cannot open the trace file '", path, "': ", std::strerror(errno)));
    return g_file != nullptr;
}

void Trace::Close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void Trace::KeepInMemory(bool keep) { g_keep = keep; }
const std::vector<std::string>& Trace::Lines() { return g_lines; }
void Trace::ClearMemory() { g_lines.clear(); }
bool Trace::Enabled() { return g_file || g_keep; }

void Trace::Emit(std::string_view event, const nlohmann::ordered_json& fields) {
    if (!g_file && !g_keep) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    // Events emitted before a world exists are stamped 0.
    double t = World::HasCurrent() ? World::Current().time.RealtimeSinceStartup() : 0.0;
    // Rounds to milliseconds: 1.23456 becomes 1.235.
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["event"] = std::string(event);
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    // Invalid UTF-8 is replaced; the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (g_file) {
        const bool written = std::fputs(text.c_str(), g_file) >= 0 && std::fputc('\n', g_file) != EOF;
        // Flushing after each line hands it to the system at once, so a later crash does not lose
        // it.
        if (!written || std::fflush(g_file) != 0) {
            // A full disk or a device that refuses: said once, and the trace stops (the game goes on).
            Log::Error(Str("Cannot write the trace file '", g_path, "': ", std::strerror(errno),
                           "; no further trace lines are written"));
            Close();
        }
    }
    // Still runs when the file write has just failed.
    if (g_keep) g_lines.push_back(text);
}

}  // namespace hideout
