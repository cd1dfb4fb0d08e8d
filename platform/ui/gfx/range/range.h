// A range of positions in a text, [start, end); start may lie after end for
// a selection made backwards.
#ifndef UI_GFX_RANGE_RANGE_H_
#define UI_GFX_RANGE_RANGE_H_

#include <cstdint>

namespace gfx {

class Range {
 public:
  constexpr Range() = default;
  constexpr explicit Range(uint32_t position)
      : start_(position), end_(position) {}
  constexpr Range(uint32_t start, uint32_t end) : start_(start), end_(end) {}

  constexpr uint32_t start() const { return start_; }
  constexpr uint32_t end() const { return end_; }
  constexpr bool is_empty() const { return start_ == end_; }

  friend constexpr bool operator==(const Range&, const Range&) = default;

 private:
  uint32_t start_ = 0;
  uint32_t end_ = 0;
};

}  // namespace gfx

#endif  // UI_GFX_RANGE_RANGE_H_
