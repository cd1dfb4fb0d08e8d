// Whole-file and file-system operations. All of them block; call them on
// a sequence that may block, never on the UI thread.
#ifndef BASE_FILES_FILE_UTIL_H_
#define BASE_FILES_FILE_UTIL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/files/file.h"
#include "base/files/file_path.h"
#include "base/time/time.h"

namespace base {

// Reads the whole file into |*contents| (which may be null to test that
// the file can be read). False when the file cannot be opened or read.
bool ReadFileToString(const FilePath& path, std::string* contents);
// The same, failing when the file holds more than |max_size| bytes;
// |*contents| then holds the first |max_size| of them.
bool ReadFileToStringWithMaxSize(const FilePath& path,
                                 std::string* contents,
                                 size_t max_size);

// What ReadRegularFileToString found.
enum class RegularFileRead {
  kRead,
  kMissing,
  // A symbolic link, FIFO, socket, device or directory.
  kNotRegular,
  // Larger than the limit.
  kTooLarge,
  kFailed,
};

// Reads the whole file at |path| when it is a regular file of at most
// |max_size| bytes, for files that others can put in place. It is opened
// with File::FLAG_REGULAR_ONLY: a symbolic link at |path| is not followed,
// and a FIFO, socket or device is refused at once instead of blocking the
// read. |*contents| is empty unless the result is kRead.
RegularFileRead ReadRegularFileToString(const FilePath& path,
                                        std::string* contents,
                                        size_t max_size);
// The same for |file|, opened with File::FLAG_REGULAR_ONLY and read from its
// current position; when it is not valid, the result tells why it did not
// open.
RegularFileRead ReadRegularFileToString(File& file,
                                        std::string* contents,
                                        size_t max_size);

// Creates or truncates |path| and writes |data| (mode 0666 less the umask).
// Not atomic: a failure can leave the file empty or partly written; use
// ImportantFileWriter::WriteFileAtomically when the old content must stay.
bool WriteFile(const FilePath& path, std::string_view data);
// Appends |data| to the end of the existing file |path|; fails when the
// file does not exist.
bool AppendToFile(const FilePath& path, std::string_view data);

// Follow symbolic links: a dangling link does not exist.
bool PathExists(const FilePath& path);
bool DirectoryExists(const FilePath& path);
bool PathIsWritable(const FilePath& path);
// Whether |path| itself is a symbolic link (dangling or not).
bool IsLink(const FilePath& path);
// The target of the symbolic link |symlink|, as the link holds it (possibly
// relative); false when |symlink| is no link or cannot be read.
bool ReadSymbolicLink(const FilePath& symlink, FilePath* target);

// Creates |path| and its missing parents (mode 0700). True when the
// directory exists afterwards; false when a file is in the way.
bool CreateDirectory(const FilePath& path);
bool CreateDirectoryAndGetError(const FilePath& path, File::Error* error);

// Deletes a file or an empty directory. True when |path| is gone
// afterwards, also when it never existed. Symbolic links are deleted, not
// followed.
bool DeleteFile(const FilePath& path);
// Deletes a file or a directory with everything in it, without following
// symbolic links. True when nothing of it is left.
bool DeletePathRecursively(const FilePath& path);

// Renames |from| to |to|, replacing a file (or an empty directory) at |to|.
// Across file systems a file is copied to a temporary file beside |to|
// and renamed over it, a directory is copied as a tree, and |from| is
// deleted afterwards; false, with |from| kept, when the copy fails, and
// false too when |from| could not be deleted after a successful copy.
bool Move(const FilePath& from, const FilePath& to);
// Renames |from| over |to| on the same file system.
bool ReplaceFile(const FilePath& from, const FilePath& to, File::Error* error);
// Copies the file's bytes, creating or truncating |to| with the mode of
// |from|. A failed copy deletes what it wrote. Copying a file onto itself
// fails and leaves it as it is.
bool CopyFile(const FilePath& from, const FilePath& to);
// Copies the directory |from| to the new path |to|, which must not exist:
// its regular files, and with |recursive| its subdirectories with all they
// hold. Anything else (a link, a device) fails the copy. A failed copy
// leaves what it wrote; the caller removes it.
bool CopyDirectory(const FilePath& from, const FilePath& to, bool recursive);

bool GetFileSize(const FilePath& path, int64_t* file_size);
bool GetFileInfo(const FilePath& path, File::Info* info);
bool TouchFile(const FilePath& path,
               const Time& last_accessed,
               const Time& last_modified);

// The name every temporary file made here starts with: hidden, so that
// listings with name patterns never see it.
inline constexpr char kTemporaryFilePrefix[] = ".org.chromium.Chromium.";

// New files and directories named "." + a fixed prefix + six random
// characters, so that listings with name patterns pass them by.
bool CreateTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
// The same, leaving the new file open for reading and writing (mode 0600).
File CreateAndOpenTemporaryFileInDir(const FilePath& dir, FilePath* temp_file);
bool CreateTemporaryFile(FilePath* temp_file);
// A new directory in the temporary directory, named |prefix| + six random
// characters (a fixed hidden prefix when |prefix| is empty).
bool CreateNewTempDirectory(const FilePath::StringType& prefix,
                            FilePath* new_temp_path);
bool CreateTemporaryDirInDir(const FilePath& base_dir,
                             FilePath::StringViewType prefix,
                             FilePath* new_dir);

// True when |dir| could be read and holds no entry (hidden ones count).
// A missing or unreadable directory is not known to be empty: false.
bool IsDirectoryEmpty(const FilePath& dir);

// "<path>.bad-" + now in milliseconds since the Unix epoch, counted up past
// the names already taken: where an unusable file is moved aside, so that a
// second damage never overwrites the first one's backup.
FilePath GetUniqueBadFilePath(const FilePath& path);

// $TMPDIR, else "/tmp".
bool GetTempDir(FilePath* path);
// $HOME, else the home directory of the user's account, else the
// temporary directory.
FilePath GetHomeDir();
bool GetCurrentDirectory(FilePath* path);

// The absolute path with links, "." and ".." resolved; empty when |input|
// does not exist.
FilePath MakeAbsoluteFilePath(const FilePath& input);
// The same for a file: fails for a directory and for a missing path.
bool NormalizeFilePath(const FilePath& path, FilePath* normalized_path);

// The sum of the sizes of the files under |root_path|, descending into its
// folders (linked folders are not entered); 0 for a missing path.
int64_t ComputeDirectorySize(const FilePath& root_path);

}  // namespace base

#endif  // BASE_FILES_FILE_UTIL_H_
