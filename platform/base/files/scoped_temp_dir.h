// A new directory that is deleted, with everything in it, when this
// object goes away.
//
//   base::ScopedTempDir temp_dir;
//   ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
//   base::FilePath file = temp_dir.GetPath().AppendASCII("library.json");
#ifndef BASE_FILES_SCOPED_TEMP_DIR_H_
#define BASE_FILES_SCOPED_TEMP_DIR_H_

#include "base/files/file_path.h"

namespace base {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ScopedTempDir(ScopedTempDir&& other) noexcept;
  ScopedTempDir& operator=(ScopedTempDir&& other);
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  // Deletes the directory; a failure is logged.
  ~ScopedTempDir();

  // Each of these fails when this object already holds a directory.
  // A new directory in the system's temporary directory.
  [[nodiscard]] bool CreateUniqueTempDir();
  // A new directory inside |base_path|.
  [[nodiscard]] bool CreateUniqueTempDirUnderPath(const FilePath& base_path);
  // Takes |path| (created when missing) as the directory to delete.
  [[nodiscard]] bool Set(const FilePath& path);

  // Deletes the directory now. True when it is gone; this object then
  // holds none.
  [[nodiscard]] bool Delete();
  // Gives up the directory without deleting it and returns its path.
  [[nodiscard]] FilePath Take();

  // The directory; this object must hold one (checked).
  const FilePath& GetPath() const;
  bool IsValid() const { return !path_.empty(); }

 private:
  FilePath path_;
};

}  // namespace base

#endif  // BASE_FILES_SCOPED_TEMP_DIR_H_
