/*
 * Exercises ScopedTempDir on real directories: deletion at the end of scope, handing a directory
 * from one object to another, and the check in GetPath.
 */
#include "base/files/scoped_temp_dir.h"

#include "base/files/file_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(ScopedTempDirTest, DeletesTreeOnDestruction) {
  FilePath path;
  {
    ScopedTempDir dir;
    EXPECT_FALSE(dir.IsValid());
    ASSERT_TRUE(dir.CreateUniqueTempDir());
    EXPECT_FALSE(dir.CreateUniqueTempDir());  // Holds one already.
    path = dir.GetPath();
    EXPECT_TRUE(DirectoryExists(path));
    // Nested directories and a hidden file make sure that the deletion is recursive and skips
    // nothing.
    ASSERT_TRUE(CreateDirectory(path.Append("a/b")));
    ASSERT_TRUE(WriteFile(path.Append("a/b/.hidden"), "x"));
  }
  EXPECT_FALSE(PathExists(path));
}

TEST(ScopedTempDirTest, TakeDeleteSetAndMove) {
  ScopedTempDir outer;
  ASSERT_TRUE(outer.CreateUniqueTempDir());

  FilePath taken;
  {
    ScopedTempDir dir;
    ASSERT_TRUE(dir.CreateUniqueTempDirUnderPath(outer.GetPath().Append("x")));
    EXPECT_TRUE(outer.GetPath().Append("x").IsParent(dir.GetPath()));
    taken = dir.Take();
    EXPECT_FALSE(dir.IsValid());
  }
  // The object that made the directory is gone, but Take had already released it.
  EXPECT_TRUE(DirectoryExists(taken));

  ScopedTempDir set;
  ASSERT_TRUE(set.Set(taken));
  ASSERT_TRUE(WriteFile(taken.Append("f"), "f"));
  ScopedTempDir moved(std::move(set));
  EXPECT_FALSE(set.IsValid());
  EXPECT_TRUE(moved.Delete());
  EXPECT_FALSE(PathExists(taken));
  EXPECT_FALSE(moved.IsValid());
  EXPECT_FALSE(moved.Delete());

  ScopedTempDir created;
  // Both levels are missing and get created. Locals are destroyed in reverse order, so this object
  // deletes "deep" before outer deletes the tree around it.
  ASSERT_TRUE(created.Set(outer.GetPath().Append("new/deep")));
  EXPECT_TRUE(DirectoryExists(outer.GetPath().Append("new/deep")));
}

TEST(ScopedTempDirDeathTest, GetPathNeedsADirectory) {
  ScopedTempDir dir;
  EXPECT_DEATH((void)dir.GetPath(), "holds no directory");
}

}  // namespace
}  // namespace base
