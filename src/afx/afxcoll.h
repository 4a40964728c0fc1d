// The collections of the layer: a pointer map with a typed front, and a growable array.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

class CMapPtrToPtr {
public:
    using Key = void*;
    using Value = void*;

    bool Lookup(Key key, Value& value) const
    {
        auto it = m_map.find(key);
        if (it == m_map.end()) return false;
        value = it->second;
        return true;
    }
    void SetAt(Key key, Value value) { m_map[key] = value; }
    bool RemoveKey(Key key) { return m_map.erase(key) != 0; }
    void RemoveAll() { m_map.clear(); }
    int GetCount() const { return static_cast<int>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }

private:
    std::unordered_map<Key, Value> m_map;
};

// Typed front over a pointer map; the map owns neither keys nor values.
template <class BaseMap, class KeyT, class ValueT>
class CTypedPtrMap : public BaseMap {
public:
    bool Lookup(KeyT key, ValueT& value) const
    {
        typename BaseMap::Value raw = nullptr;
        if (!BaseMap::Lookup(reinterpret_cast<typename BaseMap::Key>(key), raw)) return false;
        value = static_cast<ValueT>(raw);
        return true;
    }
    void SetAt(KeyT key, ValueT value)
    {
        BaseMap::SetAt(reinterpret_cast<typename BaseMap::Key>(key), static_cast<typename BaseMap::Value>(value));
    }
    bool RemoveKey(KeyT key) { return BaseMap::RemoveKey(reinterpret_cast<typename BaseMap::Key>(key)); }
};

template <class T>
class CArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    int Add(const T& item)
    {
        m_items.push_back(item);
        return GetSize() - 1;
    }
    int Add(T&& item)
    {
        m_items.push_back(std::move(item));
        return GetSize() - 1;
    }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    void InsertAt(int i, const T& item) { m_items.insert(m_items.begin() + i, item); }
    void RemoveAll() { m_items.clear(); }
    T& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
    const T& operator[](int i) const { return m_items.at(static_cast<size_t>(i)); }
    T& ElementAt(int i) { return (*this)[i]; }

private:
    std::vector<T> m_items;
};
