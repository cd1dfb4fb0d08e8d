/*
 * Tests the finding and repair of loss by taking operations away from a complete set. SetUp diffs
 * a small library against an empty base to get that set, Without drops part of it, and Missing
 * reports what the rest fails to cover. The position map and clock filled during SetUp are reused
 * by the repairs, so an entity has its key unless a test erases it.
 */
#include "halvex/browser/library/folder_loss.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/library/library_diff.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr char kDeviceId[] = "dv_0123abcd-4ef";

// The kind is left at its default, so the node counts as an entry and its URL is one of the synced
// fields.
LibraryNode Entry(std::string id, std::u16string title) {
  LibraryNode node;
  node.id = std::move(id);
  node.title = std::move(title);
  node.url = GURL("https://example.com/" + node.id);
  node.created_at = "2026-01-02T03:04:05.000Z";
  return node;
}

// A library of one profile and one space holding a folder with an entry
// and an entry beside it, and the operations a folder that holds all of it
// has.
class FolderLossTest : public testing::Test {
 protected:
  void SetUp() override {
    profiles_ = {{"pf_1", u"Work"}};
    LibraryNode folder;
    folder.kind = LibraryNodeKind::kFolder;
    folder.id = "fd_1";
    folder.title = u"Reading";
    folder.created_at = "2026-01-02T03:04:05.000Z";
    folder.children.push_back(Entry("en_inner", u"Inner"));
    LibrarySpace space;
    space.id = "sp_1";
    space.name = u"Home";
    space.profile = "Default";
    space.profile_ref = "pf_1";
    space.nodes.push_back(std::move(folder));
    space.nodes.push_back(Entry("en_1", u"News"));
    spaces_.push_back(std::move(space));
    // Everything is new against an empty base, so each entity gets all its fields and its
    // position. The call also fills `positions_` with the keys that later repairs write back.
    folder_ops_ =
        DiffLibraryToOps({}, {}, spaces_, profiles_, positions_, clock_);
    ASSERT_FALSE(folder_ops_.empty());
  }

  MissingEntities Missing(const SyncOpList& ops,
                          const std::vector<const SyncOpList*>& pending = {}) {
    return FindMissingEntities(ops, pending, spaces_, profiles_);
  }

  // The folder's operations without those about `id` named `op` (all of
  // them when `op` is empty), which land in `removed` when given.
  SyncOpList Without(const std::string& id,
                     const std::string& op = std::string(),
                     SyncOpList* removed = nullptr) const {
    SyncOpList kept;
    for (const SyncOp& each : folder_ops_) {
      // The results of FindString are dereferenced without a check because the diff sets a name
      // and an id on each operation it makes.
      const bool about = *each.FindString(kOpIdKey) == id &&
                         (op.empty() || *each.FindString(kOpKey) == op);
      if (about && removed) {
        removed->push_back(each.Clone());
      } else if (!about) {
        kept.push_back(each.Clone());
      }
    }
    return kept;
  }

  // Gives strings such as "place:en_1", so one comparison covers the kind, the entity and the
  // order.
  static std::vector<std::string> OpNames(const SyncOpList& ops) {
    std::vector<std::string> names;
    for (const SyncOp& op : ops) {
      names.push_back(*op.FindString(kOpKey) + ":" + *op.FindString(kOpIdKey));
    }
    return names;
  }

  std::vector<LibraryProfile> profiles_;
  std::vector<LibrarySpace> spaces_;
  PositionMap positions_;
  SyncClock clock_{kDeviceId};
  SyncOpList folder_ops_;
};

TEST_F(FolderLossTest, AFolderHoldingEverythingLacksNothing) {
  EXPECT_TRUE(Missing(folder_ops_).empty());
}

TEST_F(FolderLossTest, EntitiesNotWrittenWholeAreMissing) {
  const struct {
    const char* id;
    const char* op;  // "" drops every operation of the entity
  } kCases[] = {
      {"en_1", ""},       {"en_1", kOpPlace},   {"en_1", kOpNode},
      {"en_inner", ""},   {"fd_1", kOpPlace},   {"sp_1", kOpSpacePos},
      {"sp_1", kOpSpace}, {"pf_1", kOpProfile},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.op);
    const MissingEntities missing = Missing(Without(c.id, c.op));
    // Exactly one entity is missing even when the folder fd_1 loses its place: en_inner is judged
    // by its own operations, which are still there.
    ASSERT_EQ(missing.size(), 1u);
    ASSERT_TRUE(missing.contains(c.id));
    const EntityPresence& presence = missing.at(c.id);
    // Only the case that drops the "node" operation leaves a "place" behind. The others drop the
    // place itself, or concern a space or profile, which has none.
    EXPECT_EQ(presence.placed, std::string(c.op) == kOpNode);
    EXPECT_FALSE(presence.deleted);
  }
}

TEST_F(FolderLossTest, DeletedAndPendingEntitiesAreNotMissing) {
  // A tombstone is all a folder needs of a deleted entry.
  SyncOpList ops = Without("en_1");
  SyncOp del;
  del.Set(kOpKey, kOpDel);
  del.Set(kOpIdKey, "en_1");
  del.Set(kOpStampKey, clock_.Next());
  ops.push_back(std::move(del));
  EXPECT_TRUE(Missing(ops).empty());

  // Operations whose append is still on its way count as the folder's.
  SyncOpList removed;
  const SyncOpList kept = Without("fd_1", std::string(), &removed);
  // The loss is shown without the pending list first, so the next result can only come from
  // passing `removed`.
  EXPECT_FALSE(Missing(kept).empty());
  EXPECT_TRUE(Missing(kept, {&removed}).empty());
}

TEST_F(FolderLossTest, RepairWritesBackOnlyWhatIsMissing) {
  const struct {
    const char* id;
    const char* op;
    std::vector<std::string> repair;
  } kCases[] = {
      {"en_1", kOpPlace, {"place:en_1"}},
      {"en_1", kOpNode, {"node:en_1"}},
      {"en_1", "", {"node:en_1", "place:en_1"}},
      {"sp_1", kOpSpacePos, {"space_pos:sp_1"}},
      {"pf_1", kOpProfile, {"profile:pf_1"}},
  };
  // SetUp gave each entity a key, so no sibling is rekeyed and each list names only the damaged
  // entity, fields before place.
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.op);
    SyncOpList ops = Without(c.id, c.op);
    const MissingEntities missing = Missing(ops);
    SyncOpList repair =
        MakeRepairOps(missing, spaces_, profiles_, positions_, clock_);
    EXPECT_EQ(OpNames(repair), c.repair);
    // The folder with the repair appended holds everything again.
    for (SyncOp& op : repair) {
      ops.push_back(std::move(op));
    }
    EXPECT_TRUE(Missing(ops).empty());
  }
}

TEST_F(FolderLossTest, RepairOfAnEntryWithoutAKeyGivesItOne) {
  // With the key from SetUp still in the map, the repair would reuse it and not ask for a new one.
  positions_.erase("en_1");
  SyncOpList ops = Without("en_1");
  const SyncOpList repair =
      MakeRepairOps(Missing(ops), spaces_, profiles_, positions_, clock_);
  ASSERT_FALSE(positions_["en_1"].empty());
  bool placed = false;
  for (const SyncOp& op : repair) {
    // The repair may also hold places for siblings that had to move, so the entry's own is picked
    // out by id.
    if (*op.FindString(kOpKey) == kOpPlace &&
        *op.FindString(kOpIdKey) == "en_1") {
      placed = true;
      EXPECT_EQ(*op.FindString(kOpPosKey), positions_["en_1"]);
      EXPECT_EQ(*op.FindString(kOpSpaceKey), "sp_1");
      EXPECT_EQ(*op.FindString(kOpParentKey), "");
    }
  }
  // Without this, a repair with no place for the entry would pass, as the expectations in the loop
  // would not run.
  EXPECT_TRUE(placed);
}

}  // namespace
}  // namespace halvex
