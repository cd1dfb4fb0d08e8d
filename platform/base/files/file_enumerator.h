// Lists the entries of a directory, optionally of its subdirectories too.
//
//   base::FileEnumerator logs(devices, /*recursive=*/false,
//                             base::FileEnumerator::FILES, "*.jsonl");
//   for (base::FilePath path = logs.Next(); !path.empty();
//        path = logs.Next()) {
//     const base::FileEnumerator::FileInfo info = logs.GetInfo();
//     ...
//   }
//
// Entries come in the order the file system gives them, which is no
// particular order: callers that need one sort the results. Hidden entries
// (names starting with ".") are listed like any other; "." and ".." never
// are. A pattern is matched with fnmatch() against the entry's name alone
// (not its path); "*" also matches a leading "." (so "*.jsonl" lists
// ".a.jsonl" too), and backslashes are ordinary characters. In a recursive
// listing the pattern selects what is returned, and every subdirectory is
// descended into whether or not its name matches. Symbolic links are
// listed with what they point to, but linked directories are not entered;
// with SHOW_SYM_LINKS a link is listed as itself (a file whose stat() is
// the link's own), whatever it points to.
// An entry that vanishes between the directory read and its stat is left
// out.
#ifndef BASE_FILES_FILE_ENUMERATOR_H_
#define BASE_FILES_FILE_ENUMERATOR_H_

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

class FileEnumerator {
 public:
  class FileInfo {
   public:
    FileInfo();
    FileInfo(const FileInfo&) = default;
    FileInfo& operator=(const FileInfo&) = default;
    ~FileInfo() = default;

    bool IsDirectory() const;
    // The entry's name, without the directory.
    FilePath GetName() const { return filename_; }
    int64_t GetSize() const;
    Time GetLastModifiedTime() const;
    const struct stat& stat() const { return stat_; }

   private:
    friend class FileEnumerator;

    struct stat stat_;
    FilePath filename_;
  };

  enum FileType {
    FILES = 1 << 0,
    DIRECTORIES = 1 << 1,
    SHOW_SYM_LINKS = 1 << 4,
  };

  // |file_type| is a combination of FileType values.
  FileEnumerator(const FilePath& root_path, bool recursive, int file_type);
  FileEnumerator(const FilePath& root_path,
                 bool recursive,
                 int file_type,
                 const FilePath::StringType& pattern);
  FileEnumerator(const FileEnumerator&) = delete;
  FileEnumerator& operator=(const FileEnumerator&) = delete;
  ~FileEnumerator();

  // The path of the next entry, or an empty path when there are no more.
  FilePath Next();
  // The information of the entry Next() returned last.
  FileInfo GetInfo() const;
  // FILE_OK, or why a directory of the listing could not be read (a
  // missing root gives FILE_ERROR_NOT_FOUND).
  File::Error GetError() const { return error_; }

 private:
  // Reads one pending directory into |entries_|.
  void ReadNextDirectory();

  const bool recursive_;
  const int file_type_;
  const FilePath::StringType pattern_;
  File::Error error_ = File::FILE_OK;

  // Directories still to read.
  std::vector<FilePath> pending_paths_;
  // The directory |entries_| came from.
  FilePath current_directory_;
  std::vector<FileInfo> entries_;
  size_t current_index_ = 0;
};

}  // namespace base

#endif  // BASE_FILES_FILE_ENUMERATOR_H_
