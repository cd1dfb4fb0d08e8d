/*
 * Walks directories one at a time, on demand. Next() steps an index through the entries of the
 * directory read last; when they run out, ReadNextDirectory() takes the newest path off a stack of
 * pending directories, filters its entries and pushes real subdirectories onto the stack. The
 * first read thus happens in the first Next(), not in the constructor, and GetInfo() needs a
 * Next() that returned a path. A read error does not stop the walk; the first one is kept for
 * GetError().
 */
#include "base/files/file_enumerator.h"

#include <errno.h>
#include <fnmatch.h>

#include <cstring>

#include "base/files/file_operation_seam.h"
#include "base/logging.h"

namespace base {
namespace {

// Drops what is below a microsecond: 456789123 ns becomes 456789 us.
Time TimeFromTimespec(const struct timespec& spec) {
  return Time::FromDeltaSinceUnixEpoch(Seconds(int64_t{spec.tv_sec}) +
                                       Microseconds(spec.tv_nsec / 1000));
}

}  // namespace

FileEnumerator::FileInfo::FileInfo() {
  std::memset(&stat_, 0, sizeof(stat_));
}

bool FileEnumerator::FileInfo::IsDirectory() const {
  return S_ISDIR(stat_.st_mode);
}

int64_t FileEnumerator::FileInfo::GetSize() const {
  return stat_.st_size;
}

Time FileEnumerator::FileInfo::GetLastModifiedTime() const {
  return TimeFromTimespec(stat_.st_mtim);
}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type)
    : FileEnumerator(root_path, recursive, file_type, FilePath::StringType()) {}

FileEnumerator::FileEnumerator(const FilePath& root_path,
                               bool recursive,
                               int file_type,
                               const FilePath::StringType& pattern)
    : recursive_(recursive), file_type_(file_type), pattern_(pattern) {
  CHECK((file_type & (FILES | DIRECTORIES)) != 0)
      << "FileEnumerator needs FILES, DIRECTORIES or both";
  pending_paths_.push_back(root_path);
}

FileEnumerator::~FileEnumerator() = default;

FilePath FileEnumerator::Next() {
  ++current_index_;
  // A loop, since filtering may leave a directory without entries. On the first call the index is
  // already 1, and the read sets it back to 0.
  while (current_index_ >= entries_.size()) {
    if (pending_paths_.empty()) {
      return FilePath();
    }
    ReadNextDirectory();
  }
  return current_directory_.Append(entries_[current_index_].filename_);
}

FileEnumerator::FileInfo FileEnumerator::GetInfo() const {
  CHECK(current_index_ < entries_.size()) << "GetInfo() without an entry";
  return entries_[current_index_];
}

void FileEnumerator::ReadNextDirectory() {
  current_directory_ = pending_paths_.back();
  pending_paths_.pop_back();
  entries_.clear();
  current_index_ = 0;

  std::vector<std::string> names;
  if (!file_seam::ReadDirectory(current_directory_, &names)) {
    if (error_ == File::FILE_OK) {
      error_ = File::GetLastFileError();
    }
    // A directory that was read partly still yields what was read.
  }
  for (const std::string& name : names) {
    const FilePath path = current_directory_.Append(name);
    FileInfo info;
    info.filename_ = FilePath(name);
    if (file_seam::LinkStat(path, &info.stat_) != 0) {
      continue;  // Gone since the directory was read.
    }
    // Taken before a link's stat is replaced by its target's, so a linked directory can be listed
    // as a directory but is not entered, and link cycles cannot trap the walk.
    const bool is_real_directory = S_ISDIR(info.stat_.st_mode);
    if (S_ISLNK(info.stat_.st_mode) && !(file_type_ & SHOW_SYM_LINKS)) {
      struct stat target;
      // A dangling link keeps its own stat and so counts as a file.
      if (file_seam::Stat(path, &target) == 0) {
        info.stat_ = target;
      }
    }
    if (recursive_ && is_real_directory) {
      pending_paths_.push_back(path);
    }
    const bool wanted =
        info.IsDirectory() ? (file_type_ & DIRECTORIES) : (file_type_ & FILES);
    if (!wanted) {
      continue;
    }
    if (!pattern_.empty() &&
        ::fnmatch(pattern_.c_str(), name.c_str(), FNM_NOESCAPE) != 0) {
      continue;
    }
    entries_.push_back(std::move(info));
  }
}

}  // namespace base
