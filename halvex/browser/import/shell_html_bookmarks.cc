#include "halvex/browser/import/shell_html_bookmarks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/import/import_file_reader.h"

namespace halvex {

namespace {

constexpr std::string_view kNoListDetail = "HTML: no <DL> list";

// A reference's ";" must lie within this many bytes after its "&".
constexpr size_t kMaxReferenceSpan = 10;

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lowered;
}

bool IsDigits(std::string_view text, bool hex) {
  if (text.empty()) {
    return false;
  }
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool hex_letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(hex && hex_letter)) {
      return false;
    }
  }
  return true;
}

// The text of the reference named |name|, or false when it is none that
// is decoded. Numbers are unsigned digits only; a sign or an overflow
// leaves the reference as written.
bool DecodeReference(std::string_view name, std::string* out) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [named, c] : kNamed) {
    if (name == named) {
      out->push_back(c);
      return true;
    }
  }
  if (name.empty() || name[0] != '#') {
    return false;
  }
  const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (!IsDigits(digits, hex)) {
    return false;
  }
  uint64_t value = 0;
  if (hex) {
    // At most 7 hex digits fit in the reference's span, so no overflow.
    for (char c : digits) {
      const int nibble = c <= '9'   ? c - '0'
                         : c >= 'a' ? c - 'a' + 10
                                    : c - 'A' + 10;
      value = value * 16 + static_cast<uint64_t>(nibble);
    }
  } else if (!base::StringToUint64(digits, &value)) {
    return false;
  }
  if (value < 0x80) {
    out->push_back(static_cast<char>(value));
  } else {
    base::AppendCodePointAsUTF8(
        value > 0x10FFFF ? 0xFFFD : static_cast<char32_t>(value), out);
  }
  return true;
}

std::string_view ReadFailure(base::RegularFileRead read) {
  switch (read) {
    case base::RegularFileRead::kMissing:
      return "missing";
    case base::RegularFileRead::kNotRegular:
      return "not a regular file";
    case base::RegularFileRead::kTooLarge:
      return "too large";
    case base::RegularFileRead::kRead:
    case base::RegularFileRead::kFailed:
      break;
  }
  return "read failed";
}

struct Scanner {
  explicit Scanner(ShellImportData* data) : data(data) {
    root.is_folder = true;
    stack.push_back(&root);
  }

  void OpenList() {
    std::u16string title = std::move(pending_title);
    pending_title.clear();
    if (depth == 0) {
      depth = 1;
      return;
    }
    ++depth;
    if (stack.size() >= static_cast<size_t>(kMaxHtmlBookmarkListDepth)) {
      ++lists_without_folder;
      return;
    }
    ShellImportNode folder;
    folder.is_folder = true;
    folder.title = std::move(title);
    std::vector<ShellImportNode>& children = stack.back()->children;
    children.push_back(std::move(folder));
    stack.push_back(&children.back());
  }

  void CloseList() {
    if (lists_without_folder > 0) {
      --lists_without_folder;
    } else if (depth >= 2 && stack.size() >= 2) {
      stack.pop_back();
    }
    --depth;
  }

  void AddLink(std::u16string title, const std::string& address) {
    ShellImportNode entry;
    entry.url = GURL(base::UTF16ToUTF8(DecodeHtmlText(address)));
    entry.title = std::move(title);
    if (!IsImportableUrl(entry.url)) {
      data->skipped.push_back(std::move(entry.title));
      return;
    }
    stack.back()->children.push_back(std::move(entry));
  }

  ShellImportData* data;
  ShellImportNode root;
  // The folders being filled, innermost last; each points into its
  // parent's children, which only grow while it is on top.
  std::vector<ShellImportNode*> stack;
  int depth = 0;
  // Open lists nested too deep to have made a folder.
  int lists_without_folder = 0;
  // The last heading's title, for the next list; empty when none.
  std::u16string pending_title;
};

}  // namespace

std::u16string DecodeHtmlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out.push_back(text[i]);
      ++i;
      continue;
    }
    const size_t semicolon = text.find(';', i + 1);
    if (semicolon != std::string_view::npos &&
        semicolon - i <= kMaxReferenceSpan &&
        DecodeReference(text.substr(i + 1, semicolon - i - 1), &out)) {
      i = semicolon + 1;
      continue;
    }
    out.push_back('&');
    ++i;
  }
  return base::UTF8ToUTF16(out);
}

bool ReadHtmlBookmarkText(std::string_view text, ShellImportData* data) {
  const std::string lowered = LowerAscii(text);
  if (lowered.find("<dl") == std::string::npos) {
    return false;
  }
  Scanner scanner(data);
  // A heading's or link's text ends at the next tag: exports escape "<" in
  // titles, and a missing closing tag then cannot make it run to the end.
  auto text_after = [&](size_t from) {
    const size_t end = text.find('<', from);
    return text.substr(from, end == std::string_view::npos
                                 ? std::string_view::npos
                                 : end - from);
  };
  size_t position = 0;
  while (true) {
    const size_t open = lowered.find('<', position);
    if (open == std::string::npos) {
      break;
    }
    const size_t close = lowered.find('>', open);
    if (close == std::string::npos) {
      break;
    }
    position = close + 1;
    const std::string_view tag =
        std::string_view(lowered).substr(open, close - open + 1);
    if (tag.size() < 3) {
      continue;
    }
    if (tag.starts_with("<h3")) {
      scanner.pending_title = DecodeHtmlText(text_after(position));
    } else if (tag.starts_with("<dl")) {
      scanner.OpenList();
    } else if (tag.size() >= 4 && tag.starts_with("</dl")) {
      scanner.CloseList();
    } else if (tag.starts_with("<a") && (tag[2] == ' ' || tag[2] == '\t')) {
      std::string address;
      const size_t href = tag.find("href=\"");
      if (href != std::string_view::npos) {
        // The closing quote is looked for in the tag only, so that tags
        // without one do not each search the rest of the file.
        const size_t value = open + href + 6;
        const std::string_view rest = text.substr(value, close - value);
        const size_t quote = rest.find('"');
        if (quote != std::string_view::npos) {
          address = std::string(rest.substr(0, quote));
        }
      }
      scanner.AddLink(DecodeHtmlText(text_after(position)), address);
    }
  }
  data->nodes = std::move(scanner.root.children);
  return true;
}

void ReadHtmlBookmarkFile(const base::FilePath& path, ShellImportData* data) {
  data->file_name = base::UTF8ToUTF16(path.BaseName().value());
  // The user may pick a link to the file; what it leads to must be a
  // regular file.
  std::string text;
  const base::RegularFileRead read = ReadImportFile(path, &text);
  if (read != base::RegularFileRead::kRead) {
    LOG(WARNING) << "halvex: bookmark file not read (" << ReadFailure(read)
                 << "): " << path.value();
  }
  if (read != base::RegularFileRead::kRead ||
      !ReadHtmlBookmarkText(text, data)) {
    data->message =
        Localized(u"This file could not be opened, or is not a bookmarks file.",
                  u"这个文件打不开，或者不是书签文件。");
    data->detail = std::string(kNoListDetail) + "\n" + path.value();
  }
}

}  // namespace halvex
