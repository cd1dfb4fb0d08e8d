/*
 * Splits, joins and compares paths by editing copies of one byte string. The one in-place edit,
 * StripTrailingSeparatorsInternal, is run here on copies, so the path being asked stays as it was.
 * DirName and BaseName drop trailing separators before they look for the last one, which makes
 * "a/b/" and "a/b" give the same answers. The extension methods start from BaseName, so a dot in a
 * directory name is never taken for an extension. Ancestor tests compare the lists from
 * GetComponents, so doubled separators between names do not matter.
 */
#include "base/files/file_path.h"

#include <algorithm>
#include <array>

#include "base/logging.h"

namespace base {
namespace {

using StringType = FilePath::StringType;
using StringViewType = FilePath::StringViewType;

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass the comparison without
    // the cast.
    return static_cast<unsigned char>(c) < 0x80;
  });
}

// Unlike tolower, this does not depend on the locale, and bytes outside A to Z, including those of
// UTF-8 sequences, come back unchanged.
char ToLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsCaseInsensitiveAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// Last extensions that make the one before them part of the extension,
// as in "archive.tar.gz", when that one is at most four characters long.
constexpr std::array<std::string_view, 9> kCompressionSuffixes = {
    "gz", "z", "bz", "bz2", "xz", "lz", "lzma", "lzo", "zst"};
// Whole double extensions that are always kept together.
constexpr std::array<std::string_view, 1> kDoubleExtensions = {"user.js"};

bool IsEmptyOrSpecialCase(const StringType& base_name) {
  return base_name.empty() || base_name == FilePath::kCurrentDirectory ||
         base_name == FilePath::kParentDirectory;
}

// Position of the "." that starts the last extension of |base_name|, or
// npos. A leading "." counts ("." + name is all extension).
size_t FinalExtensionSeparatorPosition(const StringType& base_name) {
  if (base_name == FilePath::kCurrentDirectory ||
      base_name == FilePath::kParentDirectory) {
    return StringType::npos;
  }
  return base_name.rfind(FilePath::kExtensionSeparator);
}

// Returns where Extension() cuts: the last dot, or the one before it when both parts belong
// together. "archive.tar.gz" has dots at 7 and 11 and gives 7.
size_t ExtensionSeparatorPosition(const StringType& base_name) {
  const size_t last_dot = FinalExtensionSeparatorPosition(base_name);
  // A dot at 0 has nothing before it to search, and last_dot - 1 would wrap around to npos and
  // find the same dot again.
  if (last_dot == StringType::npos || last_dot == 0) {
    return last_dot;
  }
  const size_t penultimate_dot =
      base_name.rfind(FilePath::kExtensionSeparator, last_dot - 1);
  if (penultimate_dot == StringType::npos) {
    return last_dot;
  }
  const std::string_view double_extension =
      std::string_view(base_name).substr(penultimate_dot + 1);
  for (std::string_view known : kDoubleExtensions) {
    if (EqualsCaseInsensitiveAscii(double_extension, known)) {
      return penultimate_dot;
    }
  }
  const std::string_view last_extension =
      std::string_view(base_name).substr(last_dot + 1);
  // For "archive.tar.gz" this is 11 - 7 - 1 = 3, so ".tar.gz" stays whole. "photo.backup.gz" has 6
  // and yields only ".gz"; "a..gz" has 0 and does too.
  const size_t penultimate_length = last_dot - penultimate_dot - 1;
  if (penultimate_length >= 1 && penultimate_length <= 4) {
    for (std::string_view suffix : kCompressionSuffixes) {
      if (EqualsCaseInsensitiveAscii(last_extension, suffix)) {
        return penultimate_dot;
      }
    }
  }
  return last_dot;
}

size_t CountLeadingSeparators(const StringType& path) {
  size_t count = 0;
  while (count < path.size() && FilePath::IsSeparator(path[count])) {
    ++count;
  }
  return count;
}

}  // namespace

// Without a NUL, find returns npos and substr keeps the whole view.
FilePath::FilePath(StringViewType path)
    : path_(path.substr(0, path.find('\0'))) {}

void FilePath::StripTrailingSeparatorsInternal() {
  const size_t leading = CountLeadingSeparators(path_);
  // An empty path also lands here, with a count of 0, and stays empty. Past this branch the path
  // holds at least one name character, which is where the trimming loop stops.
  if (leading == path_.size()) {
    // Only separators: the root. Exactly two stay two, POSIX gives "//"
    // a meaning of its own; one or three and more are "/".
    if (leading != 0) {
      path_.resize(leading == 2 ? 2 : 1);
    }
    return;
  }
  size_t end = path_.size();
  while (end > 0 && IsSeparator(path_[end - 1])) {
    --end;
  }
  path_.resize(end);
}

FilePath FilePath::StripTrailingSeparators() const {
  FilePath result(*this);
  result.StripTrailingSeparatorsInternal();
  return result;
}

std::vector<FilePath::StringType> FilePath::GetComponents() const {
  std::vector<StringType> components;
  if (path_.empty()) {
    return components;
  }
  const size_t leading = CountLeadingSeparators(path_);
  // The root becomes a component of its own, so "/a" and "a" never compare as equal lists. Two
  // leading separators stay distinct: "//a" gives {"//", "a"}, while "///a" gives {"/", "a"}.
  if (leading == 2) {
    components.emplace_back("//");
  } else if (leading > 0) {
    components.emplace_back(kSeparators);
  }
  size_t start = leading;
  while (start < path_.size()) {
    size_t end = path_.find(kSeparators[0], start);
    if (end == StringType::npos) {
      end = path_.size();
    }
    if (end > start) {
      components.push_back(path_.substr(start, end - start));
    }
    // After the last component this is one past the size, which ends the loop before find or
    // substr could use it.
    start = end + 1;
  }
  return components;
}

bool FilePath::IsParent(const FilePath& child) const {
  return AppendRelativePath(child, nullptr);
}

// An empty path is nobody's parent, and equal component counts fail too, since an ancestor must be
// strictly shorter.
bool FilePath::AppendRelativePath(const FilePath& child, FilePath* path) const {
  const std::vector<StringType> parent_components = GetComponents();
  const std::vector<StringType> child_components = child.GetComponents();
  if (parent_components.empty() ||
      parent_components.size() >= child_components.size()) {
    return false;
  }
  if (!std::equal(parent_components.begin(), parent_components.end(),
                  child_components.begin())) {
    return false;
  }
  // Builds on whatever |*path| already holds: from an empty path, "/a" and "/a/b/c" give "b", then
  // "b/c". A root component can only be first in a list, so the absolute-path check in Append is
  // not hit here.
  if (path) {
    for (size_t i = parent_components.size(); i < child_components.size();
         ++i) {
      *path = path->Append(child_components[i]);
    }
  }
  return true;
}

FilePath FilePath::DirName() const {
  FilePath result(*this);
  result.StripTrailingSeparatorsInternal();
  const size_t last_separator = result.path_.find_last_of(kSeparators);
  if (last_separator == StringType::npos) {
    return FilePath(kCurrentDirectory);
  }
  const size_t leading = CountLeadingSeparators(result.path_);
  if (leading == result.path_.size()) {
    return result;  // The root is its own parent.
  }
  // Cutting at the separator would leave "" for "/a" or "/" for "//a", losing the root, so the
  // root's length is set directly.
  if (last_separator < leading) {
    // A name right below the root.
    result.path_.resize(leading == 2 ? 2 : 1);
    return result;
  }
  // The cut can expose more separators: "a//b" becomes "a/" and needs the second strip to give
  // "a".
  result.path_.resize(last_separator);
  result.StripTrailingSeparatorsInternal();
  return result;
}

FilePath FilePath::BaseName() const {
  FilePath result(*this);
  result.StripTrailingSeparatorsInternal();
  const size_t last_separator = result.path_.find_last_of(kSeparators);
  // Either there is no directory part to remove, or the path is the root, where erasing through
  // the last separator would leave nothing.
  if (last_separator == StringType::npos ||
      CountLeadingSeparators(result.path_) == result.path_.size()) {
    return result;
  }
  result.path_.erase(0, last_separator + 1);
  return result;
}

FilePath::StringType FilePath::Extension() const {
  const StringType base = BaseName().value();
  const size_t dot = ExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath::StringType FilePath::FinalExtension() const {
  const StringType base = BaseName().value();
  const size_t dot = FinalExtensionSeparatorPosition(base);
  return dot == StringType::npos ? StringType() : base.substr(dot);
}

FilePath FilePath::RemoveExtension() const {
  const StringType extension = Extension();
  if (extension.empty()) {
    return *this;
  }
  FilePath result = StripTrailingSeparators();
  // The extension is the tail of the base name, which is the tail of the stripped path, so
  // trimming by length is exact: "a/b.tar.gz/" gives "a/b".
  result.path_.resize(result.path_.size() - extension.size());
  return result;
}

FilePath FilePath::InsertBeforeExtension(StringViewType suffix) const {
  if (suffix.empty()) {
    return *this;
  }
  if (IsEmptyOrSpecialCase(BaseName().value())) {
    return FilePath();
  }
  // Both halves use the same rule for double extensions, so "a.tar.gz" with "_1" becomes
  // "a_1.tar.gz", not "a.tar_1.gz".
  StringType result = RemoveExtension().value();
  result.append(suffix);
  result.append(Extension());
  return FilePath(result);
}

FilePath FilePath::AddExtension(StringViewType extension) const {
  if (IsEmptyOrSpecialCase(BaseName().value())) {
    return FilePath();
  }
  if (extension.empty() || extension == ".") {
    return *this;
  }
  StringType result = StripTrailingSeparators().value();
  // One dot on either side is enough: "a" and "a." both become "a.txt" with "txt". back() is valid
  // because the base name was found not to be empty.
  if (extension[0] != kExtensionSeparator &&
      result.back() != kExtensionSeparator) {
    result.push_back(kExtensionSeparator);
  }
  result.append(extension);
  return FilePath(result);
}

FilePath FilePath::Append(StringViewType component) const {
  // Cut before the check, so that the check and the append see the same text the constructor would
  // keep.
  component = component.substr(0, component.find('\0'));
  CHECK(component.empty() || !IsSeparator(component[0]))
      << "cannot append the absolute path " << component << " to " << path_;
  if (path_ == kCurrentDirectory && !component.empty()) {
    return FilePath(component);
  }
  FilePath result = StripTrailingSeparators();
  // No separator goes after an empty path, which would turn a relative result into an absolute
  // one, nor after a root: "/" and "a" give "/a".
  if (!component.empty() && !result.path_.empty() &&
      !IsSeparator(result.path_.back())) {
    result.path_.push_back(kSeparators[0]);
  }
  result.path_.append(component);
  return result;
}

FilePath FilePath::Append(const FilePath& component) const {
  return Append(StringViewType(component.value()));
}

FilePath FilePath::AppendASCII(std::string_view component) const {
  CHECK(IsAscii(component)) << "not ASCII: " << component;
  return Append(component);
}

bool FilePath::IsAbsolute() const {
  return !path_.empty() && IsSeparator(path_[0]);
}

// Compares whole components, so a name that merely contains dots, as in "a/..b", does not count.
bool FilePath::ReferencesParent() const {
  const std::vector<StringType> components = GetComponents();
  return std::find(components.begin(), components.end(), kParentDirectory) !=
         components.end();
}

std::ostream& operator<<(std::ostream& out, const FilePath& path) {
  return out << path.value();
}

}  // namespace base
