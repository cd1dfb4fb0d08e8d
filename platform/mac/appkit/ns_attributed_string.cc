/*
 * Keeps styled text as a list of runs and offers joining, recolouring and reading back as plain
 * text. Offsets count UTF-16 units across the runs in order. Runs are split where a colour starts
 * or ends and are not merged again, so equal text with equal looks but other run borders compares
 * unequal.
 */
#include "mac/appkit/ns_attributed_string.h"

#include <algorithm>
#include <utility>

NSAttributedString::NSAttributedString() = default;

NSAttributedString::NSAttributedString(std::u16string text,
                                       NSFont font,
                                       NSColor color,
                                       NSParagraphStyle style) {
  // Empty text adds no run, so empty(), which looks at the runs alone, agrees with a length() of
  // 0.
  if (!text.empty()) {
    runs_.push_back(NSAttributedStringRun{std::move(text), font,
                                          std::move(color), std::move(style)});
  }
}

NSAttributedString::NSAttributedString(const NSAttributedString&) = default;
NSAttributedString& NSAttributedString::operator=(const NSAttributedString&) =
    default;
NSAttributedString::~NSAttributedString() = default;

void NSAttributedString::appendAttributedString(
    const NSAttributedString& other) {
  runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
}

void NSAttributedString::SplitAt(size_t offset) {
  size_t start = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const size_t size = runs_[i].text.size();
    // Strictly inside a run: an offset on a border or past the end splits nothing, so no empty run
    // arises.
    if (offset > start && offset < start + size) {
      NSAttributedStringRun tail = runs_[i];
      // Copies the tail before the cut below drops it; "Hello" at offset 2 becomes "He" and "llo".
      tail.text = runs_[i].text.substr(offset - start);
      runs_[i].text.resize(offset - start);
      runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   std::move(tail));
      return;
    }
    start += size;
  }
}

void NSAttributedString::addColor(const NSColor& color,
                                  size_t location,
                                  size_t length) {
  const size_t total = this->length();
  const size_t begin = std::min(location, total);
  // Comparing with what is left avoids overflow for a huge length: 10 units, location 8, length 5
  // give end 10.
  const size_t end = begin + std::min(length, total - begin);
  if (begin == end) {
    return;
  }
  SplitAt(begin);
  SplitAt(end);
  size_t start = 0;
  for (NSAttributedStringRun& run : runs_) {
    if (start >= begin && start + run.text.size() <= end) {
      run.color = color;
    }
    start += run.text.size();
  }
}

std::u16string NSAttributedString::string() const {
  std::u16string text;
  for (const NSAttributedStringRun& run : runs_) {
    text += run.text;
  }
  return text;
}

size_t NSAttributedString::length() const {
  size_t total = 0;
  for (const NSAttributedStringRun& run : runs_) {
    total += run.text.size();
  }
  return total;
}
