/*
 * Checks what PrepareSyncMerge prepares by comparing it with a plain replay of the same
 * operations. Read and Inputs turn the fixed log texts into its two arguments, with dv_a as this
 * device, and the fingerprint given to each decides whether the read is merged. Replayed and
 * DescribeLibrary reduce both sides to text, so a merge is right when the two descriptions are
 * equal. The same comparison shows that compacting the device's own log leaves the library
 * unchanged.
 */
#include "halvex/browser/library/sync_merge.h"

#include <string>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex {
namespace {

using test::DescribeLibrary;

// A space and an entry from device dv_b, and a rename of the entry by this
// device (dv_a).
constexpr char kFolderLines[] =
    R"({"op":"space","id":"sp_1","c":[10,"dv_b",1],"set":{"color":"blue","icon":"","name":"Work","profile":""}})"
    "\n"
    R"({"op":"space_pos","id":"sp_1","c":[11,"dv_b",2],"pos":"V"})"
    "\n"
    R"({"op":"node","id":"en_1","c":[12,"dv_b",3],"set":{"created_at":"t1","title":"One","type":"entry","url":"https://one.example/"}})"
    "\n"
    R"({"op":"place","id":"en_1","c":[13,"dv_b",4],"space":"sp_1","parent":"","pos":"V"})"
    "\n"
    R"({"op":"node","id":"en_1","c":[14,"dv_a",1],"set":{"title":"Uno"}})"
    "\n";

// An entry of this device whose append is not confirmed yet.
constexpr char kUnconfirmedLines[] =
    R"({"op":"node","id":"en_2","c":[20,"dv_a",2],"set":{"created_at":"t2","title":"Two","type":"entry","url":"https://two.example/"}})"
    "\n"
    R"({"op":"place","id":"en_2","c":[21,"dv_a",3],"space":"sp_1","parent":"","pos":"l"})"
    "\n";

// Builds the result of reading an existing folder. The fingerprint is free text here, not derived
// from `text`, so a test can pair the same operations with any fingerprint.
SyncFolderRead Read(const std::string& fingerprint, const std::string& text) {
  SyncFolderRead read;
  read.exists = true;
  read.fingerprint = fingerprint;
  read.ops = ParseOpLines(text);
  return read;
}

// `fingerprint` is the one merged before; the merge compares it with that of the read. The
// unconfirmed operations are always the two of kUnconfirmedLines, held as one shared list that
// cannot be changed.
SyncMergeInputs Inputs(const std::string& fingerprint) {
  SyncMergeInputs inputs;
  inputs.device_id = "dv_a";
  inputs.folder_fingerprint = fingerprint;
  inputs.unconfirmed_ops = {
      std::make_shared<const SyncOpList>(ParseOpLines(kUnconfirmedLines))};
  return inputs;
}

// Replays `ops` from nothing and describes the library that results. A caller that passes
// `positions` gets the map the replay worked on; otherwise a local one is used and dropped.
std::string Replayed(const SyncOpList& ops, PositionMap* positions = nullptr) {
  PositionMap map;
  ReplayResult result = ReplayOps(ops, positions ? *positions : map);
  return DescribeLibrary(result.spaces, result.profiles);
}

TEST(PrepareSyncMergeTest, ReplaysTheReadWithTheUnconfirmedOperations) {
  const SyncFolderRead read = Read("f2", kFolderLines);
  std::unique_ptr<PreparedSyncMerge> merge =
      PrepareSyncMerge(read, Inputs("f1"));
  ASSERT_TRUE(merge->merged);
  // The expected side is the two texts joined and parsed as one log: five folder operations, then
  // two unconfirmed ones.
  SyncOpList all = ParseOpLines(std::string(kFolderLines) + kUnconfirmedLines);
  PositionMap positions;
  EXPECT_EQ(DescribeLibrary(merge->result.spaces, merge->result.profiles),
            Replayed(all, &positions));
  EXPECT_EQ(merge->positions, positions);
  // The clock observes the folder's operations only.
  EXPECT_EQ(merge->max_op_time, 14);
  // The presence covers both lists; the read is left as it was.
  ASSERT_TRUE(merge->has_presence);
  // en_1 is placed by the folder's lines and en_2 only by the unconfirmed ones, so the two checks
  // together need both lists.
  EXPECT_TRUE(merge->presence.at("en_1").placed);
  EXPECT_TRUE(merge->presence.at("en_2").placed);
  EXPECT_EQ(read.ops.size(), 5u);
  EXPECT_FALSE(merge->compaction);
}

// The folder's operations are the same in each case, so only the two fingerprints can change the
// outcome. A read equal to what was merged before prepares nothing, while "f1" after an empty
// fingerprint counts as new and is merged.
TEST(PrepareSyncMergeTest, WhatIsPreparedFollowsTheFingerprints) {
  struct Case {
    const char* read;
    const char* merged_before;
    bool presence;
    bool merged;
  } cases[] = {
      {"f2", "f1", true, true},
      {"f1", "f1", false, false},
      // An empty listing is checked for loss, and never merged again.
      {"", "", true, false},
      {"f1", "", true, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<PreparedSyncMerge> merge =
        PrepareSyncMerge(Read(c.read, kFolderLines), Inputs(c.merged_before));
    EXPECT_EQ(merge->has_presence, c.presence) << c.read;
    EXPECT_EQ(merge->merged, c.merged) << c.read;
  }
}

// 400 renames of this device's entry, all but the last superseded.
std::string ManyOwnRenames() {
  // The folder already holds one rename by dv_a, stamped 14 with sequence 1. The loop goes on from
  // time 30 and sequence 10, so its last rename is stamped 429 with sequence 409 and is the one
  // that wins.
  std::string text = kFolderLines;
  for (int i = 0; i < 400; ++i) {
    text += R"({"op":"node","id":"en_1","c":[)" + base::NumberToString(30 + i) +
            R"(,"dv_a",)" + base::NumberToString(10 + i) +
            R"(],"set":{"title":"Name number )" + base::NumberToString(i) +
            R"("}})"
            "\n";
  }
  return text;
}

TEST(PrepareSyncMergeTest, CompactedOwnLogIsWhatIsMerged) {
  const SyncFolderRead read = Read("f2", ManyOwnRenames());
  SyncMergeInputs inputs = Inputs("f1");
  inputs.compaction_due = true;
  // The cutoff lies after each stamp time in this test, the latest being 429.
  inputs.compaction_cutoff_ms = 1000;
  std::unique_ptr<PreparedSyncMerge> merge =
      PrepareSyncMerge(read, std::move(inputs));
  ASSERT_TRUE(merge->compaction);
  const OwnLogCompaction& compaction = *merge->compaction;
  ASSERT_TRUE(compaction.worth_writing);
  // The own log is the rename at time 14 plus the 400 added ones; the four operations of dv_b are
  // not part of it.
  EXPECT_EQ(compaction.old_lines, 401u);
  EXPECT_EQ(compaction.text, JoinOpLines(compaction.kept));
  EXPECT_LT(compaction.kept.size(), 401u);

  // The folder's other operations, the compacted ones and the unconfirmed
  // ones replay to what the whole read does.
  SyncOpList compacted;
  // Operations can only be moved or cloned, and `read` is const, so each list is put together from
  // clones.
  for (const SyncOp& op : read.ops) {
    if (!IsOwnOp(op, "dv_a")) {
      compacted.push_back(op.Clone());
    }
  }
  for (const SyncOp& op : compaction.kept) {
    compacted.push_back(op.Clone());
  }
  for (const SyncOp& op : ParseOpLines(kUnconfirmedLines)) {
    compacted.push_back(op.Clone());
  }
  const std::string library =
      DescribeLibrary(merge->result.spaces, merge->result.profiles);
  EXPECT_EQ(library, Replayed(compacted));
  SyncOpList all = ParseOpLines(ManyOwnRenames() + kUnconfirmedLines);
  // The uncompacted log must give the same library too, which shows that the dropped renames had
  // no effect on it.
  EXPECT_EQ(library, Replayed(all));
  // The time of the last rename, 30 + 399, and still that of the whole read after compaction.
  EXPECT_EQ(merge->max_op_time, 429);
}

TEST(PrepareSyncMergeTest, OwnOpsAreThoseStampedByTheDevice) {
  EXPECT_TRUE(IsOwnOp(ParseOpLines(kUnconfirmedLines)[0], "dv_a"));
  EXPECT_FALSE(IsOwnOp(ParseOpLines(kFolderLines)[0], "dv_a"));
  // A stamp of two elements is malformed as a whole: ParseOpStamp reads it as (0, "", 0). Naming
  // dv_a in it is not enough to make the operation this device's own.
  SyncOp short_stamp = ParseOpLines(kUnconfirmedLines)[0].Clone();
  base::ListValue stamp;
  stamp.Append(1);
  stamp.Append("dv_a");
  short_stamp.Set(kOpStampKey, std::move(stamp));
  EXPECT_FALSE(IsOwnOp(short_stamp, "dv_a"));
}

}  // namespace
}  // namespace halvex
