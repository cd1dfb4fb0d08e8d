// Dictionary and list values: the in-memory form of JSON documents.
//
// A `base::Value` holds one of: nothing (NONE), a bool, an int, a double, a
// UTF-8 string, a dictionary (`base::Value::Dict`) or a list
// (`base::Value::List`). Integers and doubles are distinct types: 1 and 1.0
// are different values, although GetDouble() and FindDouble() also accept an
// int. Values, dictionaries and lists are move-only; Clone() copies.
//
// A dictionary keeps its keys sorted in bytewise order of their UTF-8 bytes
// (std::string's operator<: "B" < "a" < "é", a proper prefix first), and
// iterates and serialises in that order. Pointers to values inside a
// dictionary stay valid while other keys are added or removed; pointers to
// list elements are invalidated by insertions, like those into a vector.
#ifndef BASE_VALUES_H_
#define BASE_VALUES_H_

#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace base {

namespace internal {
class JSONParser;
}  // namespace internal

class Value {
 public:
  enum class Type : unsigned char {
    NONE = 0,
    BOOLEAN,
    INTEGER,
    DOUBLE,
    STRING,
    DICT,
    LIST,
  };

  class Dict;
  class List;

  // A dictionary: string keys in bytewise order, each with a Value.
  class Dict {
   private:
    using Storage = std::vector<std::pair<std::string, std::unique_ptr<Value>>>;

   public:
    // Iteration yields (const std::string& key, Value& value) pairs, so
    // `for (auto [key, value] : dict)` works.
    class const_iterator;
    class iterator {
     public:
      using iterator_category = std::bidirectional_iterator_tag;
      using value_type = std::pair<const std::string&, Value&>;
      using difference_type = std::ptrdiff_t;
      using reference = value_type;
      struct pointer {
        value_type pair;
        value_type* operator->() { return &pair; }
      };

      iterator() = default;
      reference operator*() const { return {it_->first, *it_->second}; }
      pointer operator->() const { return pointer{**this}; }
      iterator& operator++() {
        ++it_;
        return *this;
      }
      iterator operator++(int) { return iterator(it_++); }
      iterator& operator--() {
        --it_;
        return *this;
      }
      iterator operator--(int) { return iterator(it_--); }
      friend bool operator==(const iterator&, const iterator&) = default;

     private:
      friend class Dict;
      friend class const_iterator;
      explicit iterator(Storage::iterator it) : it_(it) {}
      Storage::iterator it_;
    };

    class const_iterator {
     public:
      using iterator_category = std::bidirectional_iterator_tag;
      using value_type = std::pair<const std::string&, const Value&>;
      using difference_type = std::ptrdiff_t;
      using reference = value_type;
      struct pointer {
        value_type pair;
        value_type* operator->() { return &pair; }
      };

      const_iterator() = default;
      // NOLINTNEXTLINE(google-explicit-constructor)
      const_iterator(iterator it) : it_(it.it_) {}
      reference operator*() const { return {it_->first, *it_->second}; }
      pointer operator->() const { return pointer{**this}; }
      const_iterator& operator++() {
        ++it_;
        return *this;
      }
      const_iterator operator++(int) { return const_iterator(it_++); }
      const_iterator& operator--() {
        --it_;
        return *this;
      }
      const_iterator operator--(int) { return const_iterator(it_--); }
      friend bool operator==(const const_iterator&,
                             const const_iterator&) = default;

     private:
      friend class Dict;
      explicit const_iterator(Storage::const_iterator it) : it_(it) {}
      Storage::const_iterator it_;
    };

    Dict();
    Dict(Dict&&) noexcept;
    Dict& operator=(Dict&&) noexcept;
    Dict(const Dict&) = delete;
    Dict& operator=(const Dict&) = delete;
    ~Dict();

    Dict Clone() const;

    bool empty() const { return storage_.empty(); }
    size_t size() const { return storage_.size(); }
    void clear();

    iterator begin() { return iterator(storage_.begin()); }
    iterator end() { return iterator(storage_.end()); }
    const_iterator begin() const { return const_iterator(storage_.begin()); }
    const_iterator end() const { return const_iterator(storage_.end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const;
    // Removes the member at `pos`; returns the iterator after it.
    iterator erase(const_iterator pos);

    // Lookups return null (or no value) when the key is missing or its
    // value has another type.
    Value* Find(std::string_view key);
    const Value* Find(std::string_view key) const;
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<int> FindInt(std::string_view key) const;
    // Also answers for an int member, converted.
    std::optional<double> FindDouble(std::string_view key) const;
    const std::string* FindString(std::string_view key) const;
    std::string* FindString(std::string_view key);
    const Dict* FindDict(std::string_view key) const;
    Dict* FindDict(std::string_view key);
    const List* FindList(std::string_view key) const;
    List* FindList(std::string_view key);

    // Returns the dictionary (list) at `key`, first setting an empty one
    // when the key is missing or holds another type.
    Dict* EnsureDict(std::string_view key);
    List* EnsureList(std::string_view key);

    // Sets `key` (replacing any value it had) and returns the stored value.
    Value* Set(std::string_view key, Value&& value) &;
    Value* Set(std::string_view key, bool value) &;
    Value* Set(std::string_view key, int value) &;
    Value* Set(std::string_view key, double value) &;
    Value* Set(std::string_view key, std::string_view value) &;
    Value* Set(std::string_view key, const char* value) &;
    Value* Set(std::string_view key, std::string&& value) &;
    Value* Set(std::string_view key, Dict&& value) &;
    Value* Set(std::string_view key, List&& value) &;
    // Other pointers would silently become bools.
    template <typename T>
    Value* Set(std::string_view, const T*) & = delete;

    // The same on a temporary, for building values in one expression:
    //   base::Value::Dict().Set("a", 1).Set("b", "x")
    Dict&& Set(std::string_view key, Value&& value) &&;
    Dict&& Set(std::string_view key, bool value) &&;
    Dict&& Set(std::string_view key, int value) &&;
    Dict&& Set(std::string_view key, double value) &&;
    Dict&& Set(std::string_view key, std::string_view value) &&;
    Dict&& Set(std::string_view key, const char* value) &&;
    Dict&& Set(std::string_view key, std::string&& value) &&;
    Dict&& Set(std::string_view key, Dict&& value) &&;
    Dict&& Set(std::string_view key, List&& value) &&;
    template <typename T>
    Dict&& Set(std::string_view, const T*) && = delete;

    // Returns whether `key` was present.
    bool Remove(std::string_view key);
    // Removes `key` and returns its value, or nullopt when missing.
    std::optional<Value> Extract(std::string_view key);

    // Merges `dictionary` into this one: where both hold a dictionary under
    // the same key they are merged recursively, otherwise the value from
    // `dictionary` replaces this one's.
    Dict& Merge(Dict dictionary) &;
    Dict&& Merge(Dict dictionary) &&;

    // Dotted paths ("a.b.c") walk nested dictionaries.
    Value* FindByDottedPath(std::string_view path);
    const Value* FindByDottedPath(std::string_view path) const;
    // Creates missing intermediate dictionaries; an intermediate member that
    // is not a dictionary is replaced by one. Returns the stored value.
    Value* SetByDottedPath(std::string_view path, Value&& value) &;
    // Removes the value at `path` and then every intermediate dictionary the
    // removal left empty. Returns whether a value was removed.
    bool RemoveByDottedPath(std::string_view path);
    std::optional<Value> ExtractByDottedPath(std::string_view path);

    // Pretty-printed JSON, for logs and test output.
    std::string DebugString() const;

    friend bool operator==(const Dict& lhs, const Dict& rhs);

   private:
    friend class internal::JSONParser;

    // Takes members in any order; of repeated keys the last one wins.
    explicit Dict(std::vector<std::pair<std::string, Value>> members);
    // The same for the members of [begin, end), which are moved from.
    Dict(std::pair<std::string, Value>* begin,
         std::pair<std::string, Value>* end);

    Storage::iterator LowerBound(std::string_view key);
    Storage::const_iterator LowerBound(std::string_view key) const;

    Storage storage_;
  };

  // A list of values.
  class List {
   private:
    using Storage = std::vector<Value>;

   public:
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;
    using value_type = Value;

    List();
    List(List&&) noexcept;
    List& operator=(List&&) noexcept;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List();

    List Clone() const;

    bool empty() const;
    size_t size() const;
    void clear();
    void reserve(size_t capacity);

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const;
    const_iterator cend() const;

    // CHECK on an empty list or an index out of range.
    Value& front();
    const Value& front() const;
    Value& back();
    const Value& back() const;
    Value& operator[](size_t index);
    const Value& operator[](size_t index) const;

    void Append(Value&& value) &;
    void Append(bool value) &;
    void Append(int value) &;
    void Append(double value) &;
    void Append(std::string_view value) &;
    void Append(const char* value) &;
    void Append(std::string&& value) &;
    void Append(Dict&& value) &;
    void Append(List&& value) &;
    template <typename T>
    void Append(const T*) & = delete;

    List&& Append(Value&& value) &&;
    List&& Append(bool value) &&;
    List&& Append(int value) &&;
    List&& Append(double value) &&;
    List&& Append(std::string_view value) &&;
    List&& Append(const char* value) &&;
    List&& Append(std::string&& value) &&;
    List&& Append(Dict&& value) &&;
    List&& Append(List&& value) &&;
    template <typename T>
    List&& Append(const T*) && = delete;

    // Inserts before `pos`; returns the iterator to the new element.
    iterator Insert(const_iterator pos, Value&& value);

    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);

    bool contains(const Value& value) const;
    bool contains(bool value) const;
    bool contains(int value) const;
    bool contains(double value) const;
    bool contains(std::string_view value) const;
    bool contains(const char* value) const;
    template <typename T>
    bool contains(const T*) const = delete;

    // Remove every element equal to `value` (matching `predicate`); return
    // how many were removed.
    size_t EraseValue(const Value& value);
    template <typename Predicate>
    size_t EraseIf(Predicate predicate);

    std::string DebugString() const;

    friend bool operator==(const List& lhs, const List& rhs);

   private:
    Storage storage_;
  };

  // The type of a value, as a word for messages ("integer", "dictionary").
  static const char* GetTypeName(Type type);

  Value();
  explicit Value(Type type);
  explicit Value(bool value);
  explicit Value(int value);
  explicit Value(double value);
  explicit Value(const char* value);
  explicit Value(std::string_view value);
  explicit Value(std::string&& value) noexcept;
  explicit Value(Dict&& value) noexcept;
  explicit Value(List&& value) noexcept;
  template <typename T>
  explicit Value(const T*) = delete;

  Value(Value&&) noexcept;
  Value& operator=(Value&&) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;
  ~Value();

  Value Clone() const;

  Type type() const { return static_cast<Type>(data_.index()); }
  bool is_none() const { return type() == Type::NONE; }
  bool is_bool() const { return type() == Type::BOOLEAN; }
  bool is_int() const { return type() == Type::INTEGER; }
  bool is_double() const { return type() == Type::DOUBLE; }
  bool is_string() const { return type() == Type::STRING; }
  bool is_dict() const { return type() == Type::DICT; }
  bool is_list() const { return type() == Type::LIST; }

  // Null or no value when the value has another type. GetIfDouble also
  // answers for an int, converted.
  std::optional<bool> GetIfBool() const;
  std::optional<int> GetIfInt() const;
  std::optional<double> GetIfDouble() const;
  const std::string* GetIfString() const;
  std::string* GetIfString();
  const Dict* GetIfDict() const;
  Dict* GetIfDict();
  const List* GetIfList() const;
  List* GetIfList();

  // CHECK that the value has the type. GetDouble also accepts an int.
  bool GetBool() const;
  int GetInt() const;
  double GetDouble() const;
  const std::string& GetString() const;
  std::string& GetString();
  const Dict& GetDict() const;
  Dict& GetDict();
  const List& GetList() const;
  List& GetList();

  // Move the content out (CHECK on another type).
  std::string TakeString() &&;
  Dict TakeDict() &&;
  List TakeList() &&;

  // Pretty-printed JSON, for logs and test output.
  std::string DebugString() const;

  // Equal when of the same type and content: Value(1) != Value(1.0).
  friend bool operator==(const Value& lhs, const Value& rhs);

 private:
  // The alternatives' order matches Type.
  std::variant<std::monostate, bool, int, double, std::string, Dict, List>
      data_;
};

using DictValue = Value::Dict;
using ListValue = Value::List;

template <typename Predicate>
size_t Value::List::EraseIf(Predicate predicate) {
  return std::erase_if(storage_, predicate);
}

// A read-only view of a Value, a Dict or a List, so that the JSON writer
// takes any of them without a copy.
class ValueView {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor)
  ValueView(const Value& value) : data_(&value) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  ValueView(const Value::Dict& value) : data_(&value) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  ValueView(const Value::List& value) : data_(&value) {}

  template <typename Visitor>
  decltype(auto) Visit(Visitor&& visitor) const {
    return std::visit([&](auto* pointer) { return visitor(*pointer); }, data_);
  }

 private:
  std::variant<const Value*, const Value::Dict*, const Value::List*> data_;
};

// Write DebugString(); gtest uses these to print values.
std::ostream& operator<<(std::ostream& out, const Value& value);
std::ostream& operator<<(std::ostream& out, const Value::Dict& dict);
std::ostream& operator<<(std::ostream& out, const Value::List& list);
std::ostream& operator<<(std::ostream& out, Value::Type type);

}  // namespace base

#endif  // BASE_VALUES_H_
