// A map of at most max_size() entries that forgets the least recently used
// one to make room. Entries are kept most recent first; Get and Put make
// an entry the most recent, Peek does not.
#ifndef BASE_CONTAINERS_LRU_CACHE_H_
#define BASE_CONTAINERS_LRU_CACHE_H_

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/logging.h"

namespace base {

namespace internal {

template <class Key, class Value, class Index>
class LRUCacheBase {
 public:
  using value_type = std::pair<Key, Value>;
  using List = std::list<value_type>;
  using iterator = typename List::iterator;
  using const_iterator = typename List::const_iterator;
  using reverse_iterator = typename List::reverse_iterator;

  explicit LRUCacheBase(size_t max_size) : max_size_(max_size) {
    CHECK_GT(max_size, 0u);
  }
  LRUCacheBase(const LRUCacheBase&) = delete;
  LRUCacheBase& operator=(const LRUCacheBase&) = delete;

  size_t max_size() const { return max_size_; }
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }

  // Stores `value` under `key`, replacing what was there, as the most
  // recent entry; when full, the least recent entry goes first.
  template <class K, class V>
  iterator Put(K&& key, V&& value) {
    auto found = index_.find(key);
    if (found != index_.end()) {
      Erase(found->second);
    } else if (size() == max_size_) {
      ShrinkToSize(max_size_ - 1);
    }
    ordering_.emplace_front(std::forward<K>(key), std::forward<V>(value));
    index_.emplace(ordering_.front().first, ordering_.begin());
    return ordering_.begin();
  }

  // The entry, made the most recent; end() when there is none.
  template <class K>
  iterator Get(const K& key) {
    auto found = index_.find(key);
    if (found == index_.end()) {
      return end();
    }
    ordering_.splice(ordering_.begin(), ordering_, found->second);
    return ordering_.begin();
  }

  // The entry without touching its place; end() when there is none.
  template <class K>
  iterator Peek(const K& key) {
    auto found = index_.find(key);
    return found == index_.end() ? end() : found->second;
  }

  iterator Erase(iterator pos) {
    index_.erase(pos->first);
    return ordering_.erase(pos);
  }

  void ShrinkToSize(size_t new_size) {
    while (size() > new_size) {
      Erase(std::prev(ordering_.end()));
    }
  }

  void Clear() {
    index_.clear();
    ordering_.clear();
  }

  iterator begin() { return ordering_.begin(); }
  iterator end() { return ordering_.end(); }
  const_iterator begin() const { return ordering_.begin(); }
  const_iterator end() const { return ordering_.end(); }
  reverse_iterator rbegin() { return ordering_.rbegin(); }
  reverse_iterator rend() { return ordering_.rend(); }

 private:
  const size_t max_size_;
  List ordering_;
  Index index_;
};

}  // namespace internal

// Ordered index: keys need operator<.
template <class Key, class Value, class Compare = std::less<Key>>
class LRUCache
    : public internal::LRUCacheBase<
          Key,
          Value,
          std::map<Key,
                   typename std::list<std::pair<Key, Value>>::iterator,
                   Compare>> {
 public:
  using internal::LRUCacheBase<
      Key,
      Value,
      std::map<Key,
               typename std::list<std::pair<Key, Value>>::iterator,
               Compare>>::LRUCacheBase;
};

// Hashed index: keys need std::hash.
template <class Key,
          class Value,
          class Hash = std::hash<Key>,
          class KeyEqual = std::equal_to<Key>>
class HashingLRUCache
    : public internal::LRUCacheBase<
          Key,
          Value,
          std::unordered_map<
              Key,
              typename std::list<std::pair<Key, Value>>::iterator,
              Hash,
              KeyEqual>> {
 public:
  using internal::LRUCacheBase<
      Key,
      Value,
      std::unordered_map<Key,
                         typename std::list<std::pair<Key, Value>>::iterator,
                         Hash,
                         KeyEqual>>::LRUCacheBase;
};

}  // namespace base

#endif  // BASE_CONTAINERS_LRU_CACHE_H_
