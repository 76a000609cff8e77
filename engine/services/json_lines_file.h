#pragma once
// JsonLinesFile: an append-only file of one JSON object per line, flushed after every line so a
// crash loses at most the line being written. An empty path records nothing.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

namespace hideout {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void Append(const nlohmann::ordered_json& record);
    const std::string& Path() const { return path_; }
    size_t LinesWritten() const { return lines_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    size_t lines_ = 0;
};

}  // namespace hideout
