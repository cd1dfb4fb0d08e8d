/*
 * Exercises the typed values, dictionaries and lists of base/values.h with googletest. Values are
 * built in memory, mostly with chained Set and Append calls on temporaries, then read back through
 * typed lookups, iteration and whole-value equality. The tests share no state, so they can run in
 * any order. Besides the results, they pin down guarantees that callers depend on: key order,
 * stable addresses inside a dictionary, deep clones, moves without a copy and the text of failed
 * checks.
 */
#include "base/values.h"

#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Copies the keys in iteration order, so a comparison with a vector checks the order as well as
// the contents. The strings are copies and may outlive `dict`.
std::vector<std::string> Keys(const Value::Dict& dict) {
  std::vector<std::string> keys;
  for (const auto [key, value] : dict) {
    keys.push_back(key);
  }
  return keys;
}

TEST(ValueTest, EachKindHasItsTypeAndAccessors) {
  EXPECT_TRUE(Value().is_none());
  EXPECT_EQ(Value(true).GetBool(), true);
  EXPECT_EQ(Value(-4).GetInt(), -4);
  EXPECT_EQ(Value(2.5).GetDouble(), 2.5);
  EXPECT_EQ(Value("text").GetString(), "text");
  EXPECT_EQ(Value(std::string_view("view")).GetString(), "view");
  EXPECT_EQ(Value(std::string("owned")).GetString(), "owned");
  EXPECT_TRUE(Value(Value::Dict()).is_dict());
  EXPECT_TRUE(Value(Value::List()).is_list());

  // A Value built from a Type alone holds that type's default content, here 0 for INTEGER, and not
  // NONE.
  EXPECT_EQ(Value(Value::Type::INTEGER), Value(0));
  EXPECT_EQ(Value(Value::Type::STRING), Value(""));
  EXPECT_EQ(Value(Value::Type::DICT).type(), Value::Type::DICT);
}

TEST(ValueTest, IntAndDoubleAreDistinct) {
  const Value one(1);
  const Value one_point_zero(1.0);
  EXPECT_NE(one, one_point_zero);
  EXPECT_TRUE(one.is_int());
  EXPECT_FALSE(one.is_double());
  // There is no narrowing: even a double with an integral value, such as 1.0, doesn't answer as an
  // int. The conversion works only from int to double.
  EXPECT_FALSE(one_point_zero.GetIfInt());
  // Reading a double also accepts an int.
  EXPECT_EQ(one.GetIfDouble(), 1.0);
  EXPECT_EQ(one.GetDouble(), 1.0);
  EXPECT_EQ(one_point_zero.GetIfDouble(), 1.0);
}

TEST(ValueTest, GetIfGivesNothingForOtherTypes) {
  Value text("x");
  EXPECT_FALSE(text.GetIfBool());
  EXPECT_FALSE(text.GetIfInt());
  EXPECT_FALSE(text.GetIfDouble());
  EXPECT_EQ(text.GetIfDict(), nullptr);
  EXPECT_EQ(text.GetIfList(), nullptr);
  // ASSERT rather than EXPECT, because the next statement dereferences the pointer and must not
  // run when it is null.
  ASSERT_NE(text.GetIfString(), nullptr);
  *text.GetIfString() += "y";
  EXPECT_EQ(text.GetString(), "xy");
  EXPECT_EQ(Value(5).GetIfString(), nullptr);
}

TEST(ValueDeathTest, GetOfTheWrongTypeFailsACheck) {
  // EXPECT_DEATH runs the statement in a child process and matches the pattern against its stderr.
  // The patterns include the type words, so rewording the check message or those words breaks
  // these expectations.
  EXPECT_DEATH(Value(1).GetString(), "Value is a integer, not a string");
  EXPECT_DEATH(Value("1").GetInt(), "not a integer");
  EXPECT_DEATH(Value(true).GetDouble(), "not a double");
  EXPECT_DEATH(Value().GetDict(), "not a dictionary");
  EXPECT_DEATH(Value(2).TakeList(), "not a list");
}

TEST(ValueTest, TakeMovesTheContentOut) {
  // The length matters. Moving a heap-allocated string hands over its buffer, so the address stays
  // the same; a short string sits inside the string object itself and would have a new address
  // after the move, even though nothing went wrong.
  Value text("long enough to live on the heap, not in the small buffer");
  const char* data = text.GetString().data();
  std::string taken = std::move(text).TakeString();
  EXPECT_EQ(taken.data(), data);

  Value dict(Value::Dict().Set("a", 1));
  Value::Dict taken_dict = std::move(dict).TakeDict();
  EXPECT_EQ(taken_dict.FindInt("a"), 1);
  Value list(Value::List().Append(1));
  EXPECT_EQ(std::move(list).TakeList().size(), 1u);
}

TEST(ValueTest, CloneIsDeepAndIndependent) {
  // The value changed below sits two containers down, in a dictionary inside a list, so a clone
  // that shared any level with the original would show the change in both.
  Value original(Value::Dict().Set(
      "list", Value::List().Append(Value::Dict().Set("x", 1))));
  Value clone = original.Clone();
  EXPECT_EQ(clone, original);
  (*clone.GetDict().FindList("list"))[0].GetDict().Set("x", 2);
  EXPECT_NE(clone, original);
  EXPECT_EQ((*original.GetDict().FindList("list"))[0].GetDict().FindInt("x"),
            1);
}

TEST(ValueTest, DebugStringIsPrettyJson) {
  Value value(Value::Dict().Set("a", Value::List().Append(1)));
  // The layout is compared exactly: three spaces of indent, a one-element list kept on one line,
  // and a final newline. A bare scalar ends with a newline too, as the streamed "1\n" shows.
  EXPECT_EQ(value.DebugString(), "{\n   \"a\": [ 1 ]\n}\n");
  std::ostringstream out;
  out << value.GetDict().FindList("a")->front();
  EXPECT_EQ(out.str(), "1\n");
}

TEST(DictTest, SetStoresEachKindAndReplaces) {
  Value::Dict dict;
  const std::string owned = "owned";
  dict.Set("bool", true);
  dict.Set("int", 3);
  dict.Set("double", 0.5);
  // This relies on the const char* overload. Without it the pointer would convert to bool, since a
  // built-in conversion is preferred to the user-defined one to std::string_view.
  dict.Set("chars", "chars");  // A string, never a bool.
  dict.Set("view", std::string_view("view"));
  // A const lvalue can't bind to the std::string&& overload, so it goes through std::string_view
  // and `owned` keeps its content.
  dict.Set("lvalue", owned);
  dict.Set("rvalue", std::string("rvalue"));
  dict.Set("dict", Value::Dict().Set("x", 1));
  dict.Set("list", Value::List().Append(1));
  dict.Set("value", Value());
  EXPECT_EQ(dict.size(), 10u);
  EXPECT_EQ(dict.FindBool("bool"), true);
  EXPECT_EQ(dict.FindInt("int"), 3);
  EXPECT_EQ(dict.FindDouble("double"), 0.5);
  EXPECT_EQ(*dict.FindString("chars"), "chars");
  EXPECT_EQ(*dict.FindString("view"), "view");
  EXPECT_EQ(*dict.FindString("lvalue"), "owned");
  EXPECT_EQ(*dict.FindString("rvalue"), "rvalue");
  EXPECT_EQ(dict.FindDict("dict")->FindInt("x"), 1);
  EXPECT_EQ(dict.FindList("list")->size(), 1u);
  EXPECT_TRUE(dict.Find("value")->is_none());

  // Replacing may change the type: the old int is gone for FindInt, the returned pointer is the
  // one Find gives, and the size stays at 10 because no key was added.
  Value* replaced = dict.Set("int", "now text");
  EXPECT_EQ(replaced, dict.Find("int"));
  EXPECT_EQ(dict.FindInt("int"), std::nullopt);
  EXPECT_EQ(*dict.FindString("int"), "now text");
  EXPECT_EQ(dict.size(), 10u);
}

TEST(DictTest, TypedLookupsAnswerOnlyForTheirType) {
  // Set on a temporary returns an rvalue reference to that same temporary, so the result has to be
  // moved into a named Dict. Binding the chain to a reference would leave it dangling after this
  // statement.
  Value::Dict dict = Value::Dict().Set("i", 1).Set("d", 1.5).Set("s", "x");
  EXPECT_FALSE(dict.FindBool("i"));
  EXPECT_FALSE(dict.FindInt("d"));
  EXPECT_EQ(dict.FindDouble("i"), 1.0);  // An int answers for a double.
  EXPECT_FALSE(dict.FindDouble("s"));
  EXPECT_EQ(dict.FindString("i"), nullptr);
  EXPECT_EQ(dict.FindDict("s"), nullptr);
  EXPECT_EQ(dict.FindList("s"), nullptr);
  EXPECT_EQ(dict.Find("missing"), nullptr);
  EXPECT_FALSE(dict.FindInt("missing"));
  EXPECT_TRUE(dict.contains("s"));
  EXPECT_FALSE(dict.contains("S"));
}

TEST(DictTest, KeysAreInBytewiseOrder) {
  Value::Dict dict;
  // The keys go in unsorted. std::string compares chars as unsigned, so the byte 0xC3 sorts after
  // all ASCII letters; "a" precedes "a\x01" as its prefix, and "a\x01" precedes "ab" because 0x01
  // is less than 'b'.
  for (const char* key : {"\xC3\xA9", "a", "B", "ab", "", "a\x01", "Z"}) {
    dict.Set(key, 1);
  }
  EXPECT_EQ(Keys(dict), (std::vector<std::string>{"", "B", "Z", "a", "a\x01",
                                                  "ab", "\xC3\xA9"}));
}

TEST(DictTest, PointersStayValidWhileOtherKeysChange) {
  Value::Dict dict;
  // Both pointers are taken before 200 further insertions. They survive because the sorted vector
  // holds each Value through a unique_ptr: growing or shifting the vector moves the owners, not
  // the values.
  Value::Dict* first = dict.EnsureDict("m");
  Value* second = dict.Set("n", 1);
  // Enough insertions before and after to move the storage around.
  for (int i = 0; i < 100; ++i) {
    // "a..." keys sort before "m" and "n" and so shift their entries, while "z..." keys land after
    // them.
    dict.Set("a" + std::to_string(i), i);
    dict.Set("z" + std::to_string(i), i);
  }
  dict.Remove("a5");
  first->Set("inner", true);
  EXPECT_EQ(dict.FindDict("m")->FindBool("inner"), true);
  EXPECT_EQ(second, dict.Find("n"));
  // Replacing a value keeps its address too.
  EXPECT_EQ(dict.Set("n", 2), second);
}

TEST(DictTest, IterationYieldsKeyAndMutableValue) {
  Value::Dict dict = Value::Dict().Set("b", 2).Set("a", 1);
  // `auto` without & is right here: the iterator returns a temporary pair of references, so the
  // pair is copied but `value` still refers to the stored Value, and assigning to it changes the
  // dictionary.
  for (auto [key, value] : dict) {
    value = Value(key + "!");
  }
  EXPECT_EQ(*dict.FindString("a"), "a!");
  EXPECT_EQ(*dict.FindString("b"), "b!");
  auto it = dict.begin();
  EXPECT_EQ(it->first, "a");
  ++it;
  EXPECT_EQ((*it).first, "b");
  // Continue from the returned iterator, since erasing from the underlying vector invalidates the
  // old `it`.
  it = dict.erase(dict.find("a"));
  EXPECT_EQ(it->first, "b");
  EXPECT_EQ(dict.size(), 1u);
}

TEST(DictTest, RemoveExtractAndClear) {
  Value::Dict dict = Value::Dict().Set("a", 1).Set("b", "x");
  EXPECT_TRUE(dict.Remove("a"));
  EXPECT_FALSE(dict.Remove("a"));
  // Extract removes as well as returns, so the second call below finds nothing and the dictionary
  // ends up empty.
  std::optional<Value> extracted = dict.Extract("b");
  ASSERT_TRUE(extracted);
  EXPECT_EQ(*extracted, Value("x"));
  EXPECT_FALSE(dict.Extract("b"));
  EXPECT_TRUE(dict.empty());
  dict.Set("c", 1);
  dict.clear();
  EXPECT_TRUE(dict.empty());
}

TEST(DictTest, EnsureReplacesAMemberOfAnotherType) {
  Value::Dict dict = Value::Dict().Set("d", 1).Set("l", "x");
  Value::Dict* d = dict.EnsureDict("d");
  d->Set("k", 1);
  // A second call must return the dictionary already there. Setting a fresh one would lose "k",
  // just as the two Appends below would leave one element instead of two.
  EXPECT_EQ(dict.EnsureDict("d"), d);
  EXPECT_EQ(dict.FindDict("d")->FindInt("k"), 1);
  dict.EnsureList("l")->Append(2);
  dict.EnsureList("l")->Append(3);
  EXPECT_EQ(dict.FindList("l")->size(), 2u);
  EXPECT_EQ(dict.EnsureList("new")->size(), 0u);
}

TEST(DictTest, EqualityComparesKeysAndValues) {
  EXPECT_EQ(Value::Dict().Set("a", 1).Set("b", 2),
            Value::Dict().Set("b", 2).Set("a", 1));
  EXPECT_NE(Value::Dict().Set("a", 1), Value::Dict().Set("a", 1.0));
  EXPECT_NE(Value::Dict().Set("a", 1), Value::Dict().Set("A", 1));
  EXPECT_NE(Value::Dict().Set("a", 1), Value::Dict().Set("a", 1).Set("b", 1));
  EXPECT_EQ(Value::Dict(), Value::Dict());
}

TEST(DictTest, MergeIsRecursiveForDictionaries) {
  Value::Dict dict = Value::Dict()
                         .Set("keep", 1)
                         .Set("replace", Value::List().Append(1))
                         .Set("nested", Value::Dict().Set("a", 1).Set("b", 1))
                         .Set("dict_over_int", 5);
  // "nested" is a dictionary on both sides, so {a:1, b:1} and {b:2, c:3} give {a:1, b:2, c:3}.
  // "dict_over_int" is a dictionary on one side only, so the incoming value replaces the 5
  // outright.
  dict.Merge(Value::Dict()
                 .Set("replace", "text")
                 .Set("nested", Value::Dict().Set("b", 2).Set("c", 3))
                 .Set("dict_over_int", Value::Dict().Set("x", 1))
                 .Set("added", true));
  EXPECT_EQ(dict, Value::Dict()
                      .Set("keep", 1)
                      .Set("replace", "text")
                      .Set("nested",
                           Value::Dict().Set("a", 1).Set("b", 2).Set("c", 3))
                      .Set("dict_over_int", Value::Dict().Set("x", 1))
                      .Set("added", true));
}

TEST(DictTest, DottedPaths) {
  Value::Dict dict;
  dict.SetByDottedPath("a.b.c", Value(1));
  EXPECT_EQ(dict.FindDict("a")->FindDict("b")->FindInt("c"), 1);
  EXPECT_EQ(*dict.FindByDottedPath("a.b.c"), Value(1));
  EXPECT_TRUE(dict.FindByDottedPath("a.b")->is_dict());
  EXPECT_EQ(dict.FindByDottedPath("a.x.c"), nullptr);
  // "a.b.c" holds an int, so the walk can't go below it and gives null, the same as for a missing
  // key.
  EXPECT_EQ(dict.FindByDottedPath("a.b.c.d"), nullptr);

  // A member in the way that is not a dictionary is replaced.
  dict.Set("s", "text");
  dict.SetByDottedPath("s.t", Value(2));
  EXPECT_EQ(dict.FindDict("s")->FindInt("t"), 2);

  // Removal prunes the dictionaries it leaves empty, and only those.
  dict.SetByDottedPath("a.b.d", Value(3));
  // "b" still holds "d" after this, so nothing is pruned. Removing "d" next empties "b", which in
  // turn empties "a", and both disappear.
  EXPECT_TRUE(dict.RemoveByDottedPath("a.b.c"));
  EXPECT_EQ(*dict.FindByDottedPath("a.b.d"), Value(3));
  EXPECT_TRUE(dict.RemoveByDottedPath("a.b.d"));
  EXPECT_FALSE(dict.contains("a"));
  EXPECT_FALSE(dict.RemoveByDottedPath("a.b.d"));
  // A path that runs through the int at "s.t" removes nothing, so the value is still there to
  // extract. Extraction prunes as well: "s" goes with its last member.
  EXPECT_FALSE(dict.RemoveByDottedPath("s.t.u"));
  EXPECT_EQ(*dict.ExtractByDottedPath("s.t"), Value(2));
  EXPECT_TRUE(dict.empty());
}

TEST(ListTest, AppendEachKindAndIndex) {
  Value::List list;
  list.Append(true);
  list.Append(2);
  list.Append(2.5);
  list.Append("chars");
  list.Append(std::string_view("view"));
  list.Append(std::string("owned"));
  list.Append(Value::Dict());
  list.Append(Value::List());
  list.Append(Value());
  // ASSERT, because indexing past the end fails a CHECK and would end the whole test program
  // instead of this one test.
  ASSERT_EQ(list.size(), 9u);
  EXPECT_EQ(list[0], Value(true));
  EXPECT_EQ(list[1], Value(2));
  EXPECT_EQ(list[2], Value(2.5));
  EXPECT_EQ(list[3], Value("chars"));
  EXPECT_EQ(list[4], Value("view"));
  EXPECT_EQ(list[5], Value("owned"));
  EXPECT_TRUE(list[6].is_dict());
  EXPECT_TRUE(list[7].is_list());
  EXPECT_TRUE(list.back().is_none());
  EXPECT_EQ(list.front(), Value(true));
}

TEST(ListTest, InsertEraseAndContains) {
  Value::List list = Value::List().Append(1).Append(3);
  // Inserting before index 1 turns [1, 3] into [1, 2, 3]. `it` is assigned again from erase below,
  // as changes to the list invalidate earlier iterators.
  auto it = list.Insert(list.begin() + 1, Value(2));
  EXPECT_EQ(*it, Value(2));
  EXPECT_EQ(list, Value::List().Append(1).Append(2).Append(3));
  EXPECT_TRUE(list.contains(2));
  EXPECT_FALSE(list.contains(2.0));
  EXPECT_FALSE(list.contains("2"));
  it = list.erase(list.begin());
  EXPECT_EQ(*it, Value(2));
  list.erase(list.begin(), list.end());
  EXPECT_TRUE(list.empty());

  list.Append("a");
  EXPECT_TRUE(list.contains("a"));
  EXPECT_TRUE(list.contains(std::string_view("a")));
  EXPECT_TRUE(list.contains(Value("a")));
}

TEST(ListTest, EraseValueAndEraseIfCount) {
  Value::List list =
      Value::List().Append(1).Append(2).Append(1).Append(1.0).Append("1");
  // Equality includes the type, so only the two ints go; 1.0 and "1" stay. EraseIf then drops the
  // string, leaving [2, 1.0].
  EXPECT_EQ(list.EraseValue(Value(1)), 2u);
  EXPECT_EQ(list, Value::List().Append(2).Append(1.0).Append("1"));
  EXPECT_EQ(list.EraseIf([](const Value& v) { return v.is_string(); }), 1u);
  EXPECT_EQ(list.EraseIf([](const Value& v) { return v.is_bool(); }), 0u);
  EXPECT_EQ(list.size(), 2u);
}

TEST(ListTest, CloneAndClear) {
  Value::List list = Value::List().Append(Value::List().Append("x"));
  Value::List clone = list.Clone();
  EXPECT_EQ(clone, list);
  // Appending to the inner list of the clone must leave the original's inner list at one element,
  // which shows that nested lists are cloned too.
  clone[0].GetList().Append("y");
  EXPECT_EQ(list[0].GetList().size(), 1u);
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(ListDeathTest, OutOfRangeFailsACheck) {
  Value::List list = Value::List().Append(1);
  // With one element, index 1 equals the size and is the first invalid index, the boundary an
  // off-by-one check would let through.
  EXPECT_DEATH(list[1], "index out of range");
  EXPECT_DEATH(Value::List().front(), "empty list");
  EXPECT_DEATH(Value::List().back(), "empty list");
}

}  // namespace
}  // namespace base
