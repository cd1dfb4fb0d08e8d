/*
 * Turns a server header or a URL into a file path that one download holds. GenerateTargetName
 * takes the header's name or else the last path segment and passes it through SanitizeFileName;
 * ReserveTargetPath cleans it once more and tries numbered variants until one is free. Held paths
 * sit in a process-wide set behind a mutex until ReleaseTargetPath drops them, so each reservation
 * needs a matching release.
 */
#include "components/download/internal/common/download_target_name.h"

#include <cstdint>
#include <mutex>
#include <set>

#include "base/files/file_util.h"
#include "base/strings/escape.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"

namespace download {

namespace {

// Extensions longer than this are cut with the rest of the name.
constexpr size_t kMaxKeptExtensionBytes = 16;
constexpr int kMaxNumberedNames = 1000;

// Allocated once and never destroyed, so threads still running at process exit can use it.
std::mutex& ReservationLock() {
  static std::mutex* const lock = new std::mutex;
  return *lock;
}

// The caller must hold ReservationLock() for as long as it uses the returned set.
std::set<base::FilePath>& Reservations() {
  static std::set<base::FilePath>* const reserved =
      new std::set<base::FilePath>;
  return *reserved;
}

// The result points into the caller's text and must not outlive it.
std::string_view TrimWhitespace(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// Folds ASCII letters only, which is enough for header keys and charset names.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (base::ToLowerASCII(a[i]) != base::ToLowerASCII(b[i])) {
      return false;
    }
  }
  return true;
}

// One parameter value: a quoted string (backslash escapes) or a token.
std::string ParameterValue(std::string_view value) {
  value = TrimWhitespace(value);
  // Text after the closing quote is dropped, and a missing closing quote takes the rest of the
  // value. The quoted value "a\"b" yields a"b.
  if (value.size() >= 2 && value.front() == '"') {
    std::string out;
    for (size_t i = 1; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) {
        out += value[++i];
      } else if (value[i] == '"') {
        break;
      } else {
        out += value[i];
      }
    }
    return out;
  }
  return std::string(value);
}

// Splits at ';' outside quoted strings.
std::vector<std::string_view> SplitParameters(std::string_view header) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < header.size(); ++i) {
    if (header[i] == '"' && (i == 0 || header[i - 1] != '\\')) {
      quoted = !quoted;
    } else if (header[i] == ';' && !quoted) {
      parts.push_back(header.substr(start, i - start));
      start = i + 1;
    }
  }
  // The last part has no ';' after it. An empty header therefore yields one empty part.
  parts.push_back(header.substr(start));
  return parts;
}

// "UTF-8'lang'percent-encoded" of RFC 5987; only UTF-8 is taken.
std::optional<std::string> DecodeExtendedValue(std::string_view value) {
  value = TrimWhitespace(value);
  const size_t first = value.find('\'');
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const size_t second = value.find('\'', first + 1);
  if (second == std::string_view::npos ||
      !EqualsIgnoringCase(value.substr(0, first), "utf-8")) {
    return std::nullopt;
  }
  // In UTF-8''b.txt the quotes are at 5 and 6, so decoding starts at 7; a language between them is
  // ignored. The decoded bytes may hold slashes or invalid UTF-8, which SanitizeFileName has to
  // remove.
  return base::UnescapeBinaryURLComponent(value.substr(second + 1));
}

// Code points that must not reach a file name: controls, and the marks
// that reorder how a name is displayed (a right-to-left override can make
// "txt.exe" look like "exe.txt").
bool IsForbiddenCodePoint(uint32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x061C ||
         c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Length of the UTF-8 sequence at |text[i]| and its code point; 0 when the
// bytes there are not valid UTF-8.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t* code_point) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length;
  uint32_t c;
  if (lead < 0x80) {
    *code_point = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) {
    return 0;
  }
  // Each following byte adds six bits: E2 80 AE gives 0x2, then 0x80, then 0x202E, the
  // right-to-left override.
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) {
      return 0;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Indexed by length, this refuses overlong forms. C0 AF would decode to 0x2F, a slash, but two
  // bytes must give at least 0x80.
  static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return 0;
  }
  *code_point = c;
  return length;
}

// The longest prefix of |text| of at most |max_bytes| that ends on a
// character boundary (|text| is valid UTF-8).
std::string_view CutAtCharacter(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) {
    return text;
  }
  size_t end = max_bytes;
  // text[end] is the first byte cut off; while it is a continuation byte, the cut lies inside a
  // character. With three-byte characters and a limit of 200, end moves back to 198.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  return text.substr(0, end);
}

bool IsTrimmed(char c) {
  return c == '.' || c == ' ';
}

}  // namespace

std::optional<std::string> FileNameFromContentDisposition(
    std::string_view header) {
  std::optional<std::string> plain;
  std::optional<std::string> extended;
  bool first = true;
  for (std::string_view part : SplitParameters(header)) {
    if (first) {
      // The disposition type ("attachment", "inline").
      first = false;
      // Skipped only when it has no '=', so a header that starts directly with filename=x still
      // gives its name.
      if (part.find('=') == std::string_view::npos) {
        continue;
      }
    }
    const size_t equals = part.find('=');
    if (equals == std::string_view::npos) {
      continue;
    }
    const std::string_view key = TrimWhitespace(part.substr(0, equals));
    const std::string_view value = part.substr(equals + 1);
    // The first usable value of each key wins. A failed decode leaves this empty, so a later
    // filename* may still be taken.
    if (EqualsIgnoringCase(key, "filename*") && !extended) {
      extended = DecodeExtendedValue(value);
    } else if (EqualsIgnoringCase(key, "filename") && !plain) {
      plain = ParameterValue(value);
    }
  }
  if (extended && !extended->empty()) {
    return extended;
  }
  if (plain && !plain->empty()) {
    return plain;
  }
  return std::nullopt;
}

std::string SanitizeFileName(std::string_view name) {
  std::string clean;
  clean.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    uint32_t c = 0;
    const size_t length = DecodeUtf8(name, i, &c);
    if (length == 0) {
      // Only one byte is skipped, so decoding picks up again at the next valid character.
      clean += '_';
      ++i;
      continue;
    }
    if (c == '/' || c == '\\' || c == ':' || IsForbiddenCodePoint(c)) {
      clean += '_';
    } else {
      clean.append(name.substr(i, length));
    }
    i += length;
  }

  // Trimming comes after the replacement: "../x" has become ".._x" and ends as "_x", while ".." is
  // left empty.
  size_t begin = 0;
  size_t end = clean.size();
  while (begin < end && IsTrimmed(clean[begin])) {
    ++begin;
  }
  while (end > begin && IsTrimmed(clean[end - 1])) {
    --end;
  }
  std::string_view trimmed = std::string_view(clean).substr(begin, end - begin);
  if (trimmed.empty() || trimmed == "_") {
    return kDefaultTargetName;
  }
  if (trimmed.size() <= kMaxTargetNameBytes) {
    return std::string(trimmed);
  }

  // Too long: keep a short extension and cut the stem.
  std::string_view extension;
  const size_t dot = trimmed.rfind('.');
  // The length includes the dot, so ".tar" counts 4. A longer tail is treated as part of the stem.
  if (dot != std::string_view::npos && dot > 0 &&
      trimmed.size() - dot <= kMaxKeptExtensionBytes) {
    extension = trimmed.substr(dot);
  }
  const std::string_view stem =
      CutAtCharacter(trimmed.substr(0, trimmed.size() - extension.size()),
                     kMaxTargetNameBytes - extension.size());
  std::string result(stem);
  // The cut may leave a dot or space at the end of the stem that was inside the name before.
  while (!result.empty() && IsTrimmed(result.back())) {
    result.pop_back();
  }
  if (result.empty()) {
    return kDefaultTargetName;
  }
  result.append(extension);
  return result;
}

std::string GenerateTargetName(std::string_view content_disposition,
                               const GURL& url) {
  if (std::optional<std::string> named =
          FileNameFromContentDisposition(content_disposition)) {
    return SanitizeFileName(*named);
  }
  std::string_view path = url.is_valid() ? url.path_piece() : "";
  // The split comes before percent-decoding, so an encoded slash stays in the segment and is later
  // replaced: "a%2F..%2Fb" becomes "a_.._b".
  const size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
  }
  if (!path.empty()) {
    return SanitizeFileName(base::UnescapeBinaryURLComponent(path));
  }
  return kDefaultTargetName;
}

base::FilePath PartialPathFor(const base::FilePath& target) {
  return base::FilePath(target.value() + kPartialFileSuffix);
}

base::FilePath ReserveTargetPath(const base::FilePath& directory,
                                 const std::string& name) {
  // Cleaned here too, so the path stays directly inside the directory whatever the caller passes.
  const std::string clean = SanitizeFileName(name);
  const base::FilePath base_name(clean);
  // Held from the checks through the insert, so two downloads cannot pick the same name. The
  // checks touch the disk, so call this where blocking is allowed.
  std::lock_guard<std::mutex> hold(ReservationLock());
  for (int n = 0; n < kMaxNumberedNames; ++n) {
    const base::FilePath candidate =
        n == 0 ? directory.Append(base_name)
               : directory.Append(base_name.InsertBeforeExtension(
                     base::StringPrintf(" (%d)", n)));
    // PathExists follows links and reports a dangling one as absent, hence the separate IsLink
    // check.
    if (Reservations().count(candidate) || base::PathExists(candidate) ||
        base::PathExists(PartialPathFor(candidate)) ||
        base::IsLink(candidate)) {
      continue;
    }
    Reservations().insert(candidate);
    return candidate;
  }
  return base::FilePath();
}

void ReleaseTargetPath(const base::FilePath& path) {
  std::lock_guard<std::mutex> hold(ReservationLock());
  // Frees only the name; no file is touched. The path must be the one ReserveTargetPath returned,
  // and an unknown one has no effect.
  Reservations().erase(path);
}

}  // namespace download
