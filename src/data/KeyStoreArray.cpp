/*
 * Saves and loads whole vectors as a count key plus one key per element. The public setters and
 * getters only supply the element type and the matching store call; writeArray and readArray hold
 * the shared logic. A read first gets its length from readableCount, which falls back to counting
 * the stored elements when the count is out of range.
 */
#include "data/KeyStoreArray.h"

#include <cassert>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

std::string countKey(std::string_view name) { return std::string(name) + "_count"; }
// Elements share the "_" prefix with the count key but cannot collide with it, because a decimal
// index never spells "count".
std::string elementKey(std::string_view name, int i) { return std::string(name) + "_" + std::to_string(i); }

/// How many elements to read for the array `name`, after the guards against a damaged count.
int readableCount(const platform::Store& store, std::string_view name) {
    // An array never written has no count key, reads 0 here and comes back empty without a
    // warning.
    const int n = store.getInt(countKey(name));
    if (n >= 0 && n <= KeyStoreArray::kMaxCount) return n;
    // A damaged count: the elements actually stored are read, so that the next write of the array
    // keeps them and repairs the count instead of overwriting element 0.
    int present = 0;
    while (present < KeyStoreArray::kMaxCount && store.hasKey(elementKey(name, present))) ++present;
    platform::logWarning("KeyStoreArray", countKey(name) + " holds " + std::to_string(n) +
                                              (n < 0 ? "" : ", more than " + std::to_string(KeyStoreArray::kMaxCount)) +
                                              "; reading the " + std::to_string(present) + " elements stored");
    // The scan stops at the first gap: with elements 0, 1 and 3 stored, it returns 2 and element 3
    // is not read.
    return present;
}

template <class T, class Read>
std::vector<T> readArray(std::string_view name, Read read) {
    const platform::Store& store = platform::store();
    const int n = readableCount(store, name);
    std::vector<T> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(read(store, elementKey(name, i)));
    return out;
}

template <class T, class Write>
void writeArray(std::string_view name, const std::vector<T>& values, Write write) {
    // Checked only in builds without NDEBUG. A count above kMaxCount would be taken for damage on
    // the next read, which would return the first 100,000 elements at most.
    assert(values.size() <= static_cast<size_t>(KeyStoreArray::kMaxCount) && "array longer than a read accepts");
    platform::Store& store = platform::store();
    platform::StoreTransaction tx(store);
    // For an empty vector this is the only write: a count of 0 is enough to hide all older
    // elements.
    store.setInt(countKey(name), static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) write(store, elementKey(name, static_cast<int>(i)), values[i]);
}

}  // namespace

void KeyStoreArray::SetInt(std::string_view name, const std::vector<int>& values) {
    writeArray(name, values, [](platform::Store& s, const std::string& k, int v) { s.setInt(k, v); });
}

std::vector<int> KeyStoreArray::GetInt(std::string_view name) {
    // The element type is named explicitly because no argument of readArray reveals it; writeArray
    // deduces it from the vector.
    return readArray<int>(name, [](const platform::Store& s, const std::string& k) { return s.getInt(k); });
}

void KeyStoreArray::SetFloat(std::string_view name, const std::vector<float>& values) {
    writeArray(name, values, [](platform::Store& s, const std::string& k, float v) { s.setFloat(k, v); });
}

std::vector<float> KeyStoreArray::GetFloat(std::string_view name) {
    return readArray<float>(name, [](const platform::Store& s, const std::string& k) { return s.getFloat(k); });
}

void KeyStoreArray::SetString(std::string_view name, const std::vector<std::string>& values) {
    writeArray(name, values, [](platform::Store& s, const std::string& k, const std::string& v) { s.setString(k, v); });
}

std::vector<std::string> KeyStoreArray::GetString(std::string_view name) {
    return readArray<std::string>(name, [](const platform::Store& s, const std::string& k) { return s.getString(k); });
}
