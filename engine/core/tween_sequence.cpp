/*
 * Plays a list of child tweens and callbacks as if it were one tween. The builder methods fill a
 * SequenceCore's items; once running, Apply turns eased progress into a position in seconds, RunTo
 * moves the cursor there and Seek puts each child at its own local time. Adopted children are
 * marked nested and from then on depend on the sequence for their progress and their end. The
 * builders refuse changes once the sequence has started, so the timeline stays fixed while it
 * plays.
 */
#include "engine/core/tween_sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/tween_manager.h"

namespace hideout {
namespace detail {

// The timeline. Items run in the order they were added; the cursor is the last position reached.
struct SequenceCore final : TweenCore {
    struct Item {
        // Seconds from the start of the timeline to where the child's delay begins; Seek subtracts
        // the delay itself.
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool fired = false;  // this loop: callback called / tween completed
    };
    std::vector<Item> items;
    // Can lag behind duration, because Insert and InsertCallback lengthen the timeline without
    // moving it. After a 1 s tween inserted at 5 into an empty sequence, duration is 6 but the
    // next Append still starts at 0.
    double appendAt = 0.0;   // end of the timeline so far
    double lastStart = 0.0;  // start of the last tween item (for Join)
    double cursor = 0.0;
    // The loop the cursor belongs to; Apply compares it with CurrentLoop() to notice that a loop
    // has ended.
    int cursorLoop = 0;

    // The delay counts once, not per loop: delay 0.5, duration 1 and 3 loops span 3.5 s.
    static double Span(const TweenCore& t) { return double(t.delay) + double(t.duration) * std::max(1, t.loops); }

    // Only lengthens, so a short item inserted early cannot cut off a longer one.
    void Extend(double end) { duration = float(std::max(double(duration), end)); }

    // Puts a child tween at `local` seconds into its own run (its delay included).
    static void Seek(Item& item, double local, bool forward) {
        TweenCore& c = *item.tween;
        // A child that was killed or lost its target drops out alone; the rest of the timeline
        // goes on.
        if (c.killed || !c.TargetAlive()) return;
        const double intoRun = local - double(c.delay);
        if (intoRun < 0.0) {
            if (c.started && !forward) c.ApplyAt(0.0, 0);  // back before it began: its start value
            return;
        }
        // The first time the position passes the delay, the child is started here. The timeline
        // has already counted the delay through intoRun, so none is left to wait. started survives
        // Rewind, so later loops do not run Startup again.
        if (!c.started) {
            c.started = true;
            c.delayLeft = 0.0;
            c.Startup();
            if (!c.TargetAlive()) return;
        }
        const int loops = std::max(1, c.loops);
        const double total = double(c.duration) * loops;
        // Past its end a child is held at the end of its last loop. Moving forwards, fired lets
        // this happen once until Rewind clears it; moving backwards the end value is applied
        // without a completion call.
        if (intoRun >= total) {
            if (item.fired && forward) return;
            c.elapsed = total;
            c.ApplyAt(c.duration, loops - 1);
            c.Call(c.onUpdate);
            if (forward && !item.fired) {
                item.fired = true;
                c.Call(c.onComplete);
            }
            return;
        }
        c.elapsed = intoRun;
        // With duration 0.5 and intoRun 1.2, loop is 2 and the position inside it is 0.2.
        const int loop = c.duration > 0.0f ? int(std::floor(intoRun / c.duration)) : 0;
        c.ApplyAt(intoRun - double(loop) * c.duration, loop);
        c.Call(c.onUpdate);
    }

    // Forwards, items go in list order, so of two tweens writing the same value the one added
    // later wins. Backwards the order is reversed, so the earlier one has the last word. killed is
    // tested before each item because a callback may end the sequence.
    void RunTo(double pos) {
        // Equality counts as forwards: the cursor begins at 0, and a callback placed at 0 must
        // still fire when the first position is 0.
        if (pos >= cursor) {
            for (size_t i = 0; i < items.size() && !killed; ++i) {
                Item& item = items[i];
                if (item.start > pos) continue;
                if (item.tween) {
                    if (item.start + Span(*item.tween) < cursor && item.fired) continue;  // long done
                    Seek(item, pos - item.start, true);
                } else if (!item.fired) {
                    // Marked before the call, and also when the target is gone, in which case the
                    // callback is used up without running.
                    item.fired = true;
                    if (item.callback && TargetAlive()) item.callback();
                }
            }
        } else {
            for (size_t i = items.size(); i-- > 0 && !killed;) {
                Item& item = items[i];
                // Only tweens the old cursor had reached can need undoing; callbacks do nothing on
                // the way back.
                if (item.tween && item.start <= cursor) Seek(item, pos - item.start, false);
            }
        }
        cursor = pos;
    }

    // Prepares the next loop: callbacks and completions may fire again, and started children
    // return to their first value, last item first, so the earliest item's start value is the one
    // that remains.
    void Rewind() {
        for (size_t i = items.size(); i-- > 0;) {
            Item& item = items[i];
            item.fired = false;
            if (item.tween && item.tween->started && !item.tween->killed && item.tween->TargetAlive())
                item.tween->ApplyAt(0.0, 0);
        }
        cursor = 0.0;
    }

    void Apply(float eased, int) override {
        // An ease that overshoots is clamped, since the timeline has nothing before 0 or after its
        // end. With duration 2, an eased value of 0.25 gives 0.5 s.
        const double pos = std::clamp(double(eased), 0.0, 1.0) * duration;
        const int loop = CurrentLoop();
        if (loop != cursorLoop && loopType != LoopType::Yoyo) {
            // Finish the loop that ended, replay any loop skipped by a long frame, then restart.
            const int skipped = std::min(loop - cursorLoop - 1, 16);
            RunTo(duration);
            // Going from loop 0 to loop 3 skips two loops, which are played in full here. The cap
            // of 16 bounds the work after a very long frame.
            for (int i = 0; i < skipped && !killed; ++i) {
                Rewind();
                RunTo(duration);
            }
            Rewind();
        }
        cursorLoop = loop;
        if (!killed) RunTo(pos);
    }

    void OnEnd() override {
        for (Item& item : items)
            if (item.tween) item.tween->MarkKilled();  // quietly, with the sequence
    }
};

}  // namespace detail

namespace {
// Gives null for an empty pointer or a plain tween, and the builders then leave everything
// unchanged.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& c) {
    return dynamic_cast<detail::SequenceCore*>(c.get());
}

// Takes `tween` over from the manager; false (logged) when it cannot join a timeline.
bool Adopt(detail::SequenceCore& seq, const std::shared_ptr<detail::TweenCore>& t) {
    if (!t || !t->Active()) return false;
    if (t.get() == &seq || t->nested || t->started || t->elapsed > 0.0) {
        Log::Warning("TweenSequence: a tween can join a sequence only once and before it starts; ignored");
        return false;
    }
    if (seq.started) {
        Log::Warning("TweenSequence: the sequence is already running; tween ignored");
        return false;
    }
    if (t->loops < 0) {
        Log::Warning("TweenSequence: an endless tween runs one loop inside a sequence");
        t->loops = 1;
    }
    t->nested = true;
    return true;
}
}  // namespace

TweenSequence& TweenSequence::Insert(float time, const Tween& tween) {
    auto seqCore = Lock();
    detail::SequenceCore* seq = AsSequence(seqCore);
    auto t = CoreOf(tween);
    if (!seq || !Adopt(*seq, t)) return *this;
    // A negative or NaN time becomes 0, as std::max keeps its first argument when the comparison
    // is false.
    const double start = std::max(0.0, double(time));
    seq->items.push_back({start, t, {}, false});
    seq->lastStart = start;
    seq->Extend(start + detail::SequenceCore::Span(*t));
    return *this;
}

// Tweens of 1 s and 0.5 s appended to an empty timeline start at 0 and 1 and leave appendAt at
// 1.5.
TweenSequence& TweenSequence::Append(const Tween& tween) {
    auto seqCore = Lock();
    auto seq = AsSequence(seqCore);
    if (!seq) return *this;
    const double at = seq->appendAt;
    Insert(float(at), tween);
    if (!seq->items.empty() && seq->items.back().tween == CoreOf(tween))
        seq->appendAt = at + detail::SequenceCore::Span(*seq->items.back().tween);
    return *this;
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    auto seqCore = Lock();
    auto seq = AsSequence(seqCore);
    if (!seq) return *this;
    // Callbacks and intervals do not change lastStart, so a Join after an AppendInterval still
    // goes with the last tween.
    const double at = seq->lastStart;
    Insert(float(at), tween);
    if (!seq->items.empty() && seq->items.back().tween == CoreOf(tween))
        seq->appendAt = std::max(seq->appendAt, at + detail::SequenceCore::Span(*seq->items.back().tween));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    auto seqCore = Lock();
    if (auto* seq = AsSequence(seqCore); seq && !seq->started && std::isfinite(seconds) && seconds > 0) {
        seq->appendAt += seconds;
        // The total length grows too, so an interval at the very end is played as a pause before
        // the sequence completes.
        seq->Extend(seq->appendAt);
    }
    return *this;
}

// Does not move appendAt, so a tween appended next starts at the same moment; the callback runs
// first there because it comes earlier in the items.
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    auto seqCore = Lock();
    auto seq = AsSequence(seqCore);
    return seq ? InsertCallback(float(seq->appendAt), std::move(callback)) : *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> callback) {
    auto seqCore = Lock();
    detail::SequenceCore* seq = AsSequence(seqCore);
    if (!seq || seq->started || !callback) return *this;
    const double at = std::max(0.0, std::isfinite(time) ? double(time) : 0.0);
    seq->items.push_back({at, nullptr, std::move(callback), false});
    seq->Extend(at);
    return *this;
}

float TweenSequence::Length() const {
    auto c = Lock();
    return c ? c->duration : 0.0f;
}

std::shared_ptr<detail::TweenCore> detail::MakeSequenceCore() {
    auto core = std::make_shared<detail::SequenceCore>();
    core->ease = Ease::Linear;
    return core;
}

}  // namespace hideout
