// Extensions by id, in id order.
#ifndef EXTENSIONS_BROWSER_EXTENSION_SET_H_
#define EXTENSIONS_BROWSER_EXTENSION_SET_H_

#include <map>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "extensions/common/extension.h"

namespace extensions {

// Holds a reference to each extension, so one stays alive at least as long as it is in the set.
// There is one entry per id.
class ExtensionSet {
 public:
  using Map = std::map<ExtensionId, scoped_refptr<const Extension>>;

  // Wraps the map's iterator so that a range-based for loop yields extensions instead of id and
  // extension pairs.
  class const_iterator {
   public:
    explicit const_iterator(Map::const_iterator it) : it_(it) {}
    const scoped_refptr<const Extension>& operator*() const {
      return it_->second;
    }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    // The loop's != is derived from this operator.
    friend bool operator==(const const_iterator&,
                           const const_iterator&) = default;

   private:
    Map::const_iterator it_;
  };

  ExtensionSet();
  ExtensionSet(const ExtensionSet&) = delete;
  ExtensionSet& operator=(const ExtensionSet&) = delete;
  ~ExtensionSet();

  size_t size() const { return map_.size(); }
  bool empty() const { return map_.empty(); }
  bool Contains(const ExtensionId& id) const { return map_.count(id) > 0; }
  // Null for an unknown id. The pointer is not owning; keep a scoped_refptr to use the extension
  // after its removal.
  const Extension* GetByID(const ExtensionId& id) const;
  // Replaces an extension with the same id; false when one was there.
  bool Insert(scoped_refptr<const Extension> extension);
  // False when the id was not there.
  bool Remove(const ExtensionId& id);
  const_iterator begin() const { return const_iterator(map_.begin()); }
  const_iterator end() const { return const_iterator(map_.end()); }

 private:
  Map map_;
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_SET_H_
