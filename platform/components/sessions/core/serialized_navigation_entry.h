// One navigation of a tab as the session files and the recently closed
// list keep it.
#ifndef COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_
#define COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_

#include <string>

#include "base/pickle.h"
#include "base/time/time.h"
#include "url/gurl.h"

namespace sessions {

class SerializedNavigationEntry {
 public:
  SerializedNavigationEntry();
  SerializedNavigationEntry(const SerializedNavigationEntry&);
  SerializedNavigationEntry& operator=(const SerializedNavigationEntry&);
  SerializedNavigationEntry(SerializedNavigationEntry&&) noexcept;
  SerializedNavigationEntry& operator=(SerializedNavigationEntry&&) noexcept;
  ~SerializedNavigationEntry();

  // Writes index, address, title and time. The address and the title are
  // cut so that the whole entry stays below |max_size| bytes; the address
  // goes first (an address cut short is written as empty, since a partial
  // address would lead elsewhere), the title gets what is left.
  void WriteToPickle(size_t max_size, base::Pickle* pickle) const;
  // Reads what WriteToPickle wrote; false when a value is missing.
  bool ReadFromPickle(base::PickleIterator* iterator);

  // The position of the navigation in its tab's history, from 0.
  int index() const { return index_; }
  void set_index(int index) { index_ = index; }
  const GURL& virtual_url() const { return virtual_url_; }
  void set_virtual_url(const GURL& url) { virtual_url_ = url; }
  const std::u16string& title() const { return title_; }
  void set_title(const std::u16string& title) { title_ = title; }
  base::Time timestamp() const { return timestamp_; }
  void set_timestamp(base::Time timestamp) { timestamp_ = timestamp; }

  friend bool operator==(const SerializedNavigationEntry&,
                         const SerializedNavigationEntry&) = default;

 private:
  int index_ = -1;
  GURL virtual_url_;
  std::u16string title_;
  base::Time timestamp_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SERIALIZED_NAVIGATION_ENTRY_H_
