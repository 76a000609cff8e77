/*
 * Parses into ordered JSON, so that Keys() can return the field names in the order they stand in
 * the file.
 */
#pragma once
// Helpers for the services tests: reading JSON-lines files and writing small data files.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hideout::test {

// A missing file gives an empty list, and a malformed line throws, which fails the test.
inline std::vector<nlohmann::ordered_json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

inline void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text can be read on return;
    // an existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> Keys(const nlohmann::ordered_json& obj) {
    std::vector<std::string> k;
    for (auto it = obj.begin(); it != obj.end(); ++it) k.push_back(it.key());
    return k;
}

}  // namespace hideout::test
