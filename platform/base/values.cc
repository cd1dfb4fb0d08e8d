/*
 * Implements a JSON-like value tree: a variant holding null, a scalar, a string, a dictionary or a
 * list. Dictionaries keep their members in an array sorted by unique key, with each value in its
 * own heap allocation, so lookups are binary searches and pointers to values survive shifts of the
 * array. Typed setters wrap their argument in a Value and pass it to one central overload, while
 * typed getters look up the Value and then ask it for the type. Getters named GetIf report a type
 * mismatch through an empty result; the plain ones fail a CHECK.
 */
#include "base/values.h"

#include <algorithm>
#include <ostream>
#include <span>

#include "base/json/json_writer.h"
#include "base/logging.h"

namespace base {

namespace {

// Compares a member with a bare key, so the binary search need not build a string or a member to
// search for.
bool KeyLess(const std::pair<std::string, std::unique_ptr<Value>>& member,
             std::string_view key) {
  return std::string_view(member.first) < key;
}

// Splits "a.b.c" into "a" and "b.c"; the rest is empty for the last part.
std::pair<std::string_view, std::string_view> SplitFirstPart(
    std::string_view path) {
  const size_t dot = path.find('.');
  if (dot == std::string_view::npos) {
    // The default view has null data, and callers test for that rather than for emptiness. "a."
    // therefore still has a second part, an empty key, whereas "a" has none.
    return {path, std::string_view()};
  }
  return {path.substr(0, dot), path.substr(dot + 1)};
}

}  // namespace

// --- Value::Dict ------------------------------------------------------------

Value::Dict::Dict() = default;
Value::Dict::Dict(Dict&&) noexcept = default;
Value::Dict& Value::Dict::operator=(Dict&&) noexcept = default;
Value::Dict::~Dict() = default;

// The vector is taken by value, so its elements can be moved out by the range constructor.
Value::Dict::Dict(std::vector<std::pair<std::string, Value>> members)
    : Dict(members.data(), members.data() + members.size()) {}

// Moves the keys and values out of the caller's range and establishes the order the lookups depend
// on. For example b:1, a:2, b:3 sorts to a:2, b:1, b:3 and is stored as a:2, b:3.
Value::Dict::Dict(std::pair<std::string, Value>* begin,
                  std::pair<std::string, Value>* end) {
  // Parsed objects usually arrive sorted already (our own files are written
  // in key order), so the sort is skipped when it would change nothing.
  auto key_less = [](const auto& a, const auto& b) {
    return a.first < b.first;
  };
  if (!std::is_sorted(begin, end, key_less)) {
    // Must be stable: repeated keys have to stay in arrival order for the later one to win below.
    std::stable_sort(begin, end, key_less);
  }
  storage_.reserve(static_cast<size_t>(end - begin));
  for (auto& [key, value] : std::span(begin, end)) {
    // After sorting, equal keys are neighbours, so comparing with the last stored member finds
    // every repeat.
    if (!storage_.empty() && storage_.back().first == key) {
      // A repeated key: the later member wins.
      *storage_.back().second = std::move(value);
      continue;
    }
    storage_.emplace_back(std::move(key),
                          std::make_unique<Value>(std::move(value)));
  }
}

// Copies deeply, as Value::Clone in turn clones nested containers. The source is already sorted
// and free of repeats, so members are appended without a search.
Value::Dict Value::Dict::Clone() const {
  Dict clone;
  clone.storage_.reserve(storage_.size());
  for (const auto& [key, value] : storage_) {
    clone.storage_.emplace_back(key, std::make_unique<Value>(value->Clone()));
  }
  return clone;
}

void Value::Dict::clear() {
  storage_.clear();
}

// Finds the first member whose key is not less than the given one. If the key is absent, that is
// the position where it must be inserted to keep the order, which Set relies on.
Value::Dict::Storage::iterator Value::Dict::LowerBound(std::string_view key) {
  return std::lower_bound(storage_.begin(), storage_.end(), key, KeyLess);
}

Value::Dict::Storage::const_iterator Value::Dict::LowerBound(
    std::string_view key) const {
  return std::lower_bound(storage_.begin(), storage_.end(), key, KeyLess);
}

Value::Dict::iterator Value::Dict::find(std::string_view key) {
  auto it = LowerBound(key);
  // The search can stop at the end or at the next greater key, so both cases must be ruled out.
  // With keys a and c, looking for b lands on c.
  if (it == storage_.end() || it->first != key) {
    return end();
  }
  return iterator(it);
}

Value::Dict::const_iterator Value::Dict::find(std::string_view key) const {
  auto it = LowerBound(key);
  if (it == storage_.end() || it->first != key) {
    return end();
  }
  return const_iterator(it);
}

bool Value::Dict::contains(std::string_view key) const {
  return find(key) != end();
}

// Returns the position after the erased member, so a loop can erase while iterating.
Value::Dict::iterator Value::Dict::erase(const_iterator pos) {
  return iterator(storage_.erase(pos.it_));
}

Value* Value::Dict::Find(std::string_view key) {
  auto it = find(key);
  return it == end() ? nullptr : &(*it).second;
}

const Value* Value::Dict::Find(std::string_view key) const {
  auto it = find(key);
  return it == end() ? nullptr : &(*it).second;
}

// An absent key and a member of another type give the same empty result; use Find to tell them
// apart. The other typed finders behave alike.
std::optional<bool> Value::Dict::FindBool(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfBool() : std::nullopt;
}

std::optional<int> Value::Dict::FindInt(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfInt() : std::nullopt;
}

// An integer member is found too, since GetIfDouble widens it.
std::optional<double> Value::Dict::FindDouble(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfDouble() : std::nullopt;
}

const std::string* Value::Dict::FindString(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfString() : nullptr;
}

std::string* Value::Dict::FindString(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfString() : nullptr;
}

const Value::Dict* Value::Dict::FindDict(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfDict() : nullptr;
}

Value::Dict* Value::Dict::FindDict(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfDict() : nullptr;
}

const Value::List* Value::Dict::FindList(std::string_view key) const {
  const Value* value = Find(key);
  return value ? value->GetIfList() : nullptr;
}

Value::List* Value::Dict::FindList(std::string_view key) {
  Value* value = Find(key);
  return value ? value->GetIfList() : nullptr;
}

Value::Dict* Value::Dict::EnsureDict(std::string_view key) {
  if (Dict* dict = FindDict(key)) {
    return dict;
  }
  // Reached when the key is absent or holds something else; in the second case the old value is
  // replaced by an empty dictionary.
  return &Set(key, Dict())->GetDict();
}

Value::List* Value::Dict::EnsureList(std::string_view key) {
  if (List* list = FindList(key)) {
    return list;
  }
  return &Set(key, List())->GetList();
}

// The central setter behind the other overloads. It returns a pointer to the stored value, which
// stays valid while other members are added or removed, because the array moves only the owning
// pointers.
Value* Value::Dict::Set(std::string_view key, Value&& value) & {
  auto it = LowerBound(key);
  if (it != storage_.end() && it->first == key) {
    // Assigning in place keeps pointers to this member valid.
    *it->second = std::move(value);
    return it->second.get();
  }
  auto stored = std::make_unique<Value>(std::move(value));
  // Inserting at the lower bound keeps the array sorted; appending instead would break later
  // searches.
  return storage_.emplace(it, std::string(key), std::move(stored))
      ->second.get();
}

Value* Value::Dict::Set(std::string_view key, bool value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, int value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, double value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::string_view value) & {
  return Set(key, Value(value));
}
// Needed because a string literal would otherwise prefer the built-in pointer-to-bool conversion
// and be stored as true.
Value* Value::Dict::Set(std::string_view key, const char* value) & {
  return Set(key, Value(value));
}
Value* Value::Dict::Set(std::string_view key, std::string&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, Dict&& value) & {
  return Set(key, Value(std::move(value)));
}
Value* Value::Dict::Set(std::string_view key, List&& value) & {
  return Set(key, Value(std::move(value)));
}

// Lets calls be chained on a temporary. The result refers to this same dictionary, not a new one,
// so it must be moved into an object before the temporary ends.
Value::Dict&& Value::Dict::Set(std::string_view key, Value&& value) && {
  // Inside the body *this is an lvalue, so this picks the & overload and does not recurse.
  Set(key, std::move(value));
  return std::move(*this);
}
Value::Dict&& Value::Dict::Set(std::string_view key, bool value) && {
  return std::move(*this).Set(key, Value(value));
}
Value::Dict&& Value::Dict::Set(std::string_view key, int value) && {
  return std::move(*this).Set(key, Value(value));
}
Value::Dict&& Value::Dict::Set(std::string_view key, double value) && {
  return std::move(*this).Set(key, Value(value));
}
Value::Dict&& Value::Dict::Set(std::string_view key,
                               std::string_view value) && {
  return std::move(*this).Set(key, Value(value));
}
Value::Dict&& Value::Dict::Set(std::string_view key, const char* value) && {
  return std::move(*this).Set(key, Value(value));
}
Value::Dict&& Value::Dict::Set(std::string_view key, std::string&& value) && {
  return std::move(*this).Set(key, Value(std::move(value)));
}
Value::Dict&& Value::Dict::Set(std::string_view key, Dict&& value) && {
  return std::move(*this).Set(key, Value(std::move(value)));
}
Value::Dict&& Value::Dict::Set(std::string_view key, List&& value) && {
  return std::move(*this).Set(key, Value(std::move(value)));
}

bool Value::Dict::Remove(std::string_view key) {
  auto it = LowerBound(key);
  if (it == storage_.end() || it->first != key) {
    return false;
  }
  storage_.erase(it);
  return true;
}

// Combines lookup and removal, handing ownership of the value to the caller; an absent key changes
// nothing.
std::optional<Value> Value::Dict::Extract(std::string_view key) {
  auto it = LowerBound(key);
  if (it == storage_.end() || it->first != key) {
    return std::nullopt;
  }
  // Moved out first, since erasing the member destroys the allocation it lives in.
  Value value = std::move(*it->second);
  storage_.erase(it);
  return value;
}

// Incoming members win, except that two dictionaries under the same key are merged recursively.
// Merging {a:{y:5}, b:{z:1}} into {a:{x:1, y:2}, b:3} gives {a:{x:1, y:5}, b:{z:1}}.
Value::Dict& Value::Dict::Merge(Dict dictionary) & {
  for (auto& [key, value] : dictionary.storage_) {
    if (value->is_dict()) {
      if (Dict* existing = FindDict(key)) {
        existing->Merge(std::move(value->GetDict()));
        continue;
      }
    }
    // Also taken for lists, which are replaced as a whole and not joined.
    Set(key, std::move(*value));
  }
  return *this;
}

Value::Dict&& Value::Dict::Merge(Dict dictionary) && {
  Merge(std::move(dictionary));
  return std::move(*this);
}

// Walks one dictionary per part: "a.b" finds a, requires it to be a dictionary, then finds b
// inside it. Every dot separates, so a key that itself contains a dot cannot be reached this way.
const Value* Value::Dict::FindByDottedPath(std::string_view path) const {
  const Dict* current = this;
  while (true) {
    auto [part, rest] = SplitFirstPart(path);
    const Value* value = current->Find(part);
    // A missing part ends the search with null, and the last part returns its value whatever its
    // type.
    if (!value || rest.data() == nullptr) {
      return value;
    }
    current = value->GetIfDict();
    if (!current) {
      return nullptr;
    }
    path = rest;
  }
}

Value* Value::Dict::FindByDottedPath(std::string_view path) {
  // This dictionary is not const here, so the const added to share the lookup can be taken off
  // again.
  return const_cast<Value*>(std::as_const(*this).FindByDottedPath(path));
}

// Creates missing dictionaries along the way and replaces other values that stand in it: setting
// "a.b" to 2 in {a:1} gives {a:{b:2}}.
Value* Value::Dict::SetByDottedPath(std::string_view path, Value&& value) & {
  Dict* current = this;
  while (true) {
    auto [part, rest] = SplitFirstPart(path);
    if (rest.data() == nullptr) {
      return current->Set(part, std::move(value));
    }
    current = current->EnsureDict(part);
    path = rest;
  }
}

// Recurses to the last part, then on the way back removes dictionaries that the extraction left
// empty. Extracting "a.b.c" from {a:{b:{c:1}}, d:2} returns 1 and leaves {d:2}.
std::optional<Value> Value::Dict::ExtractByDottedPath(std::string_view path) {
  auto [part, rest] = SplitFirstPart(path);
  if (rest.data() == nullptr) {
    return Extract(part);
  }
  Dict* child = FindDict(part);
  if (!child) {
    return std::nullopt;
  }
  std::optional<Value> extracted = child->ExtractByDottedPath(rest);
  // Tested only after a successful extraction, so a failed lookup leaves a dictionary that was
  // already empty in place.
  if (extracted && child->empty()) {
    // Destroys what child points to, so child must not be used after this.
    Remove(part);
  }
  return extracted;
}

bool Value::Dict::RemoveByDottedPath(std::string_view path) {
  // Prunes emptied parent dictionaries as well, since it goes through the extraction.
  return ExtractByDottedPath(path).has_value();
}

std::string Value::Dict::DebugString() const {
  return internal::JsonDebugString(*this);
}

// Both sides are sorted by key, so one parallel walk is enough and insertion order does not
// matter. The values are dereferenced because comparing the owning pointers would compare
// addresses.
bool operator==(const Value::Dict& lhs, const Value::Dict& rhs) {
  return std::equal(lhs.storage_.begin(), lhs.storage_.end(),
                    rhs.storage_.begin(), rhs.storage_.end(),
                    [](const auto& a, const auto& b) {
                      return a.first == b.first && *a.second == *b.second;
                    });
}

// --- Value::List ------------------------------------------------------------

Value::List::List() = default;
Value::List::List(List&&) noexcept = default;
Value::List& Value::List::operator=(List&&) noexcept = default;
Value::List::~List() = default;

// Elements are cloned one by one, nested containers included, so the two lists share nothing.
Value::List Value::List::Clone() const {
  List clone;
  clone.storage_.reserve(storage_.size());
  for (const Value& value : storage_) {
    clone.storage_.push_back(value.Clone());
  }
  return clone;
}

bool Value::List::empty() const {
  return storage_.empty();
}
size_t Value::List::size() const {
  return storage_.size();
}
void Value::List::clear() {
  storage_.clear();
}
void Value::List::reserve(size_t capacity) {
  storage_.reserve(capacity);
}

Value::List::iterator Value::List::begin() {
  return storage_.begin();
}
Value::List::iterator Value::List::end() {
  return storage_.end();
}
Value::List::const_iterator Value::List::begin() const {
  return storage_.begin();
}
Value::List::const_iterator Value::List::end() const {
  return storage_.end();
}
Value::List::const_iterator Value::List::cbegin() const {
  return storage_.cbegin();
}
Value::List::const_iterator Value::List::cend() const {
  return storage_.cend();
}

// The check matters because front() on an empty vector is undefined behaviour; back() and the
// index operator are guarded for the same reason.
Value& Value::List::front() {
  CHECK(!storage_.empty()) << "front() of an empty list";
  return storage_.front();
}
const Value& Value::List::front() const {
  CHECK(!storage_.empty()) << "front() of an empty list";
  return storage_.front();
}
Value& Value::List::back() {
  CHECK(!storage_.empty()) << "back() of an empty list";
  return storage_.back();
}
const Value& Value::List::back() const {
  CHECK(!storage_.empty()) << "back() of an empty list";
  return storage_.back();
}
Value& Value::List::operator[](size_t index) {
  CHECK_LT(index, storage_.size()) << "list index out of range";
  return storage_[index];
}
const Value& Value::List::operator[](size_t index) const {
  CHECK_LT(index, storage_.size()) << "list index out of range";
  return storage_[index];
}

// Elements live directly in the vector, so growth may move them: unlike with Dict, references and
// iterators to elements can be invalidated by an append.
void Value::List::Append(Value&& value) & {
  storage_.push_back(std::move(value));
}
void Value::List::Append(bool value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(int value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(double value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::string_view value) & {
  storage_.emplace_back(value);
}
// As in Dict::Set, this keeps a literal from being taken as a bool.
void Value::List::Append(const char* value) & {
  storage_.emplace_back(value);
}
void Value::List::Append(std::string&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(Dict&& value) & {
  storage_.emplace_back(std::move(value));
}
void Value::List::Append(List&& value) & {
  storage_.emplace_back(std::move(value));
}

// Chaining form for temporaries: appends through the & overload and hands back this same list,
// which must be moved from before the temporary ends.
Value::List&& Value::List::Append(Value&& value) && {
  Append(std::move(value));
  return std::move(*this);
}
Value::List&& Value::List::Append(bool value) && {
  return std::move(*this).Append(Value(value));
}
Value::List&& Value::List::Append(int value) && {
  return std::move(*this).Append(Value(value));
}
Value::List&& Value::List::Append(double value) && {
  return std::move(*this).Append(Value(value));
}
Value::List&& Value::List::Append(std::string_view value) && {
  return std::move(*this).Append(Value(value));
}
Value::List&& Value::List::Append(const char* value) && {
  return std::move(*this).Append(Value(value));
}
Value::List&& Value::List::Append(std::string&& value) && {
  return std::move(*this).Append(Value(std::move(value)));
}
Value::List&& Value::List::Append(Dict&& value) && {
  return std::move(*this).Append(Value(std::move(value)));
}
Value::List&& Value::List::Append(List&& value) && {
  return std::move(*this).Append(Value(std::move(value)));
}

// Inserts before pos, so passing the end appends. The returned iterator points at the new element;
// older ones may no longer be usable.
Value::List::iterator Value::List::Insert(const_iterator pos, Value&& value) {
  return storage_.insert(pos, std::move(value));
}

Value::List::iterator Value::List::erase(const_iterator pos) {
  return storage_.erase(pos);
}

Value::List::iterator Value::List::erase(const_iterator first,
                                         const_iterator last) {
  return storage_.erase(first, last);
}

// Matches type as well as content: a list holding the integer 1 does not contain the double 1.0.
bool Value::List::contains(const Value& value) const {
  return std::find(storage_.begin(), storage_.end(), value) != storage_.end();
}
bool Value::List::contains(bool value) const {
  return contains(Value(value));
}
bool Value::List::contains(int value) const {
  return contains(Value(value));
}
bool Value::List::contains(double value) const {
  return contains(Value(value));
}
// Compares against the stored strings directly, which avoids copying the text into a temporary
// Value.
bool Value::List::contains(std::string_view value) const {
  return std::any_of(storage_.begin(), storage_.end(), [&](const Value& v) {
    return v.is_string() && v.GetString() == value;
  });
}
bool Value::List::contains(const char* value) const {
  return contains(std::string_view(value));
}

// Removes every equal element, not just the first, and returns how many there were.
size_t Value::List::EraseValue(const Value& value) {
  return std::erase(storage_, value);
}

std::string Value::List::DebugString() const {
  return internal::JsonDebugString(*this);
}

bool operator==(const Value::List& lhs, const Value::List& rhs) {
  return lhs.storage_ == rhs.storage_;
}

// --- Value ------------------------------------------------------------------

// static
const char* Value::GetTypeName(Type type) {
  switch (type) {
    case Type::NONE:
      return "null";
    case Type::BOOLEAN:
      return "boolean";
    case Type::INTEGER:
      return "integer";
    case Type::DOUBLE:
      return "double";
    case Type::STRING:
      return "string";
    case Type::DICT:
      return "dictionary";
    case Type::LIST:
      return "list";
  }
  // Reached only for a number that is none of the listed enumerators.
  return "unknown";
}

Value::Value() = default;

// Gives the requested type its zero or empty content; NONE leaves the default null state.
Value::Value(Type type) {
  switch (type) {
    case Type::NONE:
      break;
    case Type::BOOLEAN:
      data_.emplace<bool>(false);
      break;
    case Type::INTEGER:
      data_.emplace<int>(0);
      break;
    case Type::DOUBLE:
      data_.emplace<double>(0.0);
      break;
    case Type::STRING:
      data_.emplace<std::string>();
      break;
    case Type::DICT:
      data_.emplace<Dict>();
      break;
    case Type::LIST:
      data_.emplace<List>();
      break;
  }
}

// The in-place tags name the variant alternative outright, so no implicit conversion can choose
// another one.
Value::Value(bool value) : data_(std::in_place_type<bool>, value) {}
Value::Value(int value) : data_(std::in_place_type<int>, value) {}
Value::Value(double value) : data_(std::in_place_type<double>, value) {}
// The pointer must be non-null and end in a null character, as std::string requires.
Value::Value(const char* value)
    : data_(std::in_place_type<std::string>, value) {}
Value::Value(std::string_view value)
    : data_(std::in_place_type<std::string>, value) {}
Value::Value(std::string&& value) noexcept
    : data_(std::in_place_type<std::string>, std::move(value)) {}
Value::Value(Dict&& value) noexcept
    : data_(std::in_place_type<Dict>, std::move(value)) {}
Value::Value(List&& value) noexcept
    : data_(std::in_place_type<List>, std::move(value)) {}

Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Copying is an explicit, deep operation: scalars and strings are copied directly, containers
// through their own Clone.
Value Value::Clone() const {
  switch (type()) {
    case Type::NONE:
      return Value();
    case Type::BOOLEAN:
      return Value(std::get<bool>(data_));
    case Type::INTEGER:
      return Value(std::get<int>(data_));
    case Type::DOUBLE:
      return Value(std::get<double>(data_));
    case Type::STRING:
      return Value(std::get<std::string>(data_));
    case Type::DICT:
      return Value(std::get<Dict>(data_).Clone());
    case Type::LIST:
      return Value(std::get<List>(data_).Clone());
  }
  return Value();
}

std::optional<bool> Value::GetIfBool() const {
  return is_bool() ? std::optional<bool>(std::get<bool>(data_)) : std::nullopt;
}

std::optional<int> Value::GetIfInt() const {
  return is_int() ? std::optional<int>(std::get<int>(data_)) : std::nullopt;
}

// Accepts an integer too, and a 32-bit int converts to double without loss. The reverse does not
// hold: GetIfInt rejects a double, even a whole number.
std::optional<double> Value::GetIfDouble() const {
  if (is_double()) {
    return std::get<double>(data_);
  }
  if (is_int()) {
    return std::get<int>(data_);
  }
  return std::nullopt;
}

// Returns null on any other type. The pointer refers to the string inside this Value and is good
// only while the Value keeps it.
const std::string* Value::GetIfString() const {
  return std::get_if<std::string>(&data_);
}
std::string* Value::GetIfString() {
  return std::get_if<std::string>(&data_);
}
const Value::Dict* Value::GetIfDict() const {
  return std::get_if<Dict>(&data_);
}
Value::Dict* Value::GetIfDict() {
  return std::get_if<Dict>(&data_);
}
const Value::List* Value::GetIfList() const {
  return std::get_if<List>(&data_);
}
Value::List* Value::GetIfList() {
  return std::get_if<List>(&data_);
}

// Placed before std::get so that a mismatch fails with both type names, such as "Value is a
// string, not a list", and not with a variant exception.
#define CHECK_VALUE_TYPE(expected)                                    \
  CHECK(type() == (expected)) << "Value is a " << GetTypeName(type()) \
                              << ", not a " << GetTypeName(expected)

bool Value::GetBool() const {
  CHECK_VALUE_TYPE(Type::BOOLEAN);
  return std::get<bool>(data_);
}

int Value::GetInt() const {
  CHECK_VALUE_TYPE(Type::INTEGER);
  return std::get<int>(data_);
}

double Value::GetDouble() const {
  // Integers must be handled before the check, which accepts only DOUBLE.
  if (is_int()) {
    return std::get<int>(data_);
  }
  CHECK_VALUE_TYPE(Type::DOUBLE);
  return std::get<double>(data_);
}

const std::string& Value::GetString() const {
  CHECK_VALUE_TYPE(Type::STRING);
  return std::get<std::string>(data_);
}

std::string& Value::GetString() {
  CHECK_VALUE_TYPE(Type::STRING);
  return std::get<std::string>(data_);
}

const Value::Dict& Value::GetDict() const {
  CHECK_VALUE_TYPE(Type::DICT);
  return std::get<Dict>(data_);
}

Value::Dict& Value::GetDict() {
  CHECK_VALUE_TYPE(Type::DICT);
  return std::get<Dict>(data_);
}

const Value::List& Value::GetList() const {
  CHECK_VALUE_TYPE(Type::LIST);
  return std::get<List>(data_);
}

Value::List& Value::GetList() {
  CHECK_VALUE_TYPE(Type::LIST);
  return std::get<List>(data_);
}

// Callable only on an rvalue, since it empties the Value by moving. The result is returned by
// value and so outlives the source, which keeps its STRING type with unspecified text.
std::string Value::TakeString() && {
  CHECK_VALUE_TYPE(Type::STRING);
  return std::move(std::get<std::string>(data_));
}

Value::Dict Value::TakeDict() && {
  CHECK_VALUE_TYPE(Type::DICT);
  return std::move(std::get<Dict>(data_));
}

Value::List Value::TakeList() && {
  CHECK_VALUE_TYPE(Type::LIST);
  return std::move(std::get<List>(data_));
}

#undef CHECK_VALUE_TYPE

std::string Value::DebugString() const {
  return internal::JsonDebugString(*this);
}

// The variant compares the held type first, so the integer 1 and the double 1.0 differ although
// GetDouble returns the same for both. Containers compare recursively.
bool operator==(const Value& lhs, const Value& rhs) {
  return lhs.data_ == rhs.data_;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::Dict& dict) {
  return out << dict.DebugString();
}

std::ostream& operator<<(std::ostream& out, const Value::List& list) {
  return out << list.DebugString();
}

// Prints the readable type name, for example "dictionary" for DICT, in place of a number.
std::ostream& operator<<(std::ostream& out, Value::Type type) {
  return out << Value::GetTypeName(type);
}

}  // namespace base
