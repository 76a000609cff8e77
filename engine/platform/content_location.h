#pragma once
// Where a program finds the shipped content, so one binary runs from its build tree and from any
// install prefix: the directory asked for (--content), else the installed layout beside the
// program (PREFIX/bin/hideout -> PREFIX/share/hideout), else the source tree it was built from.
#include <string>

namespace hideout {

struct ContentLookup {
    std::string requested;                       // used as given when not empty
    std::string executableDir;                   // the running program's directory; empty: unknown
    std::string installed = "../share/hideout";  // the installed content, relative to executableDir
    std::string builtIn;                         // the source tree's content/ known at build time
};

// Picks the content directory by the rules above; says on the log where it came from, and what was
// looked for when nothing was found (the built-in path is returned then, so loads report the files).
std::string FindContentDir(const ContentLookup& lookup);

// The running program's own directory (on Linux with symbolic links resolved), or empty when the
// platform cannot tell.
std::string ExecutableDir();

// FindContentDir for this process: its own directory and the source tree it was built from.
std::string ResolveContentDir(const std::string& requested);

}  // namespace hideout
