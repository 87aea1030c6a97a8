#pragma once
// Finds which key of a language table a text is translated by, in one pass over the text: the
// first key, in the table's order (longest first), that occurs anywhere in the text. Built once
// per table as an Aho-Corasick automaton over the keys' bytes, with every move precomputed (a
// table of next states per byte class), so a text costs one table step per byte however many rows
// the table has, instead of one substring search per row. Building writes each entry of that table
// once (about 1.2 MB for the shipped table), so matchers are shared (shared()).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace localisation {

class KeyMatcher {
public:
    KeyMatcher() = default;
    /// `keys` in the order they are tried; empty keys are ignored (they would match every text).
    explicit KeyMatcher(const std::vector<std::string_view>& keys);

    /// Index in `keys` of the first key that occurs in `text`, or -1 when none does.
    int firstKey(std::string_view text) const;

    size_t keyCount() const { return keyCount_; }

    /// A matcher over `keys`, shared by every caller that asks for the same keys in the same
    /// order: the scenes' language components all read the same table, and building the automaton
    /// costs far more than comparing the keys. The last few distinct key lists are kept.
    static std::shared_ptr<const KeyMatcher> shared(const std::vector<std::string_view>& keys);

private:
    /// Bytes that occur in no key share class 0; every other byte has a class of its own.
    std::array<uint16_t, 256> byteClass_{};
    size_t classes_ = 1;
    /// next[state * classes_ + class]: the state after reading a byte of that class. 16-bit
    /// entries while the states fit in them (the shipped table has about 6,200), 32-bit beyond.
    std::unique_ptr<uint16_t[]> next16_;
    std::unique_ptr<int32_t[]> next32_;
    /// best_[state]: lowest key index ending at this state or at any suffix of it, -1 for none.
    std::vector<int32_t> best_;
    size_t keyCount_ = 0;
};

}  // namespace localisation
