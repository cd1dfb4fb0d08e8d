/*
 * Checks that replaying a set of library operations gives the expected spaces, node trees,
 * profiles and position keys, whatever order the operations come in. The hand-written tests parse
 * log lines, replay them and compare a text description of the result, together with the position
 * map that the replay fills as a second output. The comparison tests need no expected text:
 * RandomLog makes reproducible damaged logs, and PlainReplay computes the answer again by sorting
 * the operations by stamp, applying them one at a time and repairing the tree afterwards.
 * PlainReplay keeps pointers into the operations it is given, so a log has to outlive it. A change
 * to a replay rule therefore has to be made both in the replay under test and in PlainReplay.
 */
#include "halvex/browser/library/op_replay.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/test_slice.h"

#include "gtest/gtest.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/test/sync_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using test::DescribeLibrary;
using test::Entry;
using test::Folder;
using test::Profile;
using test::Space;

// Operation lines for the tests: stamps are [time, device, sequence].
std::string SpaceLine(int time,
                      std::string_view device,
                      std::string_view id,
                      std::string_view set_json) {
  // The time also serves as the sequence number, so calls with rising times give one device a
  // rising sequence. The id and the set text go into the JSON unescaped, so they must not need
  // escaping.
  return base::StringPrintf(
      R"({"op":"space","id":"%s","c":[%d,"%s",%d],"set":%s})",
      std::string(id).c_str(), time, std::string(device).c_str(), time,
      std::string(set_json).c_str());
}

// Appends to `ops`, the operations of one device, operation `name` of `id`
// with `members`, stamped after the operations before it.
void AppendOneDeviceOp(SyncOpList& ops,
                       const char* name,
                       const std::string& id,
                       base::DictValue members) {
  // Stamps come from the list's length: the first operation gets [1, "dv_a", 1], the next [2,
  // "dv_a", 2]. They stay unique and rising only while everything in the list was appended through
  // this function.
  const double time = static_cast<double>(ops.size() + 1);
  members.Set(kOpKey, name);
  members.Set(kOpIdKey, id);
  members.Set(kOpStampKey,
              base::ListValue().Append(time).Append("dv_a").Append(time));
  ops.push_back(std::move(members));
}

// Replay returns the library as text and leaves the position keys in positions_, so a test checks
// the keys after the call whose result it compares.
class OpReplayTest : public testing::Test {
 protected:
  // Replays the lines (a log text) and describes the result.
  std::string Replay(const std::string& text) {
    SyncOpList ops = ParseOpLines(text);
    ReplayResult result = ReplayOps(ops, positions_);
    return DescribeLibrary(result.spaces, result.profiles);
  }

  // Refilled by each replay, so it holds the keys of the latest one only. Spaces and nodes share
  // this one map, keyed by id.
  PositionMap positions_;
};

// Lines of a small library: space sp_1 with entry en_1 and folder fd_1.
constexpr char kBaseLines[] =
    R"({"op":"space","id":"sp_1","c":[10,"dv_a",1],"set":{"color":"blue","icon":"","name":"Work","profile":""}})"
    "\n"
    R"({"op":"space_pos","id":"sp_1","c":[11,"dv_a",2],"pos":"V"})"
    "\n"
    R"({"op":"node","id":"en_1","c":[12,"dv_a",3],"set":{"created_at":"t1","title":"One","type":"entry","url":"https://one.example/"}})"
    "\n"
    R"({"op":"node","id":"fd_1","c":[13,"dv_a",4],"set":{"created_at":"t2","title":"F","type":"folder"}})"
    "\n"
    R"({"op":"place","id":"en_1","c":[14,"dv_a",5],"space":"sp_1","parent":"","pos":"V"})"
    "\n"
    R"({"op":"place","id":"fd_1","c":[15,"dv_a",6],"space":"sp_1","parent":"","pos":"l"})"
    "\n";

// en_1 comes before fd_1 because keys are compared bytewise and an upper-case "V" sorts before a
// lower-case "l".
TEST_F(OpReplayTest, BuildsSpacesNodesAndPositions) {
  EXPECT_EQ(Replay(kBaseLines),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  fd_1 'F' folder t2\n");
  EXPECT_EQ(positions_,
            (PositionMap{{"sp_1", "V"}, {"en_1", "V"}, {"fd_1", "l"}}));
}

// A key left from an earlier replay would otherwise keep a position for an entity that the new
// result does not have.
TEST_F(OpReplayTest, PositionMapIsClearedFirst) {
  positions_["stale"] = "V";
  Replay(kBaseLines);
  EXPECT_FALSE(positions_.contains("stale"));
}

// Each field has its own winner: the name is set at 10, 19 and 20 and ends as B, the colour at 10
// and 21 and ends as red, and the icon stays as the base lines set it. The line stamped 19 stands
// last in the text, so applying lines in text order would wrongly give C.
TEST_F(OpReplayTest, FieldsMergeOneByOneAndLaterStampsWin) {
  std::string text = kBaseLines;
  // dv_b renames at 20 while dv_c recolours at 21; dv_c's rename at 19 loses.
  text += R"({"op":"space","id":"sp_1","c":[20,"dv_b",1],"set":{"name":"B"}})"
          "\n";
  text +=
      R"({"op":"space","id":"sp_1","c":[21,"dv_c",2],"set":{"color":"red"}})"
      "\n";
  text += R"({"op":"space","id":"sp_1","c":[19,"dv_c",1],"set":{"name":"C"}})"
          "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'B' icon= color=red profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  fd_1 'F' folder t2\n");
}

// A delete is final: neither the edit at 21 nor the place at 22 brings en_1 back, though both are
// stamped after the delete at 20. The position map must forget the node too.
TEST_F(OpReplayTest, TombstonesStick) {
  std::string text = kBaseLines;
  text += R"({"op":"del","id":"en_1","c":[20,"dv_b",1]})"
          "\n";
  // Edited and placed again on another device after the delete.
  text +=
      R"({"op":"node","id":"en_1","c":[21,"dv_c",1],"set":{"title":"Back"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_1","c":[22,"dv_c",2],"space":"sp_1","parent":"","pos":"z"})"
      "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  fd_1 'F' folder t2\n");
  EXPECT_FALSE(positions_.contains("en_1"));
}

// The latest place decides the space even when that space is gone. en_1 does not fall back to its
// earlier place in sp_1; it disappears along with sp_2.
TEST_F(OpReplayTest, PlaceIntoADeletedSpaceDropsTheNode) {
  std::string text = kBaseLines;
  text +=
      R"({"op":"space","id":"sp_2","c":[20,"dv_a",7],"set":{"name":"Gone"}})"
      "\n";
  text += R"({"op":"space_del","id":"sp_2","c":[21,"dv_b",1]})"
          "\n";
  text +=
      R"({"op":"place","id":"en_1","c":[22,"dv_a",8],"space":"sp_2","parent":"","pos":"V"})"
      "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  fd_1 'F' folder t2\n");
}

// Three kinds of unusable parent are covered: en_2 names an entry, en_3 a folder of another space,
// and en_4 an id that no node has. Each node keeps its own space and key, so the top level of sp_1
// reads in key order V, a, b, c, l.
TEST_F(OpReplayTest, OrphansGoToTheTopLevelOfTheirSpace) {
  std::string text = kBaseLines;
  text +=
      R"({"op":"space","id":"sp_2","c":[20,"dv_a",7],"set":{"name":"Other"}})"
      "\n";
  text +=
      R"({"op":"node","id":"fd_2","c":[21,"dv_a",8],"set":{"title":"F2","type":"folder"}})"
      "\n";
  text +=
      R"({"op":"place","id":"fd_2","c":[22,"dv_a",9],"space":"sp_2","parent":"","pos":"V"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_2","c":[23,"dv_a",10],"set":{"title":"Under entry","type":"entry","url":"https://two.example/"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_2","c":[24,"dv_a",11],"space":"sp_1","parent":"en_1","pos":"a"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_3","c":[25,"dv_a",12],"set":{"title":"Foreign folder","type":"entry","url":"https://three.example/"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_3","c":[26,"dv_a",13],"space":"sp_1","parent":"fd_2","pos":"b"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_4","c":[27,"dv_a",14],"set":{"title":"Missing","type":"entry","url":"https://four.example/"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_4","c":[28,"dv_a",15],"space":"sp_1","parent":"fd_9","pos":"c"})"
      "\n";
  // sp_2 never had a "space_pos", so it comes first.
  EXPECT_EQ(Replay(text),
            "space sp_2 'Other' icon= color= profile=\n"
            "  fd_2 'F2' folder \n"
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  en_2 'Under entry' https://two.example/ \n"
            "  en_3 'Foreign folder' https://three.example/ \n"
            "  en_4 'Missing' https://four.example/ \n"
            "  fd_1 'F' folder t2\n");
}

// Both crossing places have time 30, so the device decides: dv_b counts as later than dv_a,
// although its sequence number 1 is below 9. fd_1, placed by dv_b, is thus the one sent to the top
// level, and fd_2 stays inside it.
TEST_F(OpReplayTest, CrossedFoldersBreakAtTheLaterPlace) {
  std::string text = kBaseLines;
  text +=
      R"({"op":"node","id":"fd_2","c":[20,"dv_a",7],"set":{"title":"G","type":"folder"}})"
      "\n";
  text +=
      R"({"op":"place","id":"fd_2","c":[21,"dv_a",8],"space":"sp_1","parent":"","pos":"t"})"
      "\n";
  // dv_a puts fd_2 into fd_1 while dv_b puts fd_1 into fd_2, later.
  text +=
      R"({"op":"place","id":"fd_2","c":[30,"dv_a",9],"space":"sp_1","parent":"fd_1","pos":"V"})"
      "\n";
  text +=
      R"({"op":"place","id":"fd_1","c":[30,"dv_b",1],"space":"sp_1","parent":"fd_2","pos":"V"})"
      "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  fd_1 'F' folder t2\n"
            "    fd_2 'G' folder \n");
  // fd_1 keeps the key of its last place, V, tying with en_1 (ordered by id).
  EXPECT_EQ(positions_.at("fd_1"), "V");
}

// Only one link of a cycle is cut, so the remaining nodes keep their nesting. The places are
// stamped 40, 42 and 41; cutting the one at 42 puts fd_3 on top, with fd_2 inside it and fd_4
// inside fd_2. fd_3 then precedes fd_1 because its key V sorts before l.
TEST_F(OpReplayTest, LongerCycleBreaksOnceAtTheLatestPlace) {
  std::string text = kBaseLines;
  for (int i = 2; i <= 4; ++i) {
    text += base::StringPrintf(
        R"({"op":"node","id":"fd_%d","c":[%d,"dv_a",%d],"set":{"type":"folder"}})"
        "\n",
        i, 20 + i, 20 + i);
  }
  // fd_2 -> fd_3 -> fd_4 -> fd_2; fd_3's place is the latest.
  text +=
      R"({"op":"place","id":"fd_2","c":[40,"dv_a",40],"space":"sp_1","parent":"fd_3","pos":"V"})"
      "\n";
  text +=
      R"({"op":"place","id":"fd_3","c":[42,"dv_a",42],"space":"sp_1","parent":"fd_4","pos":"V"})"
      "\n";
  text +=
      R"({"op":"place","id":"fd_4","c":[41,"dv_a",41],"space":"sp_1","parent":"fd_2","pos":"V"})"
      "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  fd_3 '' folder \n"
            "    fd_2 '' folder \n"
            "      fd_4 '' folder \n"
            "  fd_1 'F' folder t2\n");
}

// A space needs fields to be listed, and a node needs both fields and a place. Here sp_9 has only
// a position, en_9 only a place and en_8 only fields, so the library looks as if none of the three
// had been mentioned.
TEST_F(OpReplayTest, HalfKnownEntitiesAreNotListed) {
  std::string text = kBaseLines;
  text += R"({"op":"space_pos","id":"sp_9","c":[20,"dv_a",7],"pos":"a"})"
          "\n";
  text +=
      R"({"op":"place","id":"en_9","c":[21,"dv_a",8],"space":"sp_1","parent":"","pos":"a"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_8","c":[22,"dv_a",9],"set":{"type":"entry","url":"https://eight.example/"}})"
      "\n";
  const std::string expected =
      "space sp_1 'Work' icon= color=blue profile=\n"
      "  en_1 'One' https://one.example/ t1\n"
      "  fd_1 'F' folder t2\n";
  EXPECT_EQ(Replay(text), expected);
  EXPECT_FALSE(positions_.contains("en_8"));
}

// Spaces without a key count as having the empty key, which sorts first, and equal keys fall back
// to the id. That gives sp_b and sp_c, then sp_d at G and sp_a at V. Siblings follow the same
// rule: en_c at G, then en_a and en_b, which share V.
TEST_F(OpReplayTest, SpaceAndSiblingOrder) {
  std::string text;
  text += SpaceLine(1, "dv_a", "sp_c", R"({"name":"c"})") + "\n";
  text += SpaceLine(2, "dv_a", "sp_b", R"({"name":"b"})") + "\n";
  text += SpaceLine(3, "dv_a", "sp_a", R"({"name":"a"})") + "\n";
  text += SpaceLine(4, "dv_a", "sp_d", R"({"name":"d"})") + "\n";
  text += R"({"op":"space_pos","id":"sp_a","c":[5,"dv_a",5],"pos":"V"})"
          "\n";
  text += R"({"op":"space_pos","id":"sp_d","c":[6,"dv_a",6],"pos":"G"})"
          "\n";
  for (const char* id : {"en_b", "en_a", "en_c"}) {
    text += base::StringPrintf(
        R"({"op":"node","id":"%s","c":[7,"dv_%s",1],"set":{"type":"entry","url":"https://x.example/"}})"
        "\n"
        R"({"op":"place","id":"%s","c":[8,"dv_%s",1],"space":"sp_a","parent":"","pos":"%s"})"
        "\n",
        id, id, id, id, std::string(id) == "en_c" ? "G" : "V");
  }
  EXPECT_EQ(Replay(text),
            "space sp_b 'b' icon= color= profile=\n"
            "space sp_c 'c' icon= color= profile=\n"
            "space sp_d 'd' icon= color= profile=\n"
            "space sp_a 'a' icon= color= profile=\n"
            "  en_c '' https://x.example/ \n"
            "  en_a '' https://x.example/ \n"
            "  en_b '' https://x.example/ \n");
  // A listed space that never got a key still has an entry in the map, with an empty string, so
  // looking it up does not fail.
  EXPECT_EQ(positions_.at("sp_b"), "");
}

// Profiles have no position key; they are listed in the order of their first operation. The rename
// at 3 leaves pf_b in front, pf_c stays deleted despite its later name at 6, and pf_d is listed
// with an empty name because a number is not taken as one.
TEST_F(OpReplayTest, Profiles) {
  const std::string text =
      R"({"op":"profile","id":"pf_b","c":[1,"dv_a",1],"set":{"name":"B"}})"
      "\n"
      R"({"op":"profile","id":"pf_a","c":[2,"dv_a",2],"set":{"name":"A"}})"
      "\n"
      R"({"op":"profile","id":"pf_b","c":[3,"dv_a",3],"set":{"name":"B2"}})"
      "\n"
      R"({"op":"profile","id":"pf_c","c":[4,"dv_a",4],"set":{"name":"C"}})"
      "\n"
      R"({"op":"profile_del","id":"pf_c","c":[5,"dv_a",5]})"
      "\n"
      R"({"op":"profile","id":"pf_c","c":[6,"dv_b",1],"set":{"name":"C again"}})"
      "\n"
      R"({"op":"profile","id":"pf_d","c":[7,"dv_a",6],"set":{"name":7}})"
      "\n";
  EXPECT_EQ(Replay(text),
            "profile pf_b 'B2'\n"
            "profile pf_a 'A'\n"
            "profile pf_d ''\n");
}

// An empty address, an unparsable one and an absent one all keep the entry out of the tree. The
// nodes still count as placed, so their keys remain in the position map.
TEST_F(OpReplayTest, EntriesWithoutAValidUrlAreLeftOutButKeepTheirKey) {
  std::string text = kBaseLines;
  text +=
      R"({"op":"node","id":"en_2","c":[20,"dv_a",7],"set":{"type":"entry","url":""}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_2","c":[21,"dv_a",8],"space":"sp_1","parent":"","pos":"x"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_3","c":[22,"dv_a",9],"set":{"type":"entry","url":"not a url"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_3","c":[23,"dv_a",10],"space":"sp_1","parent":"","pos":"y"})"
      "\n";
  text +=
      R"({"op":"node","id":"en_4","c":[24,"dv_a",11],"set":{"type":"entry"}})"
      "\n";
  text +=
      R"({"op":"place","id":"en_4","c":[25,"dv_a",12],"space":"sp_1","parent":"","pos":"z"})"
      "\n";
  EXPECT_EQ(Replay(text),
            "space sp_1 'Work' icon= color=blue profile=\n"
            "  en_1 'One' https://one.example/ t1\n"
            "  fd_1 'F' folder t2\n");
  EXPECT_EQ(positions_.at("en_2"), "x");
  EXPECT_EQ(positions_.at("en_3"), "y");
  EXPECT_EQ(positions_.at("en_4"), "z");
}

// Damage is handled at two levels. A place with a member absent or of the wrong type is ignored as
// a whole, so en_1 keeps its key V and does not move to z. Inside "set", however, a wrong value
// still replaces the earlier one: the colour becomes empty and does not stay blue.
TEST_F(OpReplayTest, WrongTypesAreIgnored) {
  std::string text = kBaseLines;
  for (
      const char* line : {
          R"({"op":"node","c":[20,"dv_a",7],"set":{"title":"no id"}})",
          R"({"op":"node","id":"","c":[20,"dv_a",8],"set":{"title":"empty"}})",
          R"({"op":"node","id":7,"c":[20,"dv_a",9],"set":{"title":"number"}})",
          R"({"op":"node","id":"en_1","c":[21,"dv_a",10],"set":"title"})",
          R"({"op":"node","id":"en_1","c":[22,"dv_a",11],"set":{"title":5,"created_at":["x"]}})",
          R"({"op":"place","id":"en_1","c":[23,"dv_a",12],"space":"sp_1","pos":"z"})",
          R"({"op":"place","id":"en_1","c":[24,"dv_a",13],"space":"sp_1","parent":"","pos":5})",
          R"({"op":"space","id":"sp_1","c":[25,"dv_a",14],"set":{"color":"mauve","name":3}})",
          R"({"op":"space_pos","id":"sp_1","c":[26,"dv_a",15],"pos":null})",
          R"({"op":"unknown","id":"sp_1","c":[27,"dv_a",16]})",
      }) {
    text += line;
    text += "\n";
  }
  // The wrong-typed fields were copied into the record but are not used:
  // the title and creation time read as empty and the colour as none.
  EXPECT_EQ(Replay(text),
            "space sp_1 '' icon= color= profile=\n"
            "  en_1 '' https://one.example/ \n"
            "  fd_1 'F' folder t2\n");
  EXPECT_EQ(positions_.at("en_1"), "V");
}

// The depth of replayed folders is bounded, so a log nesting folders without
// end neither overflows the stack nor loses a node.
TEST_F(OpReplayTest, DeepFolderChainsAreCut) {
  // The chain has to be longer than kMaxReplayedNodeDepth, otherwise nothing would be cut and the
  // depth check below could not hold.
  constexpr int kChain = 5000;
  std::string text = SpaceLine(1, "dv_a", "sp_1", R"({"name":"S"})") + "\n";
  for (int i = 0; i < kChain; ++i) {
    text += base::StringPrintf(
        R"({"op":"node","id":"fd_%05d","c":[2,"dv_a",%d],"set":{"type":"folder"}})"
        "\n",
        i, 2 * i + 2);
    // The text that StringPrintf returns for the parent is a temporary; it lives until the end of
    // this whole statement, so the pointer from c_str() stays valid while the line is being
    // formatted.
    text += base::StringPrintf(
        R"({"op":"place","id":"fd_%05d","c":[3,"dv_a",%d],"space":"sp_1","parent":"%s","pos":"V"})"
        "\n",
        i, 2 * i + 3,
        i == 0 ? "" : base::StringPrintf("fd_%05d", i - 1).c_str());
  }
  SyncOpList ops = ParseOpLines(text);
  ReplayResult result = ReplayOps(ops, positions_);
  ASSERT_EQ(result.spaces.size(), 1u);
  size_t total = 0;
  size_t max_depth = 0;
  // The tree is walked with a list of its own instead of recursion, so a tree that came out too
  // deep would fail the depth check below and not exhaust the call stack here.
  std::vector<std::pair<const LibraryNode*, size_t>> stack;
  for (const LibraryNode& node : result.spaces[0].nodes) {
    stack.emplace_back(&node, 1);
  }
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    ++total;
    max_depth = std::max(max_depth, depth);
    for (const LibraryNode& child : node->children) {
      stack.emplace_back(&child, depth + 1);
    }
  }
  EXPECT_EQ(total, static_cast<size_t>(kChain));
  EXPECT_EQ(max_depth, kMaxReplayedNodeDepth);
  // Each cut starts a new top-level node, so their number is the chain length divided by the
  // limit, rounded up. With a limit of 100, for example, (5000 + 99) / 100 gives 50 pieces.
  EXPECT_EQ(result.spaces[0].nodes.size(),
            (kChain + kMaxReplayedNodeDepth - 1) / kMaxReplayedNodeDepth);
  // As deep as the library files can hold.
  EXPECT_FALSE(LibraryToText(result.spaces, "", result.profiles).empty());
}

// The log mixes the cases where order could matter: a rename, a move into a folder that another
// device deletes later, and two profiles created at the same time 22, where only the device
// settles which comes first.
TEST_F(OpReplayTest, SameResultInAnyOrderAndWithDuplicates) {
  std::string text = kBaseLines;
  text += R"({"op":"space","id":"sp_1","c":[20,"dv_b",1],"set":{"name":"B"}})"
          "\n";
  text +=
      R"({"op":"place","id":"en_1","c":[21,"dv_b",2],"space":"sp_1","parent":"fd_1","pos":"V"})"
      "\n";
  text += R"({"op":"profile","id":"pf_1","c":[22,"dv_b",3],"set":{"name":"P"}})"
          "\n";
  text += R"({"op":"profile","id":"pf_2","c":[22,"dv_c",1],"set":{"name":"Q"}})"
          "\n";
  text += R"({"op":"del","id":"fd_1","c":[23,"dv_c",2]})"
          "\n";
  const SyncOpList ops = ParseOpLines(text);
  SyncOpList first = CloneOps(ops);
  PositionMap first_positions;
  ReplayResult expected = ReplayOps(first, first_positions);

  // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    SyncOpList shuffled = CloneOps(ops);
    for (int i = 0; i < 3; ++i) {
      // Repeating an operation must change nothing, as when a device receives the same one twice.
      // Clone makes an independent value before push_back can move the list's storage.
      shuffled.push_back(shuffled[rng() % shuffled.size()].Clone());
    }
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    PositionMap positions;
    ReplayResult result = ReplayOps(shuffled, positions);
    EXPECT_EQ(result.spaces, expected.spaces);
    EXPECT_EQ(result.profiles, expected.profiles);
    EXPECT_EQ(positions, first_positions);
  }
}

// Ids that agree in their first bytes, in their length, or up to zero bytes
// at the end are different entities, as nodes and as parents.
TEST_F(OpReplayTest, IdsAlikeInTheirFirstBytesStayApart) {
  // The ids with zero bytes are built with an explicit length, because a plain literal would end
  // at the first zero byte and "a\0" would become just "a".
  const std::string kIds[] = {
      "a",
      std::string("a\0", 2),
      std::string("a\0\0", 3),
      "fd_0123456789ab",    // 15 bytes, a folder
      "fd_0123456789abc",   // 16 bytes, a folder
      "fd_0123456789abC",   // 16 bytes
      "fd_0123456789abc0",  // 17 bytes
      "fd_0123456789abc1",  // 17 bytes
      std::string("fd_0123456789abc\0", 17),
      "fd_0123456789abc0123456789",
      "fd_0123456789abc0123456788",
  };
  // Each id's parent; the folders are the 15- and 16-byte "fd_" ids.
  const std::map<std::string, std::string> kParents = {
      {std::string("a\0", 2), "fd_0123456789abc"},
      {"fd_0123456789abc1", "fd_0123456789ab"},
      {"fd_0123456789abc0123456789", std::string("fd_0123456789abc\0", 17)},
      {std::string("a\0\0", 3), "fd_0123456789abC"},
  };
  // Operations of one device, stamped one after another.
  SyncOpList ops;
  AppendOneDeviceOp(
      ops, kOpSpace, "sp_1",
      base::DictValue().Set(kOpSetKey, base::DictValue().Set("name", "S")));
  for (size_t i = 0; i < std::size(kIds); ++i) {
    const std::string& id = kIds[i];
    // Only these two ids are folders. The ids that extend them, or differ only in the last byte's
    // case, are entries, so confusing two ids would hang a child under the wrong node or turn an
    // entry into a folder.
    const bool folder = id == "fd_0123456789ab" || id == "fd_0123456789abc";
    base::DictValue set;
    set.Set("title", "T" + std::to_string(i));
    set.Set("type", folder ? "folder" : "entry");
    // An entry without a valid address would be left out of the tree, and the count of ids below
    // would fail.
    if (!folder) {
      set.Set("url", "https://s" + std::to_string(i) + ".example/");
    }
    AppendOneDeviceOp(ops, kOpNode, id,
                      base::DictValue().Set(kOpSetKey, std::move(set)));
    auto parent = kParents.find(id);
    AppendOneDeviceOp(
        ops, kOpPlace, id,
        base::DictValue()
            .Set(kOpSpaceKey, "sp_1")
            .Set(kOpParentKey, parent == kParents.end() ? "" : parent->second)
            .Set(kOpPosKey, "V" + std::to_string(i)));
  }
  const ReplayResult result = ReplayOps(ops, positions_);
  ASSERT_EQ(result.spaces.size(), 1u);

  // Every id kept its own node and position; titles tell them apart.
  std::map<std::string, std::string> titles;
  std::map<std::string, std::string> parents;
  // The lambda calls itself, so it needs a named std::function that it can capture by reference.
  std::function<void(const std::vector<LibraryNode>&, const std::string&)>
      walk = [&](const std::vector<LibraryNode>& nodes,
                 const std::string& parent) {
        for (const LibraryNode& node : nodes) {
          titles[node.id] = base::UTF16ToUTF8(node.title);
          parents[node.id] = parent;
          walk(node.children, node.id);
        }
      };
  // The top level is recorded as parent "", which is what the last two checks expect for children
  // whose parent is unusable.
  walk(result.spaces[0].nodes, "");
  // Two ids taken for one would share an entry and make the map smaller than the list of ids.
  ASSERT_EQ(titles.size(), std::size(kIds));
  for (size_t i = 0; i < std::size(kIds); ++i) {
    SCOPED_TRACE(testing::Message() << "id " << i);
    EXPECT_EQ(titles[kIds[i]], "T" + std::to_string(i));
    EXPECT_EQ(positions_[kIds[i]], "V" + std::to_string(i));
  }
  // Only the two folders hold children; a parent that is an entry, or that
  // no node has, leaves the child at the top level.
  EXPECT_EQ(parents[std::string("a\0", 2)], "fd_0123456789abc");
  EXPECT_EQ(parents["fd_0123456789abc1"], "fd_0123456789ab");
  EXPECT_EQ(parents["fd_0123456789abc0123456789"], "");
  EXPECT_EQ(parents[std::string("a\0\0", 3)], "");
}

// Ids and order disagree on purpose in the data: sp_2 comes before sp_1, pf_2 before pf_1, and
// en_0 last among its siblings. The order can thus only survive through the keys and stamps that
// the diff writes, not through sorting by id.
TEST_F(OpReplayTest, ReplayOfADiffRebuildsTheLibrary) {
  std::vector<LibrarySpace> spaces;
  spaces.push_back(
      Space("sp_2", "Work",
            {Entry("en_1", "One", "https://one.example/"),
             Folder("fd_1", "Folder",
                    {Entry("en_2", "Two", "https://two.example/"),
                     Folder("fd_2", "Inner",
                            {Entry("en_3", "3", "halvex://settings")})}),
             Entry("en_0", "Zero", "https://zero.example/")},
            "teal", "star", "pf_1"));
  spaces.push_back(Space("sp_1", "Home"));
  const std::vector<LibraryProfile> profiles = {Profile("pf_2", "Second"),
                                                Profile("pf_1", "First")};
  SyncClock clock("dv_a");
  PositionMap diff_positions;
  // Diffing from an empty library yields operations that create everything, and diff_positions
  // receives the keys chosen for them. The replay must arrive at those same keys.
  SyncOpList ops =
      DiffLibraryToOps({}, {}, spaces, profiles, diff_positions, clock);
  ReplayResult result = ReplayOps(ops, positions_);
  // The text comparison comes first because it shows a readable difference; the exact comparison
  // after it also covers whatever the description leaves out.
  EXPECT_EQ(DescribeLibrary(result.spaces, result.profiles),
            DescribeLibrary(spaces, profiles));
  EXPECT_EQ(result.spaces, spaces);
  EXPECT_EQ(positions_, diff_positions);
}

// A replay written for plainness to compare with: operations stable-sorted
// by OpStamp, entities in ordered maps, sibling lists sorted on whole keys,
// each node's chain of parents walked again for cycles and depth.
class PlainReplay {
 public:
  // The entities keep pointers to values inside `ops`, so the list must stay alive and unchanged
  // for as long as this object is used.
  explicit PlainReplay(const SyncOpList& ops) {
    // Each stamp read once, not at every comparison.
    std::vector<std::pair<OpStamp, const SyncOp*>> sorted;
    sorted.reserve(ops.size());
    for (const SyncOp& op : ops) {
      sorted.emplace_back(ParseOpStamp(op), &op);
    }
    // Only the stamps are compared, and the sort is stable, so operations with equal stamps are
    // applied in list order. The replay under test has to settle such ties the same way to match.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [stamp, op] : sorted) {
      Apply(*op);
    }
  }

  // The steps depend on each other: parents are linked first, then cycles are broken, then depths
  // are counted, which would never end on a cycle, and only then are sibling lists built from the
  // final parents.
  ReplayResult Result(PositionMap& positions) const {
    positions.clear();
    ReplayResult result;
    for (const std::string& id : profile_order_) {
      const Entity& profile = profiles_.at(id);
      if (!profile.deleted) {
        result.profiles.push_back(LibraryProfile{
            id, base::UTF8ToUTF16(String(profile, "name").value_or(""))});
      }
    }
    // Live nodes and their parents, cycles and depth repaired.
    std::map<std::string, std::string> parents;
    for (const auto& [id, node] : nodes_) {
      if (IsLive(node)) {
        parents[id] = LinkedParent(node);
        // The key is recorded for each live node, before it is known whether the node will be
        // shown, so an entry without a valid address keeps its key.
        positions[id] = node.position;
      }
    }
    for (const auto& [id, parent] : parents) {
      // Breaking a cycle only empties a parent string in place. No entry is added or removed, so
      // the loop over the same map remains valid.
      BreakCycleAbove(id, parents);
    }
    std::map<std::string, size_t> depths;
    for (const auto& [id, parent] : parents) {
      size_t depth = 1;
      // Looking up each parent cannot fail: LinkedParent returns only ids of live nodes, and each
      // live node has an entry in `parents`.
      for (std::string up = parent; !up.empty(); up = parents.at(up)) {
        ++depth;
      }
      depths[id] = depth;
    }
    for (const auto& [id, depth] : depths) {
      // Depth is counted from 1 in the tree as it was before any cut. With a limit of 3, a chain
      // of 7 is cut at depths 4 and 7, leaving pieces of 3, 3 and 1. Depth 1 is excluded since
      // such a node is already on top.
      if (depth > 1 && (depth - 1) % kMaxReplayedNodeDepth == 0) {
        parents[id].clear();
      }
    }
    // Sibling lists: (space, parent) -> (key, id).
    std::map<std::pair<std::string, std::string>,
             std::vector<std::pair<std::string, std::string>>>
        lists;
    for (const auto& [id, parent] : parents) {
      const Entity& node = nodes_.at(id);
      // A top-level list is found under (space, "") and a folder's list under ("", folder id). The
      // space is not needed in the second form, because LinkedParent accepts only a parent in the
      // node's own space.
      lists[{parent.empty() ? node.space : "", parent}].emplace_back(
          node.position, id);
    }
    for (auto& [where, list] : lists) {
      // Sorting pairs compares the key first and then the id, both bytewise, which is the order
      // PositionIdCompare defines.
      std::sort(list.begin(), list.end());
    }
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& [id, space] : spaces_) {
      // A space known only through its position, or through an operation without usable fields, is
      // not listed, and then it gets no entry in `positions` either.
      if (!space.deleted && !space.fields.empty()) {
        listed.emplace_back(space.position, id);
      }
    }
    std::sort(listed.begin(), listed.end());
    for (const auto& [position, id] : listed) {
      const Entity& state = spaces_.at(id);
      LibrarySpace space;
      space.id = id;
      space.name = base::UTF8ToUTF16(String(state, "name").value_or(""));
      space.icon = String(state, "icon").value_or("");
      // A string that is no valid colour is treated like an absent one and leaves the colour
      // empty.
      if (auto color = String(state, "color");
          color && IsValidSpaceColor(*color)) {
        space.color = *color;
      }
      space.profile_ref = String(state, "profile").value_or("");
      space.nodes = Build(lists, {id, ""});
      positions[id] = position;
      result.spaces.push_back(std::move(space));
    }
    return result;
  }

 private:
  // One record type serves nodes, spaces and profiles. The place members matter for nodes only,
  // apart from `position`, which spaces use too.
  struct Entity {
    // Points at values owned by the operation list, whatever their type; String checks the type
    // when a field is read. std::less<> lets a string_view be looked up without making a string of
    // it.
    std::map<std::string, const base::Value*, std::less<>> fields;
    bool deleted = false;
    // Tells a node placed with empty members apart from one that was never placed.
    bool placed = false;
    std::string space;
    std::string parent;
    std::string position;
    // Needed only to choose which link of a cycle gives way.
    OpStamp place_stamp;
  };

  // Absent fields and fields of another type give the same empty answer. A comparison such as
  // String(node, "type") == "folder" is then simply false for them.
  static std::optional<std::string> String(const Entity& entity,
                                           std::string_view key) {
    auto it = entity.fields.find(key);
    if (it == entity.fields.end() || !it->second->is_string()) {
      return std::nullopt;
    }
    return it->second->GetString();
  }

  // Called in stamp order, so overwriting is all that "the later stamp wins" needs. Values of a
  // wrong type are stored as well and hide an earlier good value; edits after a delete are
  // dropped.
  static void Merge(Entity& entity, const base::DictValue* set) {
    if (!set || entity.deleted) {
      return;
    }
    for (const auto [key, value] : *set) {
      entity.fields[key] = &value;
    }
  }

  void Apply(const SyncOp& op) {
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    // An operation without a usable name or id touches no record at all.
    if (!name || !id || id->empty()) {
      return;
    }
    const base::DictValue* set = op.FindDict(kOpSetKey);
    const std::string* pos = op.FindString(kOpPosKey);
    if (*name == kOpNode) {
      Merge(nodes_[*id], set);
    } else if (*name == kOpPlace) {
      Entity& node = nodes_[*id];
      const std::string* space = op.FindString(kOpSpaceKey);
      const std::string* parent = op.FindString(kOpParentKey);
      // A place counts only if all three members are strings, so a node never mixes the space of
      // one place with the parent or key of another.
      if (space && parent && pos && !node.deleted) {
        node.placed = true;
        node.space = *space;
        node.parent = *parent;
        node.position = *pos;
        node.place_stamp = ParseOpStamp(op);
      }
    } else if (*name == kOpDel) {
      // The record is created if need be, so a delete stamped before the node's first edit still
      // keeps that node out for good.
      nodes_[*id].deleted = true;
    } else if (*name == kOpSpace) {
      // The lookup creates the space's record even when `set` is null. The space stays unlisted
      // without fields, but IsLive accepts nodes placed in it, so their keys appear in the
      // position map.
      Merge(spaces_[*id], set);
    } else if (*name == kOpSpacePos) {
      // Unlike the "space" case, a malformed key creates no record, so it does not make the space
      // known.
      if (pos) {
        spaces_[*id].position = *pos;
      }
    } else if (*name == kOpSpaceDel) {
      spaces_[*id].deleted = true;
    } else if (*name == kOpProfile || *name == kOpProfileDel) {
      // The first operation that names a profile fixes its place in the list, even if it carries
      // no usable name or is a delete.
      if (!profiles_.contains(*id)) {
        profile_order_.push_back(*id);
      }
      Entity& profile = profiles_[*id];
      // Only a string replaces the name here, so "B" followed by the number 7 stays "B". A space
      // or node would read as empty after the same sequence, since Merge stores any value.
      if (*name == kOpProfileDel) {
        profile.deleted = true;
      } else if (set && set->FindString("name")) {
        profile.fields["name"] = set->Find("name");
      }
    }
  }

  // The space merely has to be known and not deleted; it need not have fields. A node can
  // therefore be live, with its key recorded, in a space that is not listed.
  bool IsLive(const Entity& node) const {
    auto space = spaces_.find(node.space);
    return !node.deleted && node.placed && !node.fields.empty() &&
           space != spaces_.end() && !space->second.deleted;
  }

  // Gives the parent a node can really hang under, or "" for the top level: a live folder in the
  // same space. A folder that names itself passes these checks and forms a cycle of one, which
  // BreakCycleAbove then opens.
  std::string LinkedParent(const Entity& node) const {
    auto parent = nodes_.find(node.parent);
    if (node.parent.empty() || parent == nodes_.end() ||
        !IsLive(parent->second) || parent->second.space != node.space ||
        String(parent->second, "type") != "folder") {
      return "";
    }
    return node.parent;
  }

  // Walks up from `id`; on a cycle, the node of the latest place on it (the
  // first of equal ones met) goes to the top level, and the walk is done
  // again.
  void BreakCycleAbove(const std::string& id,
                       std::map<std::string, std::string>& parents) const {
    // Each node has one parent, so a walk upwards can run into one cycle at most. The first pass
    // cuts it, and the next reaches the top level and returns.
    while (true) {
      std::vector<std::string> path;
      std::string at = id;
      while (!at.empty() &&
             std::find(path.begin(), path.end(), at) == path.end()) {
        path.push_back(at);
        at = parents.at(at);
      }
      if (at.empty()) {
        return;
      }
      // `at` is the first node met twice, so the cycle starts there in `path`; nodes before it
      // only lead into the cycle and must keep their parents. For places stamped 40, 42 and 41 on
      // fd_2, fd_3 and fd_4, the choice moves from fd_2 to fd_3 and stays, so fd_3 goes to the
      // top.
      auto chosen = std::find(path.begin(), path.end(), at);
      for (auto it = chosen + 1; it != path.end(); ++it) {
        // The strict comparison keeps the first node among equal stamps. Which one that is depends
        // on where the walk began, and Result starts walks in id order, so the choice is the same
        // on each run.
        if (nodes_.at(*chosen).place_stamp < nodes_.at(*it).place_stamp) {
          chosen = it;
        }
      }
      parents[*chosen].clear();
    }
  }

  // Recurses once per folder level. Result has already broken cycles and cut deep chains, so the
  // recursion ends and goes no deeper than kMaxReplayedNodeDepth allows.
  std::vector<LibraryNode> Build(
      const std::map<std::pair<std::string, std::string>,
                     std::vector<std::pair<std::string, std::string>>>& lists,
      const std::pair<std::string, std::string>& where) const {
    std::vector<LibraryNode> result;
    auto list = lists.find(where);
    // A folder without children, or a space without nodes, has no list at all.
    if (list == lists.end()) {
      return result;
    }
    for (const auto& [position, id] : list->second) {
      const Entity& state = nodes_.at(id);
      LibraryNode node;
      node.id = id;
      node.title = base::UTF8ToUTF16(String(state, "title").value_or(""));
      node.created_at = String(state, "created_at").value_or("");
      // Anything that is not a folder is treated as an entry, including a node without a type, and
      // it is then kept or dropped by its address.
      if (String(state, "type") == "folder") {
        node.kind = LibraryNodeKind::kFolder;
        node.children = Build(lists, {"", id});
        result.push_back(std::move(node));
        continue;
      }
      node.kind = LibraryNodeKind::kEntry;
      node.url = GURL(String(state, "url").value_or(""));
      if (node.url.is_valid()) {
        result.push_back(std::move(node));
      }
    }
    return result;
  }

  std::map<std::string, Entity> nodes_;
  std::map<std::string, Entity> spaces_;
  std::map<std::string, Entity> profiles_;
  // The map above sorts profiles by id, so the order of their first operations has to be kept
  // apart.
  std::vector<std::string> profile_order_;
};

// Random logs of several devices over few ids, damaged now and then: ids and
// keys that share long beginnings or hold zero bytes, equal keys, crossed
// and deep folders, fields of the wrong type, stamps that are missing,
// short or repeated, names no replay knows.
class RandomLog {
 public:
  // The whole log follows from the seed, so the seed shown with a failure is enough to make the
  // same log again.
  explicit RandomLog(uint32_t seed) : rng_(seed) {}

  // `count` is a lower limit: a chain adds 120 to 278 operations at once, so a log asked for 40
  // can become several times longer.
  SyncOpList Make(size_t count, size_t ids) {
    SyncOpList ops;
    while (ops.size() < count) {
      if (Chance(200)) {
        AddChain(ops, ids);
        continue;
      }
      SyncOp op;
      const size_t roll = Pick(100);
      // The rolls split 100 as 30 node, 30 place, 6 delete, 14 space, 8 space position, 3 space
      // delete, 5 profile, 2 profile delete and 2 of an unknown name.
      const char* name = roll < 30   ? kOpNode
                         : roll < 60 ? kOpPlace
                         : roll < 66 ? kOpDel
                         : roll < 80 ? kOpSpace
                         : roll < 88 ? kOpSpacePos
                         : roll < 91 ? kOpSpaceDel
                         : roll < 96 ? kOpProfile
                         : roll < 98 ? kOpProfileDel
                                     : "moved";
      // These ranges repeat the limits in the table above and must move with it, or operations
      // would get ids of the wrong kind.
      const bool space_op = roll >= 66 && roll < 91;
      const bool profile_op = roll >= 91 && roll < 98;
      op.Set(kOpKey, name);
      op.Set(kOpIdKey, space_op     ? SpaceId()
                       : profile_op ? "pf_" + std::to_string(Pick(4))
                                    : NodeId(ids));
      op.Set(kOpStampKey, Stamp());
      // The members below are added whatever the operation is, so a delete may carry a "set" and a
      // node edit a place. The replay has to ignore what an operation has no use for.
      base::DictValue set;
      if (space_op) {
        set.Set("name", "S" + std::to_string(Pick(9)));
        if (Chance(2)) {
          set.Set("color", Chance(3) ? "nocolor" : "teal");
        }
        if (Chance(4)) {
          set.Set("icon", "star");
        }
        if (Chance(4)) {
          set.Set("profile", "pf_1");
        }
      } else if (profile_op) {
        set.Set("name", "P" + std::to_string(Pick(9)));
      } else {
        if (Chance(2)) {
          set.Set("type", Chance(3) ? "folder" : "entry");
        }
        if (Chance(2)) {
          set.Set("title", "T" + std::to_string(Pick(99)));
        }
        if (Chance(3)) {
          set.Set("created_at", "2026-01-02T03:04:05.006Z");
        }
        if (Chance(2)) {
          set.Set("url", Chance(8) ? "not an address"
                                   : "https://s" + std::to_string(Pick(9)) +
                                         ".example/");
        }
      }
      // Overwrites a title chosen above with a number, so that a good title set earlier can be
      // hidden by a bad one.
      if (Chance(20)) {
        set.Set("title", 7);
      }
      if (!Chance(10)) {
        op.Set(kOpSetKey, std::move(set));
      }
      if (!Chance(15)) {
        op.Set(kOpSpaceKey, SpaceId());
      }
      if (!Chance(15)) {
        op.Set(kOpParentKey, Chance(2) ? "" : NodeId(ids));
      }
      // About one key in 30 is a number, and one in 15 of the rest is absent; either makes a place
      // or a space position one that the replay must ignore.
      if (Chance(30)) {
        op.Set(kOpPosKey, 3);
      } else if (!Chance(15)) {
        op.Set(kOpPosKey, Key());
      }
      ops.push_back(std::move(op));
    }
    return ops;
  }

 private:
  // Gives 0 to n - 1. `n` must be at least 1, because n - 1 would wrap around for 0.
  size_t Pick(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
  }
  bool Chance(size_t one_in) { return Pick(one_in) == 0; }

  // Four beginnings times `ids` numbers keep the pool small, so operations often hit the same node
  // and parents often exist. A drawn parent can also be the node itself. The explicit length 3
  // keeps the zero byte in "zz\0".
  std::string NodeId(size_t ids) {
    static const std::string kHeads[] = {
        "en_", "fd_", "node-with-a-long-shared-start-", std::string("zz\0", 3)};
    return kHeads[Pick(4)] + std::to_string(Pick(ids));
  }
  std::string SpaceId() { return "sp_" + std::to_string(Pick(5)); }
  // "V" stands twice to make ties more frequent. Several keys share seven V's and differ only
  // afterwards or in length, and "V", "V\0" and "V\0a" would look equal to a comparison that stops
  // at a zero byte.
  std::string Key() {
    static const std::string kKeys[] = {"V",
                                        "l",
                                        "a0",
                                        "V",
                                        "",
                                        "VVVVVVVV",
                                        "VVVVVVVVV",
                                        "VVVVVVVVVa",
                                        "VVVVVVV",
                                        "VVVVVVVz",
                                        std::string("V\0", 2),
                                        std::string("V\0a", 3)};
    return kKeys[Pick(std::size(kKeys))];
  }
  // One stamp in 40 is no list at all. The others use only 50 times and three devices, so equal
  // times are common and the device, the sequence or the list order has to decide.
  base::Value Stamp() {
    if (Chance(40)) {
      return Chance(2) ? base::Value("late") : base::Value();
    }
    base::ListValue c;
    c.Append(static_cast<double>(Pick(50)));
    c.Append(Chance(30) ? base::Value(5)
                        : base::Value("dv_" + std::to_string(Pick(3))));
    if (!Chance(40)) {
      c.Append(static_cast<double>(Pick(1000)));
    }
    return base::Value(std::move(c));
  }

  // Folders nested in a chain deep enough to be cut, maybe closed to a
  // cycle.
  void AddChain(SyncOpList& ops, size_t ids) {
    const size_t length = 60 + Pick(80);
    const std::string space = SpaceId();
    // The number comes from the same small range each time, so a later chain in the log may reuse
    // the ids of an earlier one and tangle the two.
    const std::string head = "ch_" + std::to_string(Pick(ids)) + "_";
    for (size_t i = 0; i < length; ++i) {
      const std::string id = head + std::to_string(i);
      SyncOp node;
      node.Set(kOpKey, kOpNode);
      node.Set(kOpIdKey, id);
      node.Set(kOpStampKey, Stamp());
      base::DictValue set;
      set.Set("type", "folder");
      node.Set(kOpSetKey, std::move(set));
      ops.push_back(std::move(node));
      SyncOp place;
      place.Set(kOpKey, kOpPlace);
      place.Set(kOpIdKey, id);
      place.Set(kOpStampKey, Stamp());
      place.Set(kOpSpaceKey, space);
      // Half of the chains hang their first folder under their last, which makes one cycle out of
      // the whole chain. The stamps are random, so the latest place can fall anywhere on it.
      const bool closes = i == 0 && Chance(2);
      place.Set(kOpParentKey, closes   ? head + std::to_string(length - 1)
                              : i == 0 ? std::string()
                                       : head + std::to_string(i - 1));
      place.Set(kOpPosKey, Key());
      ops.push_back(std::move(place));
    }
  }

  std::mt19937 rng_;
};

// The replay gives what the plain one gives, on many small damaged logs and
// on a large one.
TEST(OpReplayComparisonTest, EqualsAPlainReplayOnRandomLogs) {
  struct Case {
    uint32_t seeds;
    size_t ops;
    size_t ids;
  };
  // Together 452 logs: many short ones over few ids, where operations collide often, and two of at
  // least 30000 operations.
  constexpr Case kCases[] = {{300, 40, 8}, {150, 400, 60}, {2, 30000, 3000}};
  // HALVEX_TEST_SLICE shares the logs out among processes.
  const base::test::TestSlice slice =
      base::test::TestSliceFromEnvironment().value_or(base::test::TestSlice());
  size_t step = 0;
  for (const Case& c : kCases) {
    for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
      // The counter runs on across all cases and also for logs that are passed over, so each log
      // has the same number in each process and the slices agree on who takes it.
      if (!slice.Contains(step++)) {
        continue;
      }
      SCOPED_TRACE(testing::Message() << c.ops << " ops, seed " << seed);
      const SyncOpList ops = RandomLog(seed).Make(c.ops, c.ids);
      PositionMap positions;
      const ReplayResult result = ReplayOps(ops, positions);
      PositionMap plain_positions;
      const ReplayResult plain = PlainReplay(ops).Result(plain_positions);
      // ASSERT stops at the first log that differs, and the trace above names its size and seed.
      ASSERT_EQ(result.spaces, plain.spaces);
      ASSERT_EQ(result.profiles, plain.profiles);
      ASSERT_EQ(positions, plain_positions);
    }
  }
}

// Ids and position keys of any size, some larger than the blocks the
// replay copies them into and some holding zero bytes, come out byte for
// byte and in the plain replay's order.
TEST(OpReplayComparisonTest, LongIdsAndKeysKeepTheirBytes) {
  const std::string kIds[] = {
      "en_" + std::string(300000, 'b'), "en_1",
      std::string("en_\0\0", 5),        "en_" + std::string(300000, 'b') + "c",
      "en_" + std::string(20, 'a'),
  };
  // Key i belongs to id i, so both arrays need the same length. The two long runs of V differ only
  // by one byte after 270000 equal ones.
  const std::string kKeys[] = {
      std::string(270000, 'V') + "a", "V",
      std::string("V\0b", 3),         std::string(270000, 'V'),
      std::string(600000, 'z'),
  };
  SyncOpList ops;
  AppendOneDeviceOp(
      ops, kOpSpace, "sp_1",
      base::DictValue().Set(kOpSetKey, base::DictValue().Set("name", "S")));
  // The space shares its 600000-byte key with the last node, so one long key must come out intact
  // for two entities.
  AppendOneDeviceOp(ops, kOpSpacePos, "sp_1",
                    base::DictValue().Set(kOpPosKey, kKeys[4]));
  for (size_t i = 0; i < std::size(kIds); ++i) {
    AppendOneDeviceOp(ops, kOpNode, kIds[i],
                      base::DictValue().Set(
                          kOpSetKey, base::DictValue()
                                         .Set("type", "entry")
                                         .Set("title", "T" + std::to_string(i))
                                         .Set("url", "https://example.com/" +
                                                         std::to_string(i))));
    AppendOneDeviceOp(ops, kOpPlace, kIds[i],
                      base::DictValue()
                          .Set(kOpSpaceKey, "sp_1")
                          .Set(kOpParentKey, "")
                          .Set(kOpPosKey, kKeys[i]));
  }

  PositionMap positions;
  const ReplayResult result = ReplayOps(ops, positions);
  PositionMap plain_positions;
  const ReplayResult plain = PlainReplay(ops).Result(plain_positions);
  EXPECT_EQ(result.spaces, plain.spaces);
  EXPECT_EQ(positions, plain_positions);

  ASSERT_EQ(result.spaces.size(), 1u);
  EXPECT_EQ(positions.at("sp_1"), kKeys[4]);
  std::vector<std::string> ids;
  for (const LibraryNode& node : result.spaces[0].nodes) {
    ids.push_back(node.id);
  }
  // "V" is a prefix of the next three keys and comes first. "V\0b" follows because its second byte
  // is zero, then the 270000 V's, then the same run with "a" added, and the z's last.
  EXPECT_EQ(ids, (std::vector<std::string>{kIds[1], kIds[2], kIds[3], kIds[0],
                                           kIds[4]}));
  for (size_t i = 0; i < std::size(kIds); ++i) {
    EXPECT_EQ(positions.at(kIds[i]), kKeys[i]) << i;
  }
}

TEST(PositionIdCompareTest, KeysThenIds) {
  EXPECT_LT(PositionIdCompare("", "b", "V", "a"), 0);
  EXPECT_LT(PositionIdCompare("V", "a", "V", "b"), 0);
  EXPECT_GT(PositionIdCompare("V", "b", "V", "a"), 0);
  EXPECT_EQ(PositionIdCompare("V", "a", "V", "a"), 0);
  // A key that is a prefix of another sorts first, whatever the ids are. Comparing key and id
  // joined together would get this wrong, since "Vz" sorts after "VVa".
  EXPECT_LT(PositionIdCompare("V", "z", "VV", "a"), 0);
  // Bytes compare as unsigned values: 0xc3 is 195 and sorts after "z", which is 122. As a signed
  // char it would be negative and sort first.
  EXPECT_GT(PositionIdCompare("\xc3", "a", "z", "a"), 0);
}

TEST(MergeDictIntoTest, ReplacesAndAdds) {
  base::DictValue target;
  target.Set("a", "1");
  target.Set("b", "2");
  base::DictValue source;
  source.Set("b", "3");
  source.Set("c", 4);
  MergeDictInto(target, &source);
  base::DictValue expected;
  expected.Set("a", "1");
  expected.Set("b", "3");
  expected.Set("c", 4);
  EXPECT_EQ(target, expected);
  // A null source stands for an operation without a "set" and must leave the target as it was.
  MergeDictInto(target, nullptr);
  EXPECT_EQ(target, expected);
}

}  // namespace
}  // namespace halvex
