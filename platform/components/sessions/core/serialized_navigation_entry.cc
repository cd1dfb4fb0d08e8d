/*
 * Writes a navigation into a pickle within a size budget and reads it back. The two methods share
 * one field order, index, address, title and time, so a change to one needs the same change in the
 * other.
 */
#include "components/sessions/core/serialized_navigation_entry.h"

namespace sessions {

SerializedNavigationEntry::SerializedNavigationEntry() = default;
SerializedNavigationEntry::SerializedNavigationEntry(
    const SerializedNavigationEntry&) = default;
SerializedNavigationEntry& SerializedNavigationEntry::operator=(
    const SerializedNavigationEntry&) = default;
SerializedNavigationEntry::SerializedNavigationEntry(
    SerializedNavigationEntry&&) noexcept = default;
SerializedNavigationEntry& SerializedNavigationEntry::operator=(
    SerializedNavigationEntry&&) noexcept = default;
SerializedNavigationEntry::~SerializedNavigationEntry() = default;

void SerializedNavigationEntry::WriteToPickle(size_t max_size,
                                              base::Pickle* pickle) const {
  // Index, two length fields and the time take 20 bytes.
  constexpr size_t kFixedSize = 4 + 4 + 4 + 8;
  // With a max_size of 100 the budget is 80: an address of 30 bytes takes 34 and leaves 46, room
  // for 23 title units of two bytes. At 20 or below, address and title are both written empty.
  size_t budget = max_size > kFixedSize ? max_size - kFixedSize : 0;
  pickle->WriteInt(index_);
  // The text of an invalid address is kept too; spec() is meant for valid ones only.
  const std::string& spec = virtual_url_.possibly_invalid_spec();
  if (spec.size() + 4 <= budget) {
    pickle->WriteString(spec);
    budget -= spec.size() + 4;
  } else {
    pickle->WriteString("");
  }
  const size_t title_units = std::min(title_.size(), budget / 2);
  pickle->WriteString16(std::u16string_view(title_).substr(0, title_units));
  pickle->WriteInt64(timestamp_.ToDeltaSinceUnixEpoch().InMicroseconds());
}

// On failure the index and title may already be overwritten, so the entry should be discarded.
bool SerializedNavigationEntry::ReadFromPickle(base::PickleIterator* iterator) {
  std::string spec;
  int64_t timestamp = 0;
  if (!iterator->ReadInt(&index_) || !iterator->ReadString(&spec) ||
      !iterator->ReadString16(&title_) || !iterator->ReadInt64(&timestamp)) {
    return false;
  }
  virtual_url_ = GURL(spec);
  timestamp_ =
      base::Time::FromDeltaSinceUnixEpoch(base::Microseconds(timestamp));
  return true;
}

}  // namespace sessions
