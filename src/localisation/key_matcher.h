#pragma once
// Finds which key of a language table a text is translated by, in one pass over the text: the
// first key, in the table's order (longest first), that occurs anywhere in the text. Built once
// per table (an Aho-Corasick automaton over the keys' bytes), so a text costs its length plus the
// keys found in it, however many rows the table has, instead of one search per row.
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

    bool empty() const { return keyCount_ == 0; }
    size_t keyCount() const { return keyCount_; }

private:
    struct Node {
        std::vector<std::pair<unsigned char, int>> next;  ///< children by byte, sorted
        int fail = 0;                                     ///< longest proper suffix that is also a trie path
        int best = -1;  ///< lowest key index ending at this node or at any of its suffixes
    };
    int child(int node, unsigned char byte) const;
    /// The automaton's move: the child, else the failure chain's, else the root.
    int step(int node, unsigned char byte) const;

    std::vector<Node> nodes_;
    size_t keyCount_ = 0;
};

}  // namespace localisation
