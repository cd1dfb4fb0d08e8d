/*
 * Feeds small JSON logs to the compaction and compares a readable description of the survivors.
 * Device dv_a is the own one and dv_b stands for the others, and most cases use a cutoff of 100,
 * so a stamp's time alone shows whether a dv_b operation counts. The last test also replays the
 * compacted and the full log and expects the same library from both.
 */
#include "halvex/browser/library/op_compaction.h"

#include <string>

#include "gtest/gtest.h"
#include "halvex/browser/library/op_replay.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex {
namespace {

using test::DescribeLibrary;
using test::DescribeOps;

constexpr char kOwn[] = "dv_a";

// Holds no state; it only gives the tests one call that parses, compacts and describes.
class OpCompactionTest : public testing::Test {
 protected:
  // Compacts the log text with cutoff 100 and describes the survivors.
  std::string Compact(const std::string& text, int64_t cutoff = 100) {
    const SyncOpList ops = ParseOpLines(text);
    // The log is written out as text before and after, so any change to the caller's operations
    // shows up.
    const std::string before = JoinOpLines(ops);
    SyncOpList kept = CompactOps(ops, kOwn, cutoff);
    EXPECT_EQ(JoinOpLines(ops), before) << "the input must stay unchanged";
    return DescribeOps(kept);
  }
};

TEST_F(OpCompactionTest, LaterOwnFieldsSupersedeEarlierOnes) {
  const std::string text =
      R"({"op":"space","id":"sp_1","c":[1,"dv_a",1],"set":{"color":"red","name":"A"}})"
      "\n"
      R"({"op":"space","id":"sp_1","c":[2,"dv_a",2],"set":{"name":"B"}})"
      "\n"
      R"({"op":"space","id":"sp_2","c":[3,"dv_a",3],"set":{"name":"C"}})"
      "\n"
      R"({"op":"space","id":"sp_2","c":[4,"dv_a",4],"set":{"name":"D"}})"
      "\n";
  // For sp_1, stamp 2 takes over the name, so the first operation shrinks to its color. For sp_2,
  // stamp 4 replaces the only field of stamp 3, which disappears entirely.
  EXPECT_EQ(Compact(text),
            "space sp_1 set color\n"
            "space sp_1 set name\n"
            "space sp_2 set name\n");
  const SyncOpList kept = CompactOps(ParseOpLines(text), kOwn, 100);
  // The description lists field names without values, so the value is checked here to prove that
  // the later write won.
  EXPECT_EQ(*kept[2].FindDict(kOpSetKey)->FindString("name"), "D");
}

TEST_F(OpCompactionTest, OnlyTheLastPlaceSurvives) {
  // The lines are deliberately out of stamp order: the "node" comes last but has stamp 4, so it is
  // output first. Of the two places, stamp 6 beats stamp 5.
  const std::string text =
      R"({"op":"place","id":"en_1","c":[5,"dv_a",2],"space":"sp_1","parent":"","pos":"V"})"
      "\n"
      R"({"op":"place","id":"en_1","c":[6,"dv_a",3],"space":"sp_1","parent":"fd_1","pos":"l"})"
      "\n"
      R"({"op":"node","id":"en_1","c":[4,"dv_a",1],"set":{"title":"T"}})"
      "\n";
  EXPECT_EQ(Compact(text),
            "node en_1 set title\n"
            "place en_1 space=sp_1 parent=fd_1 pos=l\n");
}

TEST_F(OpCompactionTest, OtherDevicesCountOnlyAtOrBeforeTheCutoff) {
  const std::string own =
      R"({"op":"space","id":"sp_1","c":[10,"dv_a",1],"set":{"icon":"i","name":"Mine"}})"
      "\n";
  const std::string theirs_old =
      R"({"op":"space","id":"sp_1","c":[100,"dv_b",1],"set":{"name":"Theirs"}})"
      "\n";
  const std::string theirs_new =
      R"({"op":"space","id":"sp_1","c":[101,"dv_b",1],"set":{"name":"Theirs"}})"
      "\n";
  // At 100 the other device's name counts and removes "name" from the own operation, while "icon"
  // has no later writer and stays. At 101 it is ignored and both fields remain.
  EXPECT_EQ(Compact(own + theirs_old), "space sp_1 set icon\n");
  EXPECT_EQ(Compact(own + theirs_new), "space sp_1 set icon name\n");
}

TEST_F(OpCompactionTest, DeletedEntities) {
  // The two own operations use different names but the same entity, so a single "del" has to reach
  // both.
  const std::string own_ops =
      R"({"op":"node","id":"en_1","c":[1,"dv_a",1],"set":{"title":"T"}})"
      "\n"
      R"({"op":"place","id":"en_1","c":[2,"dv_a",2],"space":"sp_1","parent":"","pos":"V"})"
      "\n";
  // Deleted by another device, old enough: everything own on it goes.
  EXPECT_EQ(Compact(own_ops + R"({"op":"del","id":"en_1","c":[50,"dv_b",1]})"
                              "\n"),
            "");
  // Too recent: nothing is folded yet.
  EXPECT_EQ(Compact(own_ops + R"({"op":"del","id":"en_1","c":[150,"dv_b",1]})"
                              "\n"),
            "node en_1 set title\n"
            "place en_1 space=sp_1 parent= pos=V\n");
  // Deleted here, twice: the first tombstone survives.
  EXPECT_EQ(Compact(own_ops + R"({"op":"del","id":"en_1","c":[300,"dv_a",3]})"
                              "\n"
                              R"({"op":"del","id":"en_1","c":[301,"dv_a",4]})"
                              "\n"),
            "del en_1\n");
  // A space tombstone does not reach the nodes: they have their own.
  EXPECT_EQ(
      Compact(own_ops + R"({"op":"space_del","id":"sp_1","c":[3,"dv_a",3]})"
                        "\n"),
      "node en_1 set title\n"
      "place en_1 space=sp_1 parent= pos=V\n"
      "space_del sp_1\n");
}

TEST_F(OpCompactionTest, ProfilesStayWholeUntilDeleted) {
  const std::string profiles =
      R"({"op":"profile","id":"pf_1","c":[1,"dv_a",1],"set":{"name":"A"}})"
      "\n"
      R"({"op":"profile","id":"pf_1","c":[2,"dv_a",2],"set":{"name":"B"}})"
      "\n";
  // The second name would supersede the first for any other "set", but both profile operations are
  // kept whole.
  EXPECT_EQ(Compact(profiles),
            "profile pf_1 set name\n"
            "profile pf_1 set name\n");
  // The tombstone of dv_b has time 3, within the cutoff, so it removes both operations. It is not
  // output itself, being another device's.
  EXPECT_EQ(
      Compact(profiles + R"({"op":"profile_del","id":"pf_1","c":[3,"dv_b",1]})"
                         "\n"),
      "");
}

TEST_F(OpCompactionTest, NodeAndPlaceSlotsAreSeparate) {
  // The first "node" has no "set" and the third line has one that is not a dictionary, so both
  // write the whole-operation slot of "node" and the later one wins.
  const std::string text =
      R"({"op":"node","id":"en_1","c":[1,"dv_a",1]})"
      "\n"
      R"({"op":"place","id":"en_1","c":[2,"dv_a",2],"space":"sp_1","parent":"","pos":"V"})"
      "\n"
      R"({"op":"node","id":"en_1","c":[3,"dv_a",3],"set":"not a dict"})"
      "\n"
      R"({"op":"space_pos","id":"sp_1","c":[4,"dv_a",4],"pos":"V"})"
      "\n"
      R"({"op":"space","id":"sp_1","c":[5,"dv_a",5],"set":{"name":"S"}})"
      "\n";
  // The "node" without a usable "set" supersedes the earlier one; the
  // "place" and the "space_pos" supersede nothing of "node" and "space".
  EXPECT_EQ(Compact(text),
            "place en_1 space=sp_1 parent= pos=V\n"
            "node en_1\n"
            "space_pos sp_1 pos=V\n"
            "space sp_1 set name\n");
}

TEST_F(OpCompactionTest, UnusableOperationsAreNeverOutput) {
  // Each line fails for its own reason: no id, an empty id, an unknown operation name, a stamp
  // that names no device, and another device's stamp.
  const std::string text =
      R"({"op":"node","c":[1,"dv_a",1],"set":{"title":"no id"}})"
      "\n"
      R"({"op":"node","id":"","c":[2,"dv_a",2],"set":{"title":"empty id"}})"
      "\n"
      R"({"op":"rename","id":"en_1","c":[3,"dv_a",3]})"
      "\n"
      R"({"op":"node","id":"en_1","c":"bad","set":{"title":"bad stamp"}})"
      "\n"
      R"({"op":"node","id":"en_1","c":[4,"dv_b",1],"set":{"title":"theirs"}})"
      "\n";
  EXPECT_EQ(Compact(text), "");
  EXPECT_EQ(Compact(""), "");
}

TEST_F(OpCompactionTest, UnusableStampCountsAsOldEvidence) {
  // The own operation has time -5 so that it sorts before the tombstone, whose empty stamp reads
  // as time 0.
  const std::string text =
      R"({"op":"node","id":"en_1","c":[-5,"dv_a",1],"set":{"title":"mine"}})"
      "\n"
      R"({"op":"del","id":"en_1","c":[]})"
      "\n";
  // The stamp (0, "", 0) is at or before a cutoff of 0 ...
  EXPECT_EQ(Compact(text, 0), "");
  // ... and after a negative one.
  EXPECT_EQ(Compact(text, -1), "node en_1 set title\n");
}

TEST_F(OpCompactionTest, CompactingTwiceChangesNothingAndReplayAgrees) {
  const std::string own =
      R"({"op":"space","id":"sp_1","c":[1,"dv_a",1],"set":{"color":"red","icon":"","name":"A","profile":""}})"
      "\n"
      R"({"op":"space_pos","id":"sp_1","c":[2,"dv_a",2],"pos":"V"})"
      "\n"
      R"({"op":"node","id":"en_1","c":[3,"dv_a",3],"set":{"created_at":"","title":"T","type":"entry","url":"https://a.example/"}})"
      "\n"
      R"({"op":"place","id":"en_1","c":[4,"dv_a",4],"space":"sp_1","parent":"","pos":"V"})"
      "\n"
      R"({"op":"node","id":"en_1","c":[5,"dv_a",5],"set":{"title":"T2"}})"
      "\n"
      R"({"op":"space_pos","id":"sp_1","c":[6,"dv_a",6],"pos":"l"})"
      "\n"
      R"({"op":"node","id":"en_2","c":[7,"dv_a",7],"set":{"created_at":"","title":"X","type":"entry","url":"https://b.example/"}})"
      "\n"
      R"({"op":"place","id":"en_2","c":[8,"dv_a",8],"space":"sp_1","parent":"","pos":"l"})"
      "\n"
      R"({"op":"del","id":"en_2","c":[9,"dv_a",9]})"
      "\n";
  // The name at 50 lies within the cutoff and supersedes the own name. The place at 150 does not,
  // so the own place must stay although replay will let the later one win.
  const std::string theirs =
      R"({"op":"space","id":"sp_1","c":[50,"dv_b",1],"set":{"name":"B"}})"
      "\n"
      R"({"op":"place","id":"en_1","c":[150,"dv_b",2],"space":"sp_1","parent":"","pos":"z"})"
      "\n";
  SyncOpList all = ParseOpLines(own + theirs);
  const SyncOpList once = CompactOps(all, kOwn, 100);
  // The first "node" loses its title to stamp 5, the "space_pos" at 6 replaces the one at 2, and
  // en_2 leaves nothing but its tombstone.
  EXPECT_EQ(DescribeOps(once),
            "space sp_1 set color icon profile\n"
            "node en_1 set created_at type url\n"
            "place en_1 space=sp_1 parent= pos=V\n"
            "node en_1 set title\n"
            "space_pos sp_1 pos=l\n"
            "del en_2\n");

  // The other device's log is added back in full, since compaction returns own operations alone
  // and both the second compaction and the replay need the rest.
  SyncOpList again_input = CloneOps(once);
  for (SyncOp& op : ParseOpLines(theirs)) {
    again_input.push_back(std::move(op));
  }
  // A second pass must find nothing more to drop or trim, and must keep the same order.
  EXPECT_EQ(CompactOps(again_input, kOwn, 100), once);

  SyncOpList full = CloneOps(all);
  PositionMap full_positions;
  const ReplayResult expected = ReplayOps(full, full_positions);
  PositionMap compacted_positions;
  const ReplayResult compacted = ReplayOps(again_input, compacted_positions);
  // Both replays name the space "B" and leave out en_2, although the compacted log holds fewer
  // operations.
  EXPECT_EQ(DescribeLibrary(compacted.spaces, compacted.profiles),
            DescribeLibrary(expected.spaces, expected.profiles));
  // Positions are compared separately from the library: both maps should hold "z" for en_1, from
  // the place at 150, and "l" for sp_1.
  EXPECT_EQ(compacted_positions, full_positions);
}

}  // namespace
}  // namespace halvex
