#pragma once
// Bookkeeping of touching pairs from one physics step to the next: which pairs began, which
// persist and which ended. Pairs are keyed by two 32-bit collider ids; every list is sorted by
// key, so events come out in the same order on every run.
#include <cstdint>
#include <vector>

namespace platform::physics_detail {

class PairTracker {
public:
    using Key = uint64_t;
    /// `graceSteps`: a pair that stops touching for at most this many steps and then touches again
    /// neither ends nor begins (Bullet's manifolds drop all points for a step now and then while a
    /// body keeps pressing against another).
    explicit PairTracker(int graceSteps = 0) : grace_(graceSteps) {}

    /// An ordered pair (first, second), e.g. (trigger, other).
    static Key ordered(uint32_t first, uint32_t second) { return (uint64_t(first) << 32) | second; }
    /// An unordered pair: the same key for (a, b) and (b, a).
    static Key unordered(uint32_t a, uint32_t b) { return a < b ? ordered(a, b) : ordered(b, a); }
    static uint32_t first(Key k) { return uint32_t(k >> 32); }
    static uint32_t second(Key k) { return uint32_t(k & 0xffffffffu); }

    /// Notes a pair touching in the step being scanned (duplicates are fine).
    void mark(Key k) { current_.push_back(k); }
    /// Whether the pair touched in the previous step (or within the grace steps before it).
    bool touchedBefore(Key k) const;
    /// Whether the pair touched in the previous step.
    bool touchedLastStep(Key k) const;
    /// Whether the pair stopped touching less than the grace steps ago.
    bool lingers(Key k) const;
    /// Ends the grace of a lingering pair now (it has come apart): if it touches again it begins.
    /// The pair is reported as ended at the next endStep().
    void release(Key k);

    /// Closes the scanned step: `began` gets the pairs new in it, `ended` those that are gone (after
    /// the grace steps); touching() then lists the pairs of this step.
    void endStep(std::vector<Key>& began, std::vector<Key>& ended);
    const std::vector<Key>& touching() const { return previous_; }

    /// Forgets every pair that involves `id` (its collider left the world); returns them.
    std::vector<Key> removeId(uint32_t id);
    void clear();

private:
    struct Lingering {
        Key key;
        int stepsLeft;
    };

    int grace_;
    std::vector<Key> previous_;          ///< sorted, unique
    std::vector<Key> current_;           ///< being filled
    std::vector<Lingering> lingering_;   ///< stopped touching less than grace_ steps ago, sorted by key
    std::vector<Key> released_;          ///< let go of since the last endStep
};

}  // namespace platform::physics_detail
