/*
 * Joins string pieces for both character widths through one template that adds up the final length
 * before it copies. StrCat appends to an empty string, and StrAppend to the caller's.
 */
#include "base/strings/strcat.h"

#include <functional>
#include <utility>

namespace base {

namespace {

template <typename Str>
void StrAppendImpl(
    Str* dest,
    std::initializer_list<std::basic_string_view<typename Str::value_type>>
        pieces) {
  size_t total = dest->size();
  bool aliases_dest = false;
  const auto* begin = dest->data();
  // The range covers the whole buffer, since a reallocation would invalidate a view into any part
  // of it.
  const auto* end = begin + dest->capacity();
  for (const auto& piece : pieces) {
    total += piece.size();
    // std::less gives a total order even for unrelated pointers.
    if (!piece.empty() && !std::less<>()(piece.data(), begin) &&
        std::less<>()(piece.data(), end)) {
      aliases_dest = true;
    }
  }
  if (aliases_dest) {
    // Growing |dest| would move the text a piece points into.
    Str result;
    // For "ab" with the pieces {s, "-", s} the total is 2 + 2 + 1 + 2 = 7. *dest stays untouched
    // until all pieces have been read.
    result.reserve(total);
    result.append(*dest);
    for (const auto& piece : pieces) {
      result.append(piece);
    }
    *dest = std::move(result);
    return;
  }
  // No piece points into the buffer here, so it may move now; the appends then fit without growing
  // it again.
  dest->reserve(total);
  for (const auto& piece : pieces) {
    dest->append(piece);
  }
}

}  // namespace

std::string StrCat(std::initializer_list<std::string_view> pieces) {
  std::string result;
  StrAppendImpl(&result, pieces);
  return result;
}

std::u16string StrCat(std::initializer_list<std::u16string_view> pieces) {
  std::u16string result;
  StrAppendImpl(&result, pieces);
  return result;
}

void StrAppend(std::string* dest,
               std::initializer_list<std::string_view> pieces) {
  StrAppendImpl(dest, pieces);
}

void StrAppend(std::u16string* dest,
               std::initializer_list<std::u16string_view> pieces) {
  StrAppendImpl(dest, pieces);
}

}  // namespace base
