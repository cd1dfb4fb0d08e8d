// Fractional position keys: short base-62 strings whose bytewise order is the
// order of siblings (the spaces, or the nodes of one folder or space top
// level), so that a key between any two distinct keys can be made without
// touching the others.
#ifndef HALVEX_BROWSER_LIBRARY_POSITION_KEYS_H_
#define HALVEX_BROWSER_LIBRARY_POSITION_KEYS_H_

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// Entity id (space or node) -> position key. Ordered bytewise by id.
using PositionMap = std::map<std::string, std::string>;

// The keys a change of a position map replaced, by id: the key before the
// change, or none where the id had no entry.
using FormerPositions = std::map<std::string, std::optional<std::string>>;

// Notes the entry of `id` in `map` in `former` (when given) before it
// changes; only the first note of an id counts.
void NoteFormerPosition(const PositionMap& map,
                        const std::string& id,
                        FormerPositions* former);

// Undoes the changes `former` noted: `map` as it was before them.
void RestorePositions(const FormerPositions& former, PositionMap& map);

// The 62 key digits in ascending order; their byte order is their digit
// order.
inline constexpr std::string_view kPositionKeyDigits =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Digit value of `c` (0 to 61); a character outside the alphabet reads as 0.
int PositionKeyDigitValue(char c);

// A new key above `lo` and, when `hi` is not empty and above `lo`, below `hi`.
// An empty `lo` means no lower bound, an empty `hi` no upper bound. Bounds out
// of order give `lo` followed by "V". So do bounds that are equal as fractions
// but not as strings (`hi` is `lo` followed only by "0"s): no key lies between
// them, and "V" after `lo` keeps successive calls increasing. Bounds holding
// characters outside the alphabet (from a damaged or foreign log) still get a
// key between them as bytes, made from their bytes where the digits would
// fall outside them.
std::string KeyBetween(std::string_view lo, std::string_view hi);

// The digit-by-digit construction behind KeyBetween; `hi` absent means no
// upper bound. Runs in a loop, never recursion, so keys of any length are
// safe. A `hi` that is present but empty, from the start or once its common
// prefix with `lo` is taken (KeyBetween never lets either happen), is treated
// as absent.
std::string KeyBetweenCore(std::string_view lo,
                           std::optional<std::string_view> hi);

// Gives the ids of one sibling list, in their new order, keys that increase
// strictly along the list, keeping as many existing keys as a single greedy
// pass allows. Ids in `fresh` always get a new key. An empty key in `map`
// counts as no key. Returns the ids that received a new key, in list order.
//
// A run of up to eight ids without a kept key is filled with KeyBetween,
// one key after another; a longer run (an import, a paste) gets keys spread
// evenly over the gap, as short as the run's length allows (10,000 new
// siblings in an empty list get keys of at most three characters).
// `former`, when given, receives the keys replaced.
std::vector<std::string> AssignPositions(const std::vector<std::string>& ids,
                                         const std::set<std::string>& fresh,
                                         PositionMap& map,
                                         FormerPositions* former = nullptr);

}  // namespace halvex

#endif  // HALVEX_BROWSER_LIBRARY_POSITION_KEYS_H_
