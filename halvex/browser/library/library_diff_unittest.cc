/*
 * Checks the library diff by comparing the text of the operations it emits with an expected list,
 * so both the operations and their order are pinned. Most cases copy a small fixed library, edit
 * the copy and diff it against the original after a first diff has filled the position map. That
 * first diff matters: with an empty map, every space and node would also be placed. The remaining
 * cases cover the field helpers, the index, the stamps, the former keys and the settled diff,
 * which must agree with the full one.
 */
#include "halvex/browser/library/library_diff.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/library/test/sync_test_util.h"

namespace halvex {
namespace {

using test::DescribeOps;
using test::Entry;
using test::Folder;
using test::Profile;
using test::Space;

// The position map and the clock persist across the diffs of one test, and gtest makes a new
// fixture for each test. Keys expected in a second diff therefore depend on what the first one
// assigned.
class LibraryDiffTest : public testing::Test {
 protected:
  // A library with two spaces: S1 holds entry e1, folder f1 (with e2, e3)
  // and entry e4; S2 holds entry e5.
  static std::vector<LibrarySpace> Library() {
    std::vector<LibrarySpace> spaces;
    // Tests reach these nodes by index: nodes[0] is en_1, nodes[1] is fd_1 with en_2 and en_3 as
    // its children, and nodes[2] is en_4. A change of order here breaks their edits as well as the
    // expected keys.
    spaces.push_back(
        Space("sp_1", "Work",
              {Entry("en_1", "One", "https://one.example/"),
               Folder("fd_1", "Folder",
                      {Entry("en_2", "Two", "https://two.example/"),
                       Entry("en_3", "Three", "https://three.example/")}),
               Entry("en_4", "Four", "https://four.example/")},
              "blue", "star", "pf_1"));
    spaces.push_back(Space("sp_2", "Home",
                           {Entry("en_5", "Five", "https://five.example/")}));
    return spaces;
  }

  // Diffs `current` against `base` with `positions_` made up to date for
  // `base` first, as after a merge.
  SyncOpList DiffFromSettledBase(
      const std::vector<LibrarySpace>& base,
      const std::vector<LibrarySpace>& current,
      const std::vector<LibraryProfile>& base_profiles = {},
      const std::vector<LibraryProfile>& profiles = {}) {
    // The operations of this call are dropped; only its effect on the map and clock is wanted.
    // Siblings get V, l, t in list order, so sp_1 is V, sp_2 is l, and en_1, fd_1, en_4 are V, l,
    // t.
    DiffLibraryToOps(base, base_profiles, base, base_profiles, positions_,
                     clock_);
    return DiffLibraryToOps(base, base_profiles, current, profiles, positions_,
                            clock_);
  }

  // Starts empty, which the diff treats as nothing placed yet.
  PositionMap positions_;
  SyncClock clock_{"dv_a"};
};

TEST_F(LibraryDiffTest, SyncFields) {
  const LibrarySpace space = Library()[0];
  base::DictValue expected_space;
  expected_space.Set("name", "Work");
  expected_space.Set("icon", "star");
  expected_space.Set("color", "blue");
  expected_space.Set("profile", "pf_1");
  EXPECT_EQ(SpaceSyncFields(space), expected_space);

  // A default space still gives all four keys, as empty strings, so a value that was cleared can
  // be told from one that was not sent.
  base::DictValue empty_space;
  empty_space.Set("name", "");
  empty_space.Set("icon", "");
  empty_space.Set("color", "");
  empty_space.Set("profile", "");
  EXPECT_EQ(SpaceSyncFields(LibrarySpace()), empty_space);

  base::DictValue entry;
  entry.Set("type", "entry");
  entry.Set("title", "One");
  entry.Set("created_at", "2026-01-02T03:04:05.006Z");
  entry.Set("url", "https://one.example/");
  EXPECT_EQ(NodeSyncFields(space.nodes[0]), entry);

  // A folder has no "url" key at all, unlike an entry with an invalid URL, which keeps the key
  // with an empty text.
  base::DictValue folder;
  folder.Set("type", "folder");
  folder.Set("title", "Folder");
  folder.Set("created_at", "2026-01-02T03:04:05.006Z");
  EXPECT_EQ(NodeSyncFields(space.nodes[1]), folder);

  base::DictValue invalid = entry.Clone();
  invalid.Set("url", "");
  EXPECT_EQ(NodeSyncFields(Entry("en_1", "One", "not a url")), invalid);
}

// The dictionaries cover each case once: equal, changed, same key with another type ("1" against
// 1), removed and added. The removed key "gone" is missing from the result, so a diff of fields
// cannot express a removal.
TEST_F(LibraryDiffTest, DiffDictsReportsNewAndChangedEntriesOnly) {
  base::DictValue old_dict;
  old_dict.Set("same", "x");
  old_dict.Set("changed", "x");
  old_dict.Set("retyped", "1");
  old_dict.Set("gone", "x");
  base::DictValue new_dict;
  new_dict.Set("same", "x");
  new_dict.Set("changed", "y");
  new_dict.Set("retyped", 1);
  new_dict.Set("added", "z");
  base::DictValue expected;
  expected.Set("changed", "y");
  expected.Set("retyped", 1);
  expected.Set("added", "z");
  EXPECT_EQ(DiffDicts(old_dict, new_dict), expected);
  EXPECT_TRUE(DiffDicts(new_dict, new_dict).empty());
}

// The index holds pointers and views into `nodes`, so the vector is completed before it is
// indexed; a later push_back could move the nodes. Five ids come from the first space and fd_2 is
// the sixth, while the second en_1 takes over the existing slot.
TEST_F(LibraryDiffTest, IndexCoversEveryDepthAndLaterDuplicatesWin) {
  std::vector<LibraryNode> nodes = Library()[0].nodes;
  nodes.push_back(
      Folder("fd_2", "Dup", {Entry("en_1", "Again", "https://a/")}));
  LibraryNodeIndex index;
  IndexLibraryNodes(nodes, "sp_1", "", index);
  EXPECT_EQ(index.size(), 6u);
  EXPECT_EQ(index.at("en_2").parent_id, "fd_1");
  EXPECT_EQ(index.at("en_2").space_id, "sp_1");
  EXPECT_EQ(index.at("fd_1").parent_id, "");
  EXPECT_EQ(index.at("en_1").parent_id, "fd_2");
  EXPECT_EQ(index.at("en_1").node->title, u"Again");
}

// Equal libraries have no field changes, yet ids without a key still need one. Spaces come first,
// then each space's top level before the contents of its folders, which is why en_4 precedes en_2.
// Eight keys result: two spaces and six nodes.
TEST_F(LibraryDiffTest, EqualLibrariesWithEmptyMapPlaceEverything) {
  const SyncOpList ops =
      DiffLibraryToOps(Library(), {}, Library(), {}, positions_, clock_);
  EXPECT_EQ(DescribeOps(ops),
            "space_pos sp_1 pos=V\n"
            "space_pos sp_2 pos=l\n"
            "place en_1 space=sp_1 parent= pos=V\n"
            "place fd_1 space=sp_1 parent= pos=l\n"
            "place en_4 space=sp_1 parent= pos=t\n"
            "place en_2 space=sp_1 parent=fd_1 pos=V\n"
            "place en_3 space=sp_1 parent=fd_1 pos=l\n"
            "place en_5 space=sp_2 parent= pos=V\n");
  EXPECT_EQ(positions_.size(), 8u);
}

TEST_F(LibraryDiffTest, SettledLibraryEmitsNothingAndKeepsClockAndMap) {
  // This first call gives every id a key, so the second finds nothing to do. Time and sequence are
  // compared as well because a stamp taken without an operation would still move the clock.
  DiffLibraryToOps(Library(), {}, Library(), {}, positions_, clock_);
  const PositionMap before = positions_;
  const int64_t time = clock_.time();
  const int64_t sequence = clock_.sequence();
  EXPECT_TRUE(DiffLibraryToOps(Library(), {}, Library(), {}, positions_, clock_)
                  .empty());
  EXPECT_EQ(positions_, before);
  EXPECT_EQ(clock_.time(), time);
  EXPECT_EQ(clock_.sequence(), sequence);
}

TEST_F(LibraryDiffTest, StampsIncreaseInEmissionOrder) {
  const SyncOpList ops = DiffLibraryToOps(
      {}, {}, Library(), {Profile("pf_1", "P")}, positions_, clock_);
  // Guards the loop below: with an empty list it would pass without comparing anything.
  ASSERT_GT(ops.size(), 10u);
  for (size_t i = 1; i < ops.size(); ++i) {
    const OpStamp a = ParseOpStamp(ops[i - 1]);
    const OpStamp b = ParseOpStamp(ops[i]);
    EXPECT_LT(a, b);
    // Time must grow strictly within one batch, even when operations are made within the same
    // millisecond, and the sequence grows by exactly one.
    EXPECT_LT(a.time, b.time);
    EXPECT_EQ(b.sequence, a.sequence + 1);
    EXPECT_EQ(b.device_id, "dv_a");
  }
}

TEST_F(LibraryDiffTest, RenamingASpaceSendsOnlyTheName) {
  std::vector<LibrarySpace> current = Library();
  current[0].name = u"Renamed";
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(DescribeOps(ops), "space sp_1 set name\n");
  EXPECT_EQ(*ops[0].FindDict(kOpSetKey)->FindString("name"), "Renamed");
}

// The space's fields and key come before its nodes, and the fields of both nodes before their
// places. en_7 is listed ahead of en_6, so the expected order shows that emission follows the list
// and not the ids. sp_3 gets t, the key after sp_2's l.
TEST_F(LibraryDiffTest, NewSpaceWithTwoEntries) {
  std::vector<LibrarySpace> current = Library();
  current.push_back(Space("sp_3", "New",
                          {Entry("en_7", "Seven", "https://seven.example/"),
                           Entry("en_6", "Six", "https://six.example/")}));
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops),
            "space sp_3 set color icon name profile\n"
            "space_pos sp_3 pos=t\n"
            "node en_7 set created_at title type url\n"
            "node en_6 set created_at title type url\n"
            "place en_7 space=sp_3 parent= pos=V\n"
            "place en_6 space=sp_3 parent= pos=l\n");
}

// nodes[1].children[0] is en_2 and nodes[2] is en_4. en_4 is reported first because a whole
// sibling list is handled before the contents of its folders.
TEST_F(LibraryDiffTest, ChangedNodeFieldsOnly) {
  std::vector<LibrarySpace> current = Library();
  current[0].nodes[1].children[0].title = u"Deux";
  current[0].nodes[2].url = GURL("https://vier.example/");
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops),
            "node en_4 set url\n"
            "node en_2 set title\n");
}

TEST_F(LibraryDiffTest, MoveIntoAFolderOfTheSameSpace) {
  std::vector<LibrarySpace> current = Library();
  // Copied before the erase, which destroys the element. en_4 then lands between en_2 (V) and en_3
  // (l) and gets d, a key between theirs. No delete is sent, since the id still exists in the
  // library.
  LibraryNode moved = current[0].nodes[2];
  current[0].nodes.erase(current[0].nodes.begin() + 2);
  current[0].nodes[1].children.insert(current[0].nodes[1].children.begin() + 1,
                                      moved);
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops), "place en_4 space=sp_1 parent=fd_1 pos=d\n");
  EXPECT_EQ(positions_.at("en_4"), "d");
}

TEST_F(LibraryDiffTest, MoveToAnotherSpaceIsAlwaysPlaced) {
  std::vector<LibrarySpace> current = Library();
  // en_4's old key t would fit after en_5 (V), but a node that changed
  // space gets a key among its new siblings all the same.
  LibraryNode moved = current[0].nodes[2];
  current[0].nodes.pop_back();
  current[1].nodes.push_back(moved);
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops), "place en_4 space=sp_2 parent= pos=l\n");
}

TEST_F(LibraryDiffTest, ReorderingSpacesRekeysOnlyWhatItMust) {
  std::vector<LibrarySpace> base = Library();
  base.push_back(Space("sp_3", "Third"));
  // The new order holds the keys l, V, t. Re-keying sp_1 alone is enough to make them ascend
  // again: l, p, t.
  std::vector<LibrarySpace> current = {base[1], base[0], base[2]};
  const SyncOpList ops = DiffFromSettledBase(base, current);
  // sp_2 keeps l, sp_1 (V) is not above it and moves between l and t.
  EXPECT_EQ(DescribeOps(ops), "space_pos sp_1 pos=p\n");
}

TEST_F(LibraryDiffTest, DeletingAFolderDeletesItsContentsInIdOrder) {
  std::vector<LibrarySpace> current = Library();
  // Erasing fd_1 takes its children with it, so three ids vanish at once. They are deleted in
  // order of id, which puts en_2 and en_3 ahead of fd_1 because "en" sorts before "fd".
  current[0].nodes.erase(current[0].nodes.begin() + 1);
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops),
            "del en_2\n"
            "del en_3\n"
            "del fd_1\n");
  EXPECT_FALSE(positions_.contains("fd_1"));
  EXPECT_FALSE(positions_.contains("en_2"));
  EXPECT_FALSE(positions_.contains("en_3"));
  EXPECT_TRUE(positions_.contains("en_1"));
}

// The ids of all depths are sorted together, so fd_1 comes after en_4 although it stands before it
// in the list. The space goes last, once its nodes are gone.
TEST_F(LibraryDiffTest, DeletingASpaceDeletesEachNodeThenTheSpace) {
  std::vector<LibrarySpace> current = Library();
  current.erase(current.begin());
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  EXPECT_EQ(DescribeOps(ops),
            "del en_1\n"
            "del en_2\n"
            "del en_3\n"
            "del en_4\n"
            "del fd_1\n"
            "space_del sp_1\n");
  EXPECT_FALSE(positions_.contains("sp_1"));
  EXPECT_TRUE(positions_.contains("sp_2"));
}

// The keys the diff replaces, restored, give the position map as it was
// before the diff: for moves, new nodes, deleted nodes and spaces alike.
TEST_F(LibraryDiffTest, FormerKeysGiveTheMapBeforeTheDiff) {
  // Four variants: an unchanged library; two nodes swapped and one added; one space deleted and
  // the other emptied; spaces swapped with a new one at the end. For the added ids, restoring must
  // remove the key again, because the earlier map had none.
  std::vector<std::vector<LibrarySpace>> currents;
  currents.push_back(Library());
  {
    std::vector<LibrarySpace> moved = Library();
    std::swap(moved[0].nodes[0], moved[0].nodes[2]);
    moved[1].nodes.push_back(Entry("en_9", "Nine", "https://nine.example/"));
    currents.push_back(std::move(moved));
  }
  {
    std::vector<LibrarySpace> deleted = Library();
    deleted.erase(deleted.begin());
    deleted[0].nodes.clear();
    currents.push_back(std::move(deleted));
  }
  {
    std::vector<LibrarySpace> added = Library();
    std::swap(added[0], added[1]);
    added.push_back(Space("sp_3", "New", {}));
    currents.push_back(std::move(added));
  }
  for (const std::vector<LibrarySpace>& current : currents) {
    // Each variant must start from the same keys, so what the previous round left in the map is
    // dropped and the keys are assigned afresh.
    positions_.clear();
    DiffLibraryToOps(Library(), {}, Library(), {}, positions_, clock_);
    const PositionMap before = positions_;
    FormerPositions former;
    const SyncOpList ops = DiffLibraryToOps(Library(), {}, current, {},
                                            positions_, clock_, &former);
    RestorePositions(former, positions_);
    EXPECT_EQ(positions_, before) << DescribeOps(ops);
  }
}

// Against an equal merge base without repeated ids, the settled diff emits
// what the full one does, whatever the position map holds: no keys, keys
// in order, ties, empty keys and keys out of order.
TEST_F(LibraryDiffTest, SettledDiffEqualsTheFullDiffOfAnEqualLibrary) {
  // In turn: no keys; keys in order, where both diffs should be empty; ties, an empty key, a
  // descending pair (z before a) and no key for en_5; and keys in reverse, with "other" belonging
  // to no id in the library.
  const std::vector<PositionMap> maps = {
      {},
      {{"sp_1", "V"},
       {"sp_2", "l"},
       {"en_1", "V"},
       {"fd_1", "l"},
       {"en_4", "t"},
       {"en_2", "V"},
       {"en_3", "l"},
       {"en_5", "V"}},
      {{"sp_1", "V"},
       {"sp_2", "V"},
       {"en_1", "V"},
       {"fd_1", "V"},
       {"en_4", ""},
       {"en_2", "z"},
       {"en_3", "a"}},
      {{"sp_1", "l"},
       {"sp_2", "V"},
       {"en_1", "t"},
       {"fd_1", "l"},
       {"en_4", "V"},
       {"en_5", ""},
       {"other", "x"}},
  };
  for (const PositionMap& map : maps) {
    // Each diff changes its map, so both work on their own copy and the results are compared at
    // the end.
    PositionMap full_map = map;
    PositionMap settled_map = map;
    // Both clocks ahead of the wall clock: their stamps are equal.
    SyncClock full_clock("dv_a");
    SyncClock settled_clock("dv_a");
    full_clock.Observe(9'000'000'000'000);
    settled_clock.Observe(9'000'000'000'000);
    FormerPositions full_former;
    FormerPositions settled_former;
    const SyncOpList full = DiffLibraryToOps(
        Library(), {Profile("pf_1", "Me")}, Library(), {Profile("pf_1", "Me")},
        full_map, full_clock, &full_former);
    const SyncOpList settled = DiffSettledLibraryToOps(
        Library(), settled_map, settled_clock, &settled_former);
    // The described text carries no stamps but is easy to read when a case fails; the joined lines
    // are compared after it for the operations in full.
    EXPECT_EQ(DescribeOps(settled), DescribeOps(full));
    EXPECT_EQ(JoinOpLines(settled), JoinOpLines(full));
    EXPECT_EQ(settled_map, full_map);
    EXPECT_EQ(settled_former, full_former);
  }
}

// pf_4 is new and is sent even with an empty name, pf_1 is renamed and pf_2 is gone. pf_3 moves
// from third to second place without an operation, so the order of profiles is not synced.
// Deletions follow the changes.
TEST_F(LibraryDiffTest, Profiles) {
  const std::vector<LibraryProfile> base = {
      Profile("pf_1", "One"), Profile("pf_2", "Two"), Profile("pf_3", "Three")};
  const std::vector<LibraryProfile> current = {
      Profile("pf_4", ""), Profile("pf_3", "Three"), Profile("pf_1", "Uno")};
  const SyncOpList ops =
      DiffFromSettledBase(Library(), Library(), base, current);
  EXPECT_EQ(DescribeOps(ops),
            "profile pf_4 set name\n"
            "profile pf_1 set name\n"
            "profile_del pf_2\n");
  EXPECT_EQ(*ops[0].FindDict(kOpSetKey)->FindString("name"), "");
  EXPECT_EQ(*ops[1].FindDict(kOpSetKey)->FindString("name"), "Uno");
}

// en_2 and en_3 keep their parent and their keys V and l, but each place operation names the
// space, so both are sent again. fd_1 gets l, the key after en_5's V.
TEST_F(LibraryDiffTest, MovedFolderTakesItsContentsAlong) {
  std::vector<LibrarySpace> current = Library();
  LibraryNode folder = current[0].nodes[1];
  current[0].nodes.erase(current[0].nodes.begin() + 1);
  current[1].nodes.push_back(folder);
  const SyncOpList ops = DiffFromSettledBase(Library(), current);
  // The folder is placed anew; its children change space and are placed
  // under it again.
  EXPECT_EQ(DescribeOps(ops),
            "place fd_1 space=sp_2 parent= pos=l\n"
            "place en_2 space=sp_2 parent=fd_1 pos=V\n"
            "place en_3 space=sp_2 parent=fd_1 pos=l\n");
}

}  // namespace
}  // namespace halvex
