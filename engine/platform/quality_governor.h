#pragma once
// QualityGovernor: the automatic render quality. Fed the busy time of each frame (its work and the
// swap, not the wait for the next frame), it starts at the best level and steps one level down as
// soon as the median frame of a window runs over the budget, and one level up after a few windows
// in a row well inside it, when the level above is expected to fit: each time a level is left,
// how much dearer it was than the one below is remembered (the medians either side of the change),
// and a return is tried only if the frames now, times that, stay inside the budget. A level that
// had to be left also waits before it is tried again, twice as long each time (forgotten once a
// level has held for a long while). Medians ignore single long frames (a level being built, a
// shader compiling), and frames right after a start or a change are not judged.
#include <vector>

namespace hideout {

class QualityGovernor {
public:
    struct Settings {
        double budget = 1.0 / 60.0;  // [s] a frame at the target rate
        int window = 30;             // frames per decision [Limit: <= kMaxWindow]
        int startWarmUp = 60;        // frames not judged at the start
        int changeWarmUp = 10;       // frames not judged after a change
        double downAbove = 1.0;      // step down when a window's median is over this share of the budget
        double upBelow = 0.55;       // a window under this share has room for the level above...
        int upWindows = 4;           // ...and this many in a row step up,
        double upFit = 0.9;          // if the level above is expected under this share of the budget
        int retryWindows = 8;        // windows a left level waits first (then twice as long each time)
        int holdWindows = 120;       // a level held this long forgets how often it was left
    };
    static constexpr int kMaxWindow = 240;

    explicit QualityGovernor(int levels) : QualityGovernor(levels, Settings{}) {}
    QualityGovernor(int levels, Settings settings);

    // Feeds one frame's busy time [s]; true when the level changed.
    bool Frame(double busySeconds);
    int Level() const { return level_; }  // 0 = the best
    // The median busy time of the last judged window [s].
    double LastMedian() const { return lastMedian_; }

private:
    bool Change(int to);

    Settings settings_;
    int levels_;
    int level_ = 0;
    int skip_;
    int count_ = 0;
    double frames_[kMaxWindow] = {};
    double lastMedian_ = 0.0;
    long windowIndex_ = 0;
    int roomWindows_ = 0;
    long heldSince_ = 0;
    int leftFrom_ = -1;          // the level just left, until the first window below it is judged
    double leftMedian_ = 0.0;    // its median then
    std::vector<long> blockedUntil_;  // per level: the window from which it may be tried again
    std::vector<int> retry_;          // per level: how long it waits next time it is left
    std::vector<double> dearer_;      // per level: its cost over the level below's (1 = unknown)
};

}  // namespace hideout
