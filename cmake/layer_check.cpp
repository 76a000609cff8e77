// hideout-layer-check: fails the build when a source file includes a header of a library its own
// library does not depend on. Run by the build before any library compiles (see
// cmake/hideout_library.cmake and docs/build.md):
//
//   hideout-layer-check MANIFEST SOURCE_ROOT [STAMP]
//
// MANIFEST has one line per library, written by the build from the hideout_library declarations:
//   library <name> <folder relative to SOURCE_ROOT> <every library it may use, transitively>...
// Every "#include "engine/..."" or "#include "game/..."" of a file under a library's folder must
// name a header of that library or of one it may use. Each wrong include is reported as
// "file:line: error: ..." with the edge it would add; the exit code is 1 when there is any, and
// STAMP is written when there is none.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Library {
    std::string name;
    std::string folder;  // "game/characters"
    std::set<std::string> reach;
};

bool IsSource(const fs::path& p) {
    const std::string e = p.extension().string();
    return e == ".h" || e == ".hpp" || e == ".cpp" || e == ".cc" || e == ".inl";
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The quoted path of an #include line, or "".
std::string IncludedPath(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"') return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// The library whose folder holds `path` (the deepest one), or nullptr.
const Library* Owner(const std::vector<Library>& libraries, const std::string& path) {
    const Library* best = nullptr;
    for (const Library& l : libraries)
        if (StartsWith(path, l.folder + "/") && (!best || l.folder.size() > best->folder.size())) best = &l;
    return best;
}

std::string TopFolder(const Library& l) { return l.folder.substr(0, l.folder.find('/')); }

// The folders of `names`, with "engine/*" (or the like) for a whole top folder.
std::string Joined(const std::set<std::string>& names, const std::vector<Library>& libraries) {
    std::map<std::string, bool> whole;
    for (const Library& l : libraries) {
        auto [it, added] = whole.emplace(TopFolder(l), true);
        it->second = it->second && names.count(l.name) > 0;
    }
    std::string out;
    std::set<std::string> listed;
    for (const Library& l : libraries) {
        if (!names.count(l.name)) continue;
        const std::string top = TopFolder(l);
        const std::string item = whole[top] ? top + "/*" : l.folder;
        if (listed.insert(item).second) out += (out.empty() ? "" : ", ") + item;
    }
    return out.empty() ? "nothing else" : out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MANIFEST SOURCE_ROOT [STAMP]\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[2];
    std::vector<Library> libraries;
    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::fprintf(stderr, "%s: cannot read the library list\n", argv[1]);
        return 2;
    }
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream words(line);
        std::string kind;
        Library l;
        if (!(words >> kind) || kind != "library" || !(words >> l.name >> l.folder)) continue;
        for (std::string dep; words >> dep;) l.reach.insert(dep);
        libraries.push_back(std::move(l));
    }

    int errors = 0, files = 0;
    for (const Library& lib : libraries) {
        const fs::path folder = root / lib.folder;
        if (!fs::is_directory(folder)) {
            std::fprintf(stderr, "%s: error: the folder of library %s does not exist\n", folder.string().c_str(),
                         lib.name.c_str());
            ++errors;
            continue;
        }
        std::vector<fs::path> sources;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && IsSource(entry.path())) sources.push_back(entry.path());
        std::sort(sources.begin(), sources.end());
        for (const fs::path& file : sources) {
            // A folder nested in this one that is a library of its own is checked as that library.
            const std::string relative = fs::relative(file, root).generic_string();
            if (Owner(libraries, relative) != &lib) continue;
            ++files;
            std::ifstream in(file);
            int lineNumber = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNumber;
                const std::string path = IncludedPath(line);
                if (!StartsWith(path, "engine/") && !StartsWith(path, "game/")) continue;
                const Library* owner = Owner(libraries, path);
                if (owner == &lib || (owner && lib.reach.count(owner->name))) continue;
                ++errors;
                if (!owner)
                    std::fprintf(
                        stderr,
                        "%s:%d: error: \"%s\" belongs to no library (declare its folder with hideout_library)\n",
                        file.string().c_str(), lineNumber, path.c_str());
                else
                    std::fprintf(stderr, "%s:%d: error: wrong-way include %s -> %s (\"%s\"); %s may use %s\n",
                                 file.string().c_str(), lineNumber, lib.folder.c_str(), owner->folder.c_str(),
                                 path.c_str(), lib.folder.c_str(), Joined(lib.reach, libraries).c_str());
            }
        }
    }
    if (errors > 0) {
        std::fprintf(stderr,
                     "layer check: %d include%s against the declared dependencies (cmake/hideout_library.cmake)\n",
                     errors, errors == 1 ? "" : "s");
        return 1;
    }
    std::printf("layer check: %zu libraries, %d files, every include within the declared dependencies\n",
                libraries.size(), files);
    if (argc > 3) std::ofstream(argv[3]) << "ok\n";
    return 0;
}
