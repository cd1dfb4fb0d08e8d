// Index sets: ordered sets of row indexes, as table views select and
// reload rows with them.
#ifndef MAC_FOUNDATION_NS_INDEX_SET_H_
#define MAC_FOUNDATION_NS_INDEX_SET_H_

#include <set>

#include "mac/foundation/ns_object.h"

// Negative, so it stays distinct from row indexes of zero and up.
inline constexpr NSInteger NSNotFound = -1;

class NSIndexSet {
 public:
  NSIndexSet() = default;
  static NSIndexSet indexSetWithIndex(NSInteger index) {
    NSIndexSet set;
    set.indexes_.insert(index);
    return set;
  }
  // The indexes from `first` to `first + length - 1`.
  static NSIndexSet indexSetWithIndexesInRange(NSInteger first,
                                               NSInteger length) {
    NSIndexSet set;
    // A zero or negative length adds nothing and leaves the set empty; first 3 with length 2 gives
    // 3 and 4.
    for (NSInteger i = 0; i < length; ++i) {
      set.indexes_.insert(first + i);
    }
    return set;
  }

  NSInteger count() const { return static_cast<NSInteger>(indexes_.size()); }
  bool containsIndex(NSInteger index) const {
    return indexes_.count(index) != 0;
  }
  // NSNotFound for an empty set.
  NSInteger firstIndex() const {
    return indexes_.empty() ? NSNotFound : *indexes_.begin();
  }
  NSInteger lastIndex() const {
    return indexes_.empty() ? NSNotFound : *indexes_.rbegin();
  }
  std::set<NSInteger>::const_iterator begin() const { return indexes_.begin(); }
  std::set<NSInteger>::const_iterator end() const { return indexes_.end(); }
  friend bool operator==(const NSIndexSet&, const NSIndexSet&) = default;

 protected:
  // Sorted and without duplicates, so an index added twice counts once, and firstIndex() and
  // lastIndex() just read the two ends. Protected so that the mutable subclass can edit it in
  // place.
  std::set<NSInteger> indexes_;
};

// Adds editing methods but no data, so copying one into a plain NSIndexSet loses none of its
// indexes.
class NSMutableIndexSet : public NSIndexSet {
 public:
  NSMutableIndexSet() = default;
  // Copies the indexes, so later edits leave `other` as it was.
  explicit NSMutableIndexSet(const NSIndexSet& other) : NSIndexSet(other) {}

  void addIndex(NSInteger index) { indexes_.insert(index); }
  void addIndexes(const NSIndexSet& other) {
    indexes_.insert(other.begin(), other.end());
  }
  // Removing an index that is not in the set changes nothing.
  void removeIndex(NSInteger index) { indexes_.erase(index); }
  void removeAllIndexes() { indexes_.clear(); }
};

#endif  // MAC_FOUNDATION_NS_INDEX_SET_H_
