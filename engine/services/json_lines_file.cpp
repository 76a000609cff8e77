#include "engine/services/json_lines_file.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace hideout {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
    if (path_.empty() || failed_) return;
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "ab");
        if (!file_) {
            failed_ = true;
            Log::Error(Str(path_, ": cannot open for appending (", std::strerror(errno), "); records are dropped"));
            return;
        }
    }
    const std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failed_ = true;
        Log::Error(Str(path_, ": write failed (", std::strerror(errno), "); further records are dropped"));
        return;
    }
    ++lines_;
}

}  // namespace hideout
