// Limits shared by the JSON reader and writer.
#ifndef BASE_JSON_JSON_COMMON_H_
#define BASE_JSON_JSON_COMMON_H_

#include <cstddef>

namespace base::internal {

// The default nesting limit of reading and writing: a document may hold
// containers nested this deep, one more level is refused.
inline constexpr size_t kAbsoluteMaxDepth = 200;

}  // namespace base::internal

#endif  // BASE_JSON_JSON_COMMON_H_
