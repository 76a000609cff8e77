#pragma once
// TestWorld: a headless world with a fixed seed and the virtual clock, stepped by frames or
// seconds, with a private temporary data directory.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace hideout::test {

// A fresh empty directory under the system temp dir, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// The whole file as bytes ("" when it cannot be read).
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    World& W() { return *world_; }
    void StepFrames(int n, double frame = 1.0 / 60.0);
    void StepSeconds(double s, double frame = 1.0 / 60.0) { world_->StepSeconds(s, frame); }
    GameObject* Create(const std::string& name, Transform* parent = nullptr) {
        return world_->CreateObject(name, parent);
    }

    TempDir dataDir_;
    std::string contentDir_;  // empty: the source tree's content/
    std::unique_ptr<World> world_;
    uint64_t seed_ = 12345;
};

}  // namespace hideout::test
