/*
 * Checks the JSON forms and file work of the library folder by comparing results with literal
 * texts, with expected records, or with a second route to the same result. Small helpers turn JSON
 * text into records and node trees into one-line descriptions, so a failing case shows a readable
 * difference. The serializer tests pair the value-based path with the one working directly on text
 * and require equal results, refusals included. The disk tests work in temporary folders, inject
 * failures at chosen file operations, and read the files back once the injector is gone.
 */
#include "halvex/browser/library/library_files.h"

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/hash/hash.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/test/library_test_util.h"

namespace halvex {
namespace {

// A text that does not parse is recorded as a failure without ending the test; the caller then
// goes on with an empty object, so the optional is not dereferenced when empty.
base::DictValue ParseObject(const std::string& json) {
  std::optional<base::DictValue> object = ParseLibraryJsonObject(json);
  EXPECT_TRUE(object) << json;
  return object ? std::move(*object) : base::DictValue();
}

// Callers interested only in the spaces may leave `active` out; the parser then writes to a local
// string, as it is handed a valid pointer either way.
std::vector<LibrarySpace> SpacesOf(const std::string& json,
                                   std::string* active = nullptr) {
  std::string ignored;
  return ParseLibrarySpaces(ParseObject(json), active ? active : &ignored);
}

// --- ParseLibrarySpaces / ParseLibraryNodes ----------------------------------

TEST(LibraryFilesTest, SpaceObjects) {
  // An empty "profile" is not a missing one: sp_2 with "profile":"" is kept, while a space without
  // the member is dropped. A missing or mistyped name falls back on the profile, so profile "P"
  // gives the name "P", but "Default" gives "Personal". A name that is present and empty gets no
  // fallback.
  struct Case {
    const char* name;
    const char* spaces_json;
    // Expected, one line per space: id|name|profile|profile_ref|icon|color
    std::vector<std::string> expected;
  } cases[] = {
      {"all members",
       R"([{"id":"sp_1","name":"Work","profile":"Profile 1",
            "profile_ref":"pf_1","icon":"briefcase","color":"teal"}])",
       {"sp_1|Work|Profile 1|pf_1|briefcase|teal"}},
      {"without profile the space is skipped",
       R"([{"id":"sp_1","name":"A"},{"id":"sp_2","name":"B","profile":""}])",
       {"sp_2|B||||"}},
      {"without id the space is skipped",
       R"([{"name":"A","profile":"Default"},{"id":"sp_2","profile":"P"}])",
       {"sp_2|P|P|||"}},
      {"unknown colour reads as none",
       R"([{"id":"sp_1","name":"A","profile":"P","color":"purple"}])",
       {"sp_1|A|P|||"}},
      {"capitalised colour reads as none",
       R"([{"id":"sp_1","name":"A","profile":"P","color":"Red"}])",
       {"sp_1|A|P|||"}},
      {"missing name takes the default name",
       R"([{"id":"sp_1","profile":"Default"}])",
       {"sp_1|Personal|Default|||"}},
      {"wrong types count as missing",
       R"([{"id":"sp_1","name":7,"profile":"P","icon":[],"color":1,
            "profile_ref":{}},
           {"id":5,"profile":"P"},{"id":"sp_3","profile":null}])",
       {"sp_1|P|P|||"}},
      {"elements that are not objects are skipped, order kept",
       R"([1,"x",null,{"id":"sp_b","profile":"B"},[],{"id":"sp_a","profile":"A"}])",
       {"sp_b|B|B|||", "sp_a|A|A|||"}},
      {"empty name is kept as written",
       R"([{"id":"sp_1","name":"","profile":"Default"}])",
       {"sp_1||Default|||"}},
  };
  for (const Case& c : cases) {
    // The cases hold only the array, so it is wrapped here into a library object with "spaces" as
    // its one member.
    std::vector<LibrarySpace> spaces =
        SpacesOf(std::string(R"({"spaces":)") + c.spaces_json + "}");
    std::vector<std::string> lines;
    for (const LibrarySpace& s : spaces) {
      // Joining the fields into one line makes a single comparison cover the values, the number of
      // spaces and their order.
      lines.push_back(s.id + "|" + base::UTF16ToUTF8(s.name) + "|" + s.profile +
                      "|" + s.profile_ref + "|" + s.icon + "|" + s.color);
    }
    EXPECT_EQ(c.expected, lines) << c.name;
  }
}

TEST(LibraryFilesTest, TopLevelMembers) {
  // The same string runs through all the steps below, so each expectation also depends on what the
  // step before left in it.
  std::string active = "unchanged";
  EXPECT_TRUE(SpacesOf("{}", &active).empty());
  EXPECT_EQ("unchanged", active);

  EXPECT_TRUE(SpacesOf(R"({"spaces":{},"active_space":3})", &active).empty());
  EXPECT_EQ("unchanged", active);

  // The active id is passed on as written, even though no space in the list carries it; resolving
  // it is not the parser's task.
  SpacesOf(R"({"active_space":"sp_gone","spaces":[]})", &active);
  EXPECT_EQ("sp_gone", active);

  // An empty string is still a string: it replaces "sp_gone", unlike the number 3 above, which
  // left the old value alone.
  SpacesOf(R"({"active_space":""})", &active);
  EXPECT_EQ("", active);
}

// Node trees, written as text: entries "id=url", folders "id(children)".
std::string Describe(const std::vector<LibraryNode>& nodes) {
  std::string out;
  for (const LibraryNode& node : nodes) {
    // The separator goes in front of a node that has a predecessor, so a list has no trailing
    // blank and an empty folder reads "fd_1()".
    if (!out.empty()) {
      out += " ";
    }
    out += node.id;
    if (node.is_folder()) {
      out += "(" + Describe(node.children) + ")";
    } else {
      // GURL's spec() asserts on an invalid non-empty URL, so this helper is meant for parsed
      // trees, from which such entries have been dropped.
      out += "=" + node.url.spec();
    }
  }
  return out;
}

TEST(LibraryFilesTest, NodeObjects) {
  // Only the exact type "folder" makes a folder. Thus "Folder" is read as an entry: fd_1 has no
  // URL and disappears, while fd_2 has one and stays. Dropping a folder for its missing id takes
  // its children along; they are not lifted to the parent list.
  struct Case {
    const char* name;
    const char* nodes_json;
    const char* expected;
  } cases[] = {
      {"entry and folder",
       R"([{"id":"en_1","type":"entry","url":"https://a.example/"},
           {"id":"fd_1","type":"folder","children":[
             {"id":"en_2","url":"https://b.example/x"}]}])",
       "en_1=https://a.example/ fd_1(en_2=https://b.example/x)"},
      {"folder without children is empty", R"([{"id":"fd_1","type":"folder"}])",
       "fd_1()"},
      {"folder with children of the wrong type is empty",
       R"([{"id":"fd_1","type":"folder","children":{"id":"en_1"}}])", "fd_1()"},
      {"capital Folder is an entry, dropped without url",
       R"([{"id":"fd_1","type":"Folder","children":[]},
           {"id":"fd_2","type":"Folder","url":"https://c.example/"}])",
       "fd_2=https://c.example/"},
      {"invalid url dropped, siblings keep order",
       R"([{"id":"en_1","url":"https://a.example/"},
           {"id":"en_2","url":"not a url"},
           {"id":"en_3","url":""},
           {"id":"en_4","url":5},
           {"id":"en_5"},
           {"id":"en_6","url":"https://f.example/"}])",
       "en_1=https://a.example/ en_6=https://f.example/"},
      {"node without id is skipped with its subtree",
       R"([{"type":"folder","children":[{"id":"en_1","url":"https://a.example/"}]},
           {"id":7,"url":"https://b.example/"},
           {"id":"en_2","url":"https://c.example/"}])",
       "en_2=https://c.example/"},
      {"non-objects are skipped",
       R"([null,1,"en_1",[],{"id":"en_2","url":"halvex://settings/"}])",
       "en_2=halvex://settings/"},
      {"unknown type is an entry",
       R"([{"id":"en_1","type":"bookmark","url":"https://a.example/"}])",
       "en_1=https://a.example/"},
  };
  for (const Case& c : cases) {
    // The cases are bare arrays, which ParseLibraryJsonObject would refuse because it takes
    // objects only, hence the general reader.
    std::optional<base::Value> list = base::JSONReader::Read(c.nodes_json);
    // This must stop the test, since GetList() on an absent or differently typed value would
    // crash.
    ASSERT_TRUE(list && list->is_list()) << c.name;
    EXPECT_EQ(c.expected, Describe(ParseLibraryNodes(list->GetList())))
        << c.name;
  }
}

// Title and time are optional: a wrong type leaves them empty and the entry stays, whereas a bad
// id or URL removes the node. The time is kept as text, character for character, and not
// converted.
TEST(LibraryFilesTest, NodeTitlesAndTimes) {
  std::optional<base::Value> list = base::JSONReader::Read(
      R"([{"id":"en_1","url":"https://a.example/","title":"中文 ✓",
           "created_at":"2026-01-02T03:04:05.006Z"},
          {"id":"en_2","url":"https://a.example/","title":3,"created_at":4}])");
  ASSERT_TRUE(list);
  std::vector<LibraryNode> nodes = ParseLibraryNodes(list->GetList());
  ASSERT_EQ(2u, nodes.size());
  EXPECT_EQ(u"中文 ✓", nodes[0].title);
  EXPECT_EQ("2026-01-02T03:04:05.006Z", nodes[0].created_at);
  EXPECT_EQ(u"", nodes[1].title);
  EXPECT_EQ("", nodes[1].created_at);
}

TEST(LibraryFilesTest, NodesFromEntriesOnlyWithoutNodes) {
  // The older "entries" member counts only if "nodes" is no list. For sp_3 the empty list is a
  // valid answer, so the space stays empty and the old entry does not come back.
  std::vector<LibrarySpace> spaces = SpacesOf(R"({"spaces":[
      {"id":"sp_1","profile":"P",
       "entries":[{"id":"en_old","url":"https://old.example/"}]},
      {"id":"sp_2","profile":"P",
       "nodes":[{"id":"en_new","url":"https://new.example/"}],
       "entries":[{"id":"en_old","url":"https://old.example/"}]},
      {"id":"sp_3","profile":"P","nodes":[],
       "entries":[{"id":"en_old","url":"https://old.example/"}]},
      {"id":"sp_4","profile":"P","nodes":{},
       "entries":[{"id":"en_old","url":"https://old.example/"}]}]})");
  ASSERT_EQ(4u, spaces.size());
  EXPECT_EQ("en_old=https://old.example/", Describe(spaces[0].nodes));
  EXPECT_EQ("en_new=https://new.example/", Describe(spaces[1].nodes));
  EXPECT_EQ("", Describe(spaces[2].nodes));
  // "nodes" of the wrong type counts as missing.
  EXPECT_EQ("en_old=https://old.example/", Describe(spaces[3].nodes));
}

TEST(LibraryFilesTest, Profiles) {
  std::vector<LibraryProfile> profiles = ParseLibraryProfiles(ParseObject(
      R"({"profiles":[{"id":"pf_1","name":"Home"},{"id":"pf_2"},
                      {"name":"x"},3,{"id":"pf_3","name":"工作"}]})"));
  // Of the five elements two remain: pf_2 has no name, the next has no id, and 3 is not an object.
  // Unlike a space, a profile gets no substitute name.
  ASSERT_EQ(2u, profiles.size());
  // The extra parentheses keep the commas within the braces from being taken as separators of
  // macro arguments.
  EXPECT_EQ((LibraryProfile{"pf_1", u"Home"}), profiles[0]);
  EXPECT_EQ((LibraryProfile{"pf_3", u"工作"}), profiles[1]);
  EXPECT_TRUE(ParseLibraryProfiles(ParseObject("{}")).empty());
  EXPECT_TRUE(ParseLibraryProfiles(ParseObject(R"({"profiles":{}})")).empty());
}

// The locale is a member so that it is set up before the test body runs and undone after it; the
// fallback name is looked up while parsing, so the locale has to be in place by then.
class DefaultNameLanguageTest : public testing::TestWithParam<const char*> {
 protected:
  test::ScopedUiLocale ui_locale_{GetParam()};
};

TEST_P(DefaultNameLanguageTest, SpaceWithoutNameTakesTheDefaultName) {
  std::vector<LibrarySpace> spaces = SpacesOf(
      R"({"spaces":[{"id":"sp_1","profile":"Default"},
                    {"id":"sp_2","profile":"Profile 2"}]})");
  ASSERT_EQ(2u, spaces.size());
  // GetParam() is a char pointer; making a string of it compares the characters and not the
  // addresses.
  const bool chinese = std::string(GetParam()) == "zh-CN";
  // Only the fallback for the profile "Default" depends on the UI language. "Profile 2" serves as
  // its own name in both.
  EXPECT_EQ(chinese ? u"个人" : u"Personal", spaces[0].name);
  EXPECT_EQ(u"Profile 2", spaces[1].name);
}

INSTANTIATE_TEST_SUITE_P(BothUiLanguages,
                         DefaultNameLanguageTest,
                         testing::Values("en-US", "zh-CN"));

// --- SerializeLibrary ------------------------------------------------------

TEST(LibraryFilesTest, SerializedTextIsExact) {
  std::vector<LibrarySpace> spaces(1);
  spaces[0].id = "sp_1";
  spaces[0].name = u"Work";
  spaces[0].profile = "Default";
  // Colour is set while icon and profile_ref stay empty, so the text below shows one optional
  // member written and two left out.
  spaces[0].color = "red";
  LibraryNode folder;
  folder.kind = LibraryNodeKind::kFolder;
  folder.id = "fd_1";
  folder.title = u"News";
  folder.created_at = "2026-01-02T03:04:05.006Z";
  LibraryNode entry;
  entry.id = "en_1";
  entry.title = u"A";
  entry.url = GURL("https://a.example/");
  folder.children.push_back(entry);
  // push_back copies the folder with its children, so the tree has to be complete at this point; a
  // later change to `folder` or `entry` would not reach the space.
  spaces[0].nodes.push_back(folder);

  // Members come out sorted by key, because DictValue orders them that way whatever the order of
  // the Set calls. The text is pinned down to indentation and final newline, since the direct
  // writer has to reproduce the same bytes.
  EXPECT_EQ(
      "{\n"
      "   \"active_space\": \"\",\n"
      "   \"schema_version\": 2,\n"
      "   \"spaces\": [ {\n"
      "      \"color\": \"red\",\n"
      "      \"id\": \"sp_1\",\n"
      "      \"name\": \"Work\",\n"
      "      \"nodes\": [ {\n"
      "         \"children\": [ {\n"
      "            \"created_at\": \"\",\n"
      "            \"id\": \"en_1\",\n"
      "            \"title\": \"A\",\n"
      "            \"type\": \"entry\",\n"
      "            \"url\": \"https://a.example/\"\n"
      "         } ],\n"
      "         \"created_at\": \"2026-01-02T03:04:05.006Z\",\n"
      "         \"id\": \"fd_1\",\n"
      "         \"title\": \"News\",\n"
      "         \"type\": \"folder\"\n"
      "      } ],\n"
      "      \"profile\": \"Default\"\n"
      "   } ]\n"
      "}\n",
      LibraryObjectToText(SerializeLibrary(spaces, "", {})));
}

TEST(LibraryFilesTest, SerializedMembersFollowTheRules) {
  std::vector<LibrarySpace> spaces(1);
  spaces[0].id = "sp_1";
  // An empty profile is still written, as the parser skips a space that lacks the member; leaving
  // it out would lose the space at the next load.
  spaces[0].profile = "";
  base::DictValue without_profiles = SerializeLibrary(spaces, "", {});
  // An empty profile list leaves no member at all, while an empty list of spaces is written as an
  // empty array, as the end of this test shows.
  EXPECT_FALSE(without_profiles.Find("profiles"));
  ASSERT_TRUE(without_profiles.FindString("active_space"));
  EXPECT_EQ("", *without_profiles.FindString("active_space"));
  EXPECT_EQ(2, without_profiles.FindInt("schema_version"));
  // `space` refers into `without_profiles`, which is why the serialized object is held in a named
  // variable for the rest of the test.
  const base::DictValue& space =
      (*without_profiles.FindList("spaces"))[0].GetDict();
  // Always written: id, name, profile, nodes. Only when set: icon, colour,
  // profile_ref.
  EXPECT_TRUE(space.FindString("name"));
  EXPECT_TRUE(space.FindString("profile"));
  EXPECT_TRUE(space.FindList("nodes"));
  EXPECT_FALSE(space.Find("icon"));
  EXPECT_FALSE(space.Find("color"));
  EXPECT_FALSE(space.Find("profile_ref"));

  base::DictValue with_profiles =
      SerializeLibrary({}, "sp_x", {{"pf_1", u"Home"}});
  const base::ListValue* profiles = with_profiles.FindList("profiles");
  ASSERT_TRUE(profiles);
  ASSERT_EQ(1u, profiles->size());
  EXPECT_EQ("pf_1", *(*profiles)[0].GetDict().FindString("id"));
  EXPECT_EQ("Home", *(*profiles)[0].GetDict().FindString("name"));
  ASSERT_TRUE(with_profiles.FindList("spaces"));
  EXPECT_TRUE(with_profiles.FindList("spaces")->empty());
}

TEST(LibraryFilesTest, SerializeThenParseGivesTheLibraryBack) {
  LibraryFixtureBuilder builder;
  std::vector<LibrarySpace> spaces = builder.Build(/*spaces=*/3,
                                                   /*entries_per_space=*/20,
                                                   /*depth=*/4);
  spaces[0].icon = "star";
  // The colour has to be one the parser knows. An unknown one would read back as none, and the
  // comparison below would fail.
  spaces[0].color = "violet";
  spaces[1].profile_ref = "pf_1";
  // Quote, backslash and a control character cannot stand unescaped in a JSON string, so this name
  // survives only if writing and reading agree on the escapes.
  spaces[2].name = u"空间 \"quoted\" \\ \u0001";
  spaces[2].nodes[0].title = u"";
  std::vector<LibraryProfile> profiles = {{"pf_1", u"Home"}, {"pf_2", u"工作"}};

  std::string text =
      LibraryObjectToText(SerializeLibrary(spaces, "sp_active", profiles));
  ASSERT_FALSE(text.empty());
  std::optional<base::DictValue> object = ParseLibraryJsonObject(text);
  ASSERT_TRUE(object);
  std::string active;
  // Whole records are compared, so a field that is written but not read back, or read but not
  // written, shows up here.
  EXPECT_EQ(spaces, ParseLibrarySpaces(*object, &active));
  EXPECT_EQ("sp_active", active);
  EXPECT_EQ(profiles, ParseLibraryProfiles(*object));
}

TEST(LibraryFilesTest, InvalidUrlIsWrittenWithoutAsserting) {
  std::vector<LibrarySpace> spaces(1);
  spaces[0].id = "sp_1";
  LibraryNode entry;
  entry.id = "en_1";
  // Parsing never yields such a URL, but a record built in memory can hold one. GURL's spec()
  // asserts on it, so the serializer has to obtain the text another way.
  entry.url = GURL("not a url");
  spaces[0].nodes.push_back(entry);
  base::DictValue library = SerializeLibrary(spaces, "", {});
  const base::DictValue& node =
      (*(*library.FindList("spaces"))[0].GetDict().FindList("nodes"))[0]
          .GetDict();
  // Only the presence of the member is required; what text stands for an invalid URL is left open.
  ASSERT_TRUE(node.FindString("url"));
}

TEST(LibraryFilesTest, TooDeepTreeGivesNoText) {
  std::vector<LibrarySpace> spaces(1);
  spaces[0].id = "sp_1";
  LibraryNode* level = nullptr;
  // `list` points to the children of the folder added last. The pointer stays valid because each
  // list gets exactly one element and is not touched again once the loop has moved a level down.
  std::vector<LibraryNode>* list = &spaces[0].nodes;
  for (int i = 0; i < 150; ++i) {
    LibraryNode folder;
    folder.kind = LibraryNodeKind::kFolder;
    folder.id = "fd_" + std::to_string(i);
    list->push_back(std::move(folder));
    level = &list->back();
    list = &level->children;
  }
  // The empty result is how callers learn of the refusal; there is no partial text that could be
  // mistaken for a library.
  EXPECT_EQ("", LibraryObjectToText(SerializeLibrary(spaces, "", {})));
}

// The library's text written straight from the records is, byte for byte,
// the text of the serialised object, whatever the records hold, and both
// refuse the same trees.
TEST(LibraryFilesTest, TextFromRecordsEqualsTextOfTheObject) {
  auto expect_same = [](const std::vector<LibrarySpace>& spaces,
                        std::string_view active,
                        const std::vector<LibraryProfile>& profiles) {
    EXPECT_EQ(LibraryObjectToText(SerializeLibrary(spaces, active, profiles)),
              LibraryToText(spaces, active, profiles));
  };

  LibraryFixtureBuilder builder;
  std::vector<LibrarySpace> spaces = builder.Build(/*spaces=*/4,
                                                   /*entries_per_space=*/30,
                                                   /*depth=*/5);
  spaces[0].icon = "star";
  spaces[0].color = "violet";
  spaces[1].profile_ref = "pf_1";
  // A folder without children is put first because an empty list is laid out differently from a
  // filled one, a case the direct writer must handle on its own.
  spaces[1].nodes.insert(spaces[1].nodes.begin(), LibraryNode());
  spaces[1].nodes[0].kind = LibraryNodeKind::kFolder;
  spaces[1].nodes[0].id = "fd_empty";
  // Besides the characters JSON requires to be escaped, this has "<" and U+2028, which a writer
  // may escape as well; both paths must make the same choice.
  spaces[2].name = u"空间 \"quoted\" \\ \u0001 <b> \u2028";
  // A surrogate without its partner has no UTF-8 form, so both paths have to agree on what
  // replaces it. The profile name further down does the same with the other half of a pair.
  spaces[2].nodes[0].title = std::u16string(u"lone \xD800 surrogate");
  spaces[2].nodes[1].url = GURL("not a url");
  spaces[3].profile = "";
  spaces[3].name = u"";
  const std::vector<LibraryProfile> profiles = {{"pf_1", u"Home"},
                                                {"pf_2", u"工作 \xDC00"}};
  expect_same(spaces, "sp_active", profiles);
  // Without profiles the member is absent, which also changes what comes first in the text after
  // the opening brace.
  expect_same(spaces, "", {});
  expect_same({}, "", {});
  // The active id contains a quote, so it needs escaping like a title, although ids normally hold
  // nothing special.
  expect_same({}, "sp_\"x", profiles);

  // A chain of folders at the nesting limit is written; one more level is
  // refused by both.
  for (int folders : {98, 99, 150}) {
    // In library.json a folder at depth d sits inside 3 + 2d containers, itself included, and its
    // "children" list adds one. With 98 folders that is 3 + 196 + 1 = 200, exactly the limit; with
    // 99 the last folder object alone is at 201.
    std::vector<LibrarySpace> deep(1);
    deep[0].id = "sp_1";
    std::vector<LibraryNode>* list = &deep[0].nodes;
    for (int i = 0; i < folders; ++i) {
      LibraryNode folder;
      folder.kind = LibraryNodeKind::kFolder;
      folder.id = "fd_" + std::to_string(i);
      list->push_back(std::move(folder));
      list = &list->back().children;
    }
    SCOPED_TRACE(folders);
    expect_same(deep, "", {});
  }
}

// The records read straight from a text are those read through the value
// reader, for texts the fast path takes and for those it leaves to the
// value reader; and a text refused by one is refused by the other.
TEST(LibraryFilesTest, RecordsFromTheTextEqualRecordsFromTheObject) {
  LibraryFixtureBuilder builder;
  std::vector<LibrarySpace> spaces = builder.Build(/*spaces=*/3,
                                                   /*entries_per_space=*/12,
                                                   /*depth=*/3);
  spaces[0].color = "teal";
  spaces[1].profile_ref = "pf_1";
  const std::string fixture = LibraryToText(spaces, "sp_a", {{"pf_1", u"H"}});
  auto nested = [](int levels) {
    // The outer object counts as one level, so `levels - 1` arrays are opened: nested(200) has 199
    // arrays in one object.
    return R"({"deep":)" + std::string(levels - 1, '[') +
           std::string(levels - 1, ']') + R"(,"spaces":[]})";
  };
  const std::string texts[] = {
      fixture,
      base::WriteJson(*base::JSONReader::Read(fixture)).value(),
      "\xEF\xBB\xBF" + fixture,
      // Repeated keys: the last member wins, whatever its type.
      R"({"spaces":[{"id":"sp_1","profile":"A"}],)"
      R"("spaces":[{"id":"sp_2","profile":"B","id":"sp_3"}]})",
      R"({"active_space":"sp_1","active_space":7,"spaces":[]})",
      R"({"spaces":[{"id":"sp_1","profile":"A","nodes":[)"
      R"({"id":"en_1","url":"https://a.example/","id":5},)"
      R"({"id":"fd_1","type":"folder","type":"entry","url":"https://b/"},)"
      R"({"id":"en_2","url":"not a url"},7,"x",)"
      R"({"id":"en_3","url":"https://c.example/x","title":"\u4e2d\n"}]}]})",
      R"({"spaces":[{"id":"sp_1","profile":"A","nodes":[)"
      R"({"id":"fd_2","type":"folder",)"
      R"("children":[{"id":"en_8","url":"https://d/"}],)"
      R"("children":[{"id":"en_9","url":"HTTPS://E.example:443/a/../b"}],)"
      R"("title":"A","title":2,"created_at":1,"created_at":"2026"},)"
      R"({"id":"fd_3","type":"folder",)"
      R"("children":[{"id":"en_7","url":"https://f/"}],)"
      R"("children":"x","url":"https://g/","title":"T","title":"U"},)"
      R"({"url":"https://h/","title":"no id"},)"
      R"({"type":"folder","id":"fd_4"}]}]})",
      // Lists and members of other types, the former "entries", colours.
      R"({"spaces":[1,{"id":"sp_1"},{"id":"sp_2","profile":"P","color":"Red",)"
      R"("entries":[{"id":"en_1","url":"https://a/"}]},)"
      R"({"id":"sp_3","profile":"Q","nodes":{},"entries":[]}],"profiles":[)"
      R"({"id":"pf_1"},{"id":"pf_2","name":"N"},[]]})",
      // Texts only the value reader takes.
      R"({"spaces":[{"id":"sp_1","profile":"A","name":"\ud800 lone"}]})",
      R"({"n":123456789012345678901234567890,"spaces":[]})",
      R"({"n":1e-400,"spaces":[]})",
      // Texts neither takes.
      R"({"n":1e400,"spaces":[]})",
      nested(200),
      nested(201),
      "[]",
      "",
      "{",
      R"({"spaces":[]} x)",
      R"({"spaces":[],})",
      "{\"a\":\"\xC3\"}",
  };
  for (const std::string& text : texts) {
    // The fixture texts are long, so the trace shows just the first 120 characters, enough to tell
    // the cases apart.
    SCOPED_TRACE(text.substr(0, 120));
    std::optional<base::DictValue> object = ParseLibraryJsonObject(text);
    std::optional<ParsedLibrary> parsed = ParseLibraryText(text);
    // Both must accept or both refuse. This ends the test on a mismatch, since the lines below
    // dereference `parsed` after looking only at `object`.
    ASSERT_EQ(object.has_value(), parsed.has_value());
    if (!object) {
      continue;
    }
    // The value parser leaves the string alone if there is no active space, so a marker is needed
    // to tell "not written" from an empty id; it is mapped to nullopt for the comparison.
    std::string active = "unset";
    EXPECT_EQ(ParseLibrarySpaces(*object, &active), parsed->spaces);
    EXPECT_EQ(ParseLibraryProfiles(*object), parsed->profiles);
    EXPECT_EQ(
        active == "unset" ? std::nullopt : std::optional<std::string>(active),
        parsed->active_space);
  }
  // The loop shows only that the two readers agree. These two lines fix the limit itself: 200
  // levels are accepted and 201 are refused.
  EXPECT_TRUE(ParseLibraryText(nested(200)));
  EXPECT_FALSE(ParseLibraryText(nested(201)));
}

TEST(LibraryFilesTest, LibraryTextHashIsThePersistentHash) {
  // PersistentHash gives the same number in each run and build, which a hash compared with one
  // from an earlier run needs; another hash function would make stored values useless.
  EXPECT_EQ(std::to_string(base::PersistentHash("{}\n")),
            LibraryTextHash("{}\n"));
  // Even no bytes give a decimal number, so the hash of an empty text cannot be confused with an
  // empty hash string, which stands for "not read".
  EXPECT_EQ(std::to_string(base::PersistentHash("")), LibraryTextHash(""));
}

// --- WriteFileWithRetries ---------------------------------------------------

class WriteFileWithRetriesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    path_ = temp_dir_.GetPath().Append(kLibraryFileName);
    ASSERT_TRUE(base::WriteFile(path_, "old"));
    // The pauses are recorded and not slept, which keeps the tests fast and lets them check the
    // lengths. The callback is global and holds a raw pointer to `pauses_`.
    SetRetryPauseForTesting(base::BindRepeating(
        [](std::vector<base::TimeDelta>* pauses, base::TimeDelta pause) {
          pauses->push_back(pause);
        },
        &pauses_));
  }
  // The global callback has to go before the fixture does, or a later write with retries would
  // push into a destroyed vector.
  void TearDown() override { SetRetryPauseForTesting(RetryPauseCallback()); }

  std::string Content() const {
    std::string text;
    EXPECT_TRUE(base::ReadFileToString(path_, &text));
    return text;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath path_;
  std::vector<base::TimeDelta> pauses_;
};

TEST_F(WriteFileWithRetriesTest, FifthAttemptSucceedsSilently) {
  ScopedLogRecorder log;
  bool written = false;
  {
    // The injector lives in its own block so that the read-back in Content() runs without it.
    base::test::ScopedFileFailureInjector injector;
    for (int i = 1; i <= 4; ++i) {
      // Renames one to four fail and the fifth goes through, so success comes on the last attempt
      // allowed.
      injector.FailNthOperation(i, base::FileOperation::kRename);
    }
    written = WriteFileWithRetries(path_, "new");
    EXPECT_EQ(4, injector.failure_count());
  }
  EXPECT_TRUE(written);
  EXPECT_EQ("new", Content());
  // The pause after attempt n is n times 200 ms, two seconds in all for four failures.
  EXPECT_EQ(std::vector<base::TimeDelta>(
                {base::Milliseconds(200), base::Milliseconds(400),
                 base::Milliseconds(600), base::Milliseconds(800)}),
            pauses_);
  // The platform's writer warns about each failed attempt; the library
  // itself reports nothing.
  EXPECT_EQ(0, log.CountAtLeast(logging::LOGGING_ERROR));
  // Warnings from the platform's writer are allowed, so the lines are searched for the library's
  // own prefix at any level.
  for (const ScopedLogRecorder::Line& line : log.lines()) {
    EXPECT_EQ(std::string::npos, line.message.find("halvex:")) << line.message;
  }
}

TEST_F(WriteFileWithRetriesTest, FirstSuccessEndsTheAttempts) {
  {
    base::test::ScopedFileFailureInjector injector;
    // A failed flush costs an attempt just as a failed rename does: one failure, one pause of 200
    // ms, then success.
    injector.FailNthOperation(1, base::FileOperation::kFlush);
    EXPECT_TRUE(WriteFileWithRetries(path_, "new"));
  }
  EXPECT_EQ("new", Content());
  EXPECT_EQ(std::vector<base::TimeDelta>({base::Milliseconds(200)}), pauses_);
  EXPECT_TRUE(WriteFileWithRetries(path_, "newer"));
  // The second write succeeds at once and adds no pause, so the count from the first write is
  // unchanged.
  EXPECT_EQ(1u, pauses_.size());
}

TEST_F(WriteFileWithRetriesTest, FiveFailuresAreLoggedAndKeepTheOldFile) {
  ScopedLogRecorder log;
  {
    base::test::ScopedFileFailureInjector injector;
    injector.FailOperationsMatching(base::FileOperation::kRename, "");
    EXPECT_FALSE(WriteFileWithRetries(path_, "new"));
    EXPECT_EQ(5, injector.failure_count());
  }
  // The target is replaced only by the rename, so five failed attempts leave the former content
  // whole.
  EXPECT_EQ("old", Content());
  // Five attempts have four gaps; after the last failure the function returns without waiting.
  EXPECT_EQ(4u, pauses_.size());
  EXPECT_TRUE(log.Contains(logging::LOGGING_ERROR,
                           "halvex: cannot write " + path_.value()));
}

// --- device.json -----------------------------------------------------------

TEST(DeviceFileTest, KnownIdIsKeptWhenTheFileLostIt) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath device = dir.GetPath().Append(kDeviceFileName);
  // The file is valid JSON and lacks nothing but the id, so its other members must survive the
  // write that puts the id back.
  ASSERT_TRUE(base::WriteFile(device, "{\"name\":\"Mac\",\"tabs\":true}"));
  EXPECT_EQ("dv_00000000-001",
            ReadOrCreateDeviceId(dir.GetPath(), "dv_00000000-001"));
  std::string text;
  ASSERT_TRUE(base::ReadFileToString(device, &text));
  // The text is compared in full: the id is added in key order, and "name" and "tabs" keep their
  // values.
  EXPECT_EQ("{\"id\":\"dv_00000000-001\",\"name\":\"Mac\",\"tabs\":true}",
            text);
  // An id already in the file wins over the known one.
  EXPECT_EQ("dv_00000000-001",
            ReadOrCreateDeviceId(dir.GetPath(), "dv_11111111-111"));
}

TEST(DeviceFileTest, ReadDeviceFileOfADamagedFileCarriesItsId) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath device = dir.GetPath().Append(kDeviceFileName);
  // A missing file gives an empty object and not nullopt, which would tell a writer to keep its
  // hands off.
  ASSERT_TRUE(ReadDeviceFile(dir.GetPath()));
  EXPECT_TRUE(ReadDeviceFile(dir.GetPath())->empty());
  // The text breaks off after "tabs":, so it does not parse, although the id in front is intact
  // and can be found in the bytes.
  ASSERT_TRUE(base::WriteFile(device, "{\"id\":\"dv_0123abcd-4ef\",\"tabs\":"));
  ScopedLogRecorder log;
  base::DictValue read = ReadDeviceFile(dir.GetPath()).value();
  ASSERT_TRUE(read.FindString("id"));
  EXPECT_EQ("dv_0123abcd-4ef", *read.FindString("id"));
  // Nothing but the id is recovered; a second member would mean that data from a damaged text was
  // taken over.
  EXPECT_EQ(1u, read.size());
  EXPECT_EQ(1, log.CountAtLeast(logging::LOGGING_WARNING));
}

TEST(DeviceFileTest, IdsWithoutTheFormOfOneAreNeitherKeptNorUsed) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath device = dir.GetPath().Append(kDeviceFileName);
  // The bad ids cover path separators, an empty string, capital letters and the bare prefix. The
  // file is rewritten for each, so a good id from the round before cannot hide a bad one.
  for (const char* bad : {"../../outside/x", "dv_a/b", "", "DV_X", "dv_"}) {
    SCOPED_TRACE(bad);
    base::DictValue object;
    object.Set("id", bad);
    object.Set("name", "Mac");
    ASSERT_TRUE(WriteCompactJsonFile(device, object));
    // Neither the file's id nor a known one of the wrong form is taken.
    const std::string id = ReadOrCreateDeviceId(dir.GetPath(), "../y");
    EXPECT_TRUE(id.starts_with("dv_")) << id;
    // The form is "dv_", eight characters, a hyphen and three more: 3 + 8 + 1 + 3 = 15.
    EXPECT_EQ(id.size(), 15u);
    // No known id is passed here, so the same answer can come only from the file: the new id was
    // stored.
    EXPECT_EQ(ReadOrCreateDeviceId(dir.GetPath()), id);
    EXPECT_EQ(*ReadDeviceFile(dir.GetPath())->FindString("name"), "Mac");
  }
}

TEST(LocationFileTest, FolderAndLayout) {
  // Without a layout above 1, "/a" names the parent and becomes "/a/Halvex", to be written again.
  // A relative folder is refused in either layout, and then the upload mark is dropped with it and
  // no conversion is asked for, as there is nothing worth writing.
  struct Case {
    const char* text;
    const char* folder;
    bool pending_upload;
    bool converted;
  } cases[] = {
      {R"({"folder":"/a/Halvex","layout":2,"pending_upload":true})",
       "/a/Halvex", true, false},
      {R"({"folder":"/a"})", "/a/Halvex", false, true},
      {R"({"folder":"/a","layout":1})", "/a/Halvex", false, true},
      {R"({"folder":"","layout":2})", "", false, false},
      {R"({"folder":"a/Halvex","layout":2,"pending_upload":true})", "", false,
       false},
      {R"({"folder":"a"})", "", false, false},
      {R"({"folder":5,"pending_upload":"yes"})", "", false, false},
      {"[]", "", false, false},
      {"{\"folder\":", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from the opposite of the expected value proves that the parser sets the flag in
    // each case, also when the text is refused.
    bool converted = !c.converted;
    const LibraryLocation location = ParseLocationFile(c.text, &converted);
    EXPECT_EQ(location.folder.value(), c.folder);
    EXPECT_EQ(location.pending_upload, c.pending_upload);
    EXPECT_EQ(converted, c.converted);
  }
}

// A device.json that is there but cannot be read is never replaced: the id it
// holds is read again once the file can be read.
TEST(DeviceFileTest, UnreadableDeviceFileIsLeftAlone) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath device = dir.GetPath().Append(kDeviceFileName);
  const std::string original = R"({"id":"dv_0123abcd-4ef","name":"Mac"})";
  ASSERT_TRUE(base::WriteFile(device, original));
  // Failing to open and failing to read are different paths in the code, and neither may be taken
  // for a missing file, which would lead to the file being overwritten.
  for (base::FileOperation kind :
       {base::FileOperation::kOpen, base::FileOperation::kRead}) {
    std::string id;
    {
      base::test::ScopedFileFailureInjector injector;
      injector.FailOperationsMatching(kind, kDeviceFileName);
      EXPECT_FALSE(ReadDeviceFile(dir.GetPath()));
      // The caller still gets a usable id of the normal form, though it is not stored.
      id = ReadOrCreateDeviceId(dir.GetPath());
    }
    EXPECT_EQ(15u, id.size());
    EXPECT_NE("dv_0123abcd-4ef", id);
    std::string text;
    ASSERT_TRUE(base::ReadFileToString(device, &text));
    EXPECT_EQ(original, text);
    // With the injector gone the original id is back, which would be impossible had the temporary
    // one been written.
    EXPECT_EQ("dv_0123abcd-4ef", ReadOrCreateDeviceId(dir.GetPath()));
  }
}

}  // namespace
}  // namespace halvex
