// The id of a split: two or more tabs of one tab strip shown side by side.
#ifndef CHROME_BROWSER_UI_TABS_SPLIT_TAB_ID_H_
#define CHROME_BROWSER_UI_TABS_SPLIT_TAB_ID_H_

#include <cstdint>

namespace split_tabs {

class SplitTabId {
 public:
  static SplitTabId GenerateNew() {
    static int32_t next = 0;
    return SplitTabId(++next);
  }
  bool operator==(const SplitTabId& other) const = default;
  int32_t value() const { return value_; }

 private:
  explicit SplitTabId(int32_t value) : value_(value) {}
  int32_t value_;
};

}  // namespace split_tabs

#endif  // CHROME_BROWSER_UI_TABS_SPLIT_TAB_ID_H_
