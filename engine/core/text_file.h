#pragma once
// ReadTextFile: a whole file for a loader of outside data. A file larger than the loader can use
// is refused before it is read, and one that exists but cannot be read (permissions, a directory
// or device in its place) is told apart from one that is missing, so the caller can leave it
// alone instead of treating it as damaged.
#include <cstddef>
#include <string>

namespace hideout {

enum class TextFileStatus { Ok, Missing, Unreadable, TooLarge };

struct TextFile {
    TextFileStatus status = TextFileStatus::Missing;
    std::string text;   // the bytes, when Ok
    std::string error;  // why it was not read ("Permission denied", "2000000 bytes, larger than ...")
    bool Ok() const { return status == TextFileStatus::Ok; }
};

// Reads `path` whole when it is a regular file of at most `maxBytes`.
TextFile ReadTextFile(const std::string& path, size_t maxBytes);

}  // namespace hideout
