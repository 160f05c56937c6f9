#pragma once
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tw {

/// A dictionary with unique keys that walks its entries in the order they were first added.
/// Linear lookups: it holds a few dozen entries at most (one per character).
template <class Key, class Value>
class OrderedMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    /// The value of `key`, added at the end with a default value when it is missing.
    Value& operator[](const Key& key) {
        auto it = find(key);
        if (it != m_entries.end()) return it->second;
        m_entries.emplace_back(key, Value{});
        return m_entries.back().second;
    }

    iterator find(const Key& key) {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const Key& key) const {
        return std::find_if(m_entries.begin(), m_entries.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const Key& key) const { return find(key) != m_entries.end(); }
    /// Removes `key`, keeping the order of the others; false when it was missing.
    bool erase(const Key& key) {
        auto it = find(key);
        if (it == m_entries.end()) return false;
        m_entries.erase(it);
        return true;
    }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

    friend bool operator==(const OrderedMap&, const OrderedMap&) = default;

private:
    std::vector<value_type> m_entries;
};

}  // namespace tw
