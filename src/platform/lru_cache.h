// A map that keeps at most `capacity` entries, dropping the least recently used one first.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

template <class Value>
class LruCache {
 public:
  explicit LruCache(size_t capacity) : capacity(capacity < 1 ? 1 : capacity) {}

  // The entry, now marked as the most recently used; null when absent.
  Value* Find(const std::string& key) {
    auto found = index.find(key);
    if (found == index.end()) return nullptr;
    items.splice(items.begin(), items, found->second);
    return &found->second->second;
  }
  // Replaces an existing entry; may drop the least recently used one.
  Value& Insert(const std::string& key, Value value) {
    if (auto found = index.find(key); found != index.end()) {
      items.erase(found->second);
      index.erase(found);
    }
    items.emplace_front(key, std::move(value));
    index[key] = items.begin();
    Trim();
    return items.front().second;
  }
  void SetCapacity(size_t entries) {
    capacity = entries < 1 ? 1 : entries;
    Trim();
  }
  void Clear() {
    index.clear();
    items.clear();
  }
  size_t Size() const { return items.size(); }
  // The key the next Trim would drop first; null when empty.
  const std::string* LeastRecentKey() const { return items.empty() ? nullptr : &items.back().first; }
  // Its entry, left where it is in the order; null when empty.
  const Value* LeastRecent() const { return items.empty() ? nullptr : &items.back().second; }
  void Erase(const std::string& key) {
    auto found = index.find(key);
    if (found == index.end()) return;
    items.erase(found->second);
    index.erase(found);
  }

 private:
  void Trim() {
    while (items.size() > capacity) {
      index.erase(items.back().first);
      items.pop_back();
    }
  }

  size_t capacity;
  std::list<std::pair<std::string, Value>> items;
  std::unordered_map<std::string, typename std::list<std::pair<std::string, Value>>::iterator> index;
};
