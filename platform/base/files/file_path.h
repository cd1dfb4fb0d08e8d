// A path in the file system, as a string of bytes with "/" separators.
// FilePath never touches the disk: DirName, BaseName, Append and the
// extension helpers are string operations on the path as written ("a/./b"
// stays as it is; nothing is normalised or resolved).
//
//   "/a/b/".DirName() == "/a"      "/a/b/".BaseName() == "b"
//   "/".DirName()     == "/"       "/".BaseName()     == "/"
//   "a".DirName()     == "."       "".DirName()       == "."
//   "//a".DirName()   == "//"      (two leading separators are kept: POSIX
//                                  leaves their meaning to the system)
//
// Extension() knows the common double extensions of compressed archives
// ("a.tar.gz" gives ".tar.gz"); FinalExtension() is always the text from
// the last "." of the base name (".gz"). A base name that starts with its
// only "." is all extension (".bashrc"), while "." and ".." have none.
#ifndef BASE_FILES_FILE_PATH_H_
#define BASE_FILES_FILE_PATH_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace base {

class FilePath {
 public:
  using StringType = std::string;
  using StringViewType = std::string_view;
  using CharType = char;

  static constexpr char kSeparators[] = "/";
  // Includes the terminating NUL, as the array does.
  static constexpr size_t kSeparatorsLength = sizeof(kSeparators);
  static constexpr char kCurrentDirectory[] = ".";
  static constexpr char kParentDirectory[] = "..";
  static constexpr char kExtensionSeparator = '.';

  FilePath() = default;
  // A path stops at an embedded NUL: the system would read only that far.
  explicit FilePath(StringViewType path);
  FilePath(const FilePath&) = default;
  FilePath(FilePath&&) noexcept = default;
  FilePath& operator=(const FilePath&) = default;
  FilePath& operator=(FilePath&&) noexcept = default;
  ~FilePath() = default;

  static bool IsSeparator(CharType character) { return character == '/'; }

  const StringType& value() const { return path_; }
  bool empty() const { return path_.empty(); }
  void clear() { path_.clear(); }

  // The components from the root down: "/a/b" gives {"/", "a", "b"},
  // "a//b/" gives {"a", "b"}. Empty components are dropped, "." and ".."
  // are kept as written.
  std::vector<StringType> GetComponents() const;

  // True when this path is a proper ancestor of |child|, component by
  // component ("/a" is a parent of "/a/b" but not of "/ab" or "/a").
  bool IsParent(const FilePath& child) const;
  // When this path is a parent of |child|, appends the part of |child|
  // below it to |*path| (when |path| is not null) and returns true.
  bool AppendRelativePath(const FilePath& child, FilePath* path) const;

  FilePath DirName() const;
  FilePath BaseName() const;

  StringType Extension() const;
  StringType FinalExtension() const;
  FilePath RemoveExtension() const;
  // |extension| may start with "." or not. These return an empty path when
  // the base name is empty, "." or "..".
  FilePath InsertBeforeExtension(StringViewType suffix) const;
  FilePath AddExtension(StringViewType extension) const;

  // Appends a relative component with one separator in between. Appending
  // to "." gives the component alone; appending "" gives this path.
  // The component must not be absolute (checked).
  [[nodiscard]] FilePath Append(StringViewType component) const;
  [[nodiscard]] FilePath Append(const FilePath& component) const;
  // The same for a component that must be ASCII (checked).
  [[nodiscard]] FilePath AppendASCII(std::string_view component) const;

  bool IsAbsolute() const;
  // True when any component is "..".
  bool ReferencesParent() const;

  [[nodiscard]] FilePath StripTrailingSeparators() const;

  // POSIX paths are bytes; these treat them as UTF-8 without checking.
  std::string AsUTF8Unsafe() const { return path_; }
  static FilePath FromUTF8Unsafe(std::string_view utf8) {
    return FilePath(utf8);
  }

  bool operator==(const FilePath& other) const { return path_ == other.path_; }
  bool operator!=(const FilePath& other) const { return path_ != other.path_; }
  bool operator<(const FilePath& other) const { return path_ < other.path_; }

 private:
  void StripTrailingSeparatorsInternal();

  StringType path_;
};

std::ostream& operator<<(std::ostream& out, const FilePath& path);

}  // namespace base

template <>
struct std::hash<base::FilePath> {
  size_t operator()(const base::FilePath& path) const noexcept {
    return std::hash<std::string>()(path.value());
  }
};

#endif  // BASE_FILES_FILE_PATH_H_
