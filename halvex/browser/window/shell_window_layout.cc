/*
 * Turns the layout struct into JSON text and back, and moves that text to and from disk.
 * LoadShellWindowLayout and SaveShellWindowLayout work out the path on the calling sequence, then
 * post the blocking read or write to the one runner kept in a static slot, so parsing and
 * serializing happen there too. A load hands its result only to the callback and leaves the shared
 * ShellWindowLayoutState untouched. The read and write functions block, so direct callers must be
 * where file access is allowed.
 */
#include "halvex/browser/window/shell_window_layout.h"

#include <optional>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/values.h"
#include "chrome/common/chrome_paths.h"
#include "halvex/browser/library/library_files.h"

namespace halvex {

namespace {

constexpr char kFolderName[] = "Halvex";
constexpr char kFileName[] = "window-layout.json";

// Returned by reference so that the getter can fill the slot on first use and the test reset can
// empty it. NoDestructor keeps the runner reference from being released at process exit.
scoped_refptr<base::SequencedTaskRunner>& LayoutRunnerSlot() {
  static base::NoDestructor<scoped_refptr<base::SequencedTaskRunner>> runner;
  return *runner;
}

// A missing, non-integer or negative side becomes 0, the "not set" value: 640 stays 640, -5 gives
// 0. Each side is judged alone, so a bad width does not discard the height.
int32_t ReadBoxSide(const base::Value::Dict& box, std::string_view key) {
  const std::optional<int> value = box.FindInt(key);
  return value && *value >= 0 ? *value : 0;
}

}  // namespace

ShellWindowLayout::ShellWindowLayout() = default;
ShellWindowLayout::ShellWindowLayout(const ShellWindowLayout&) = default;
ShellWindowLayout& ShellWindowLayout::operator=(const ShellWindowLayout&) =
    default;
ShellWindowLayout::ShellWindowLayout(ShellWindowLayout&&) noexcept = default;
ShellWindowLayout& ShellWindowLayout::operator=(ShellWindowLayout&&) noexcept =
    default;
ShellWindowLayout::~ShellWindowLayout() = default;

ShellWindowLayoutState& GetShellWindowLayoutState() {
  static base::NoDestructor<ShellWindowLayoutState> state;
  return *state;
}

ShellWindowLayout ParseShellWindowLayout(std::string_view text) {
  ShellWindowLayout layout;
  // The 200 caps nesting depth; deeper text fails as a whole, just like malformed text, and no key
  // of it is used.
  std::optional<base::Value::Dict> root =
      base::JSONReader::ReadDict(text, base::JSON_PARSE_RFC, 200);
  if (!root) {
    return layout;
  }
  if (const base::Value::Dict* sidebar = root->FindDict("sidebar")) {
    // The fallback is the field's own current value, so the defaults are stated only in the
    // struct's member initializers.
    layout.pinned = sidebar->FindBool("pinned").value_or(layout.pinned);
    layout.library_collapsed = sidebar->FindBool("library_collapsed")
                                   .value_or(layout.library_collapsed);
    layout.tabs_collapsed =
        sidebar->FindBool("tabs_collapsed").value_or(layout.tabs_collapsed);
  }
  if (const base::Value::Dict* box = root->FindDict("box")) {
    layout.box_width = ReadBoxSide(*box, "width");
    layout.box_height = ReadBoxSide(*box, "height");
  }
  if (const base::Value::Dict* spaces = root->FindDict("spaces")) {
    for (const auto [id, value] : *spaces) {
      if (id.empty() || !value.is_dict()) {
        continue;
      }
      const std::optional<bool> collapsed =
          value.GetDict().FindBool("library_collapsed");
      if (collapsed) {
        // Dict iterates in sorted key order, so each id belongs at the end of the map and the hint
        // spares a search per entry. A wrong hint would cost time, not correctness.
        layout.spaces.emplace_hint(layout.spaces.end(), id, *collapsed);
      }
    }
  }
  return layout;
}

std::string SerializeShellWindowLayout(const ShellWindowLayout& layout) {
  base::Value::Dict spaces;
  for (const auto& [id, collapsed] : layout.spaces) {
    // Set takes the id as one plain key, so an id with dots in it is not split into nested
    // objects.
    spaces.Set(id, base::Value::Dict().Set("library_collapsed", collapsed));
  }
  base::Value::Dict root;
  root.Set("version", 1);
  root.Set("sidebar", base::Value::Dict()
                          .Set("pinned", layout.pinned)
                          .Set("library_collapsed", layout.library_collapsed)
                          .Set("tabs_collapsed", layout.tabs_collapsed));
  root.Set("box", base::Value::Dict()
                      .Set("width", static_cast<int>(layout.box_width))
                      .Set("height", static_cast<int>(layout.box_height)));
  root.Set("spaces", std::move(spaces));
  std::string text;
  // Whatever a failed write left in the text is dropped, since WriteShellWindowLayoutFile takes
  // empty text as the sign of failure.
  if (!base::JSONWriter::WriteWithOptions(
          root, base::JSONWriter::OPTIONS_PRETTY_PRINT, &text)) {
    return std::string();
  }
  return text;
}

base::FilePath GetShellWindowLayoutPath() {
  base::FilePath user_data;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data) ||
      user_data.empty()) {
    return base::FilePath();
  }
  return user_data.Append(kFolderName).Append(kFileName);
}

ShellWindowLayout ReadShellWindowLayoutFile(const base::FilePath& path) {
  if (path.empty()) {
    return ShellWindowLayout();
  }
  // This has to come before the read, which looks only in the current folder.
  MigrateLegacyLibraryDir(path.DirName());
  std::string text;
  // For a file over the limit this returns false but may still fill the text with its first part,
  // so the text must not be parsed then.
  if (!base::ReadFileToStringWithMaxSize(path, &text,
                                         kMaxShellWindowLayoutFileSize)) {
    return ShellWindowLayout();
  }
  return ParseShellWindowLayout(text);
}

bool WriteShellWindowLayoutFile(const base::FilePath& path,
                                const ShellWindowLayout& layout) {
  if (path.empty() || !base::CreateDirectory(path.DirName())) {
    return false;
  }
  const std::string text = SerializeShellWindowLayout(layout);
  // The emptiness check comes first so that a failed serialization leaves the existing file as it
  // was.
  return !text.empty() && base::ImportantFileWriter::WriteFileAtomically(
                              path, text, "WindowLayout");
}

scoped_refptr<base::SequencedTaskRunner> GetShellWindowLayoutTaskRunner() {
  scoped_refptr<base::SequencedTaskRunner>& runner = LayoutRunnerSlot();
  if (!runner) {
    runner = base::ThreadPool::CreateSequencedTaskRunner(
        {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
         base::TaskShutdownBehavior::BLOCK_SHUTDOWN});
  }
  return runner;
}

void LoadShellWindowLayout(
    base::OnceCallback<void(ShellWindowLayout)> callback) {
  GetShellWindowLayoutTaskRunner()->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&ReadShellWindowLayoutFile, GetShellWindowLayoutPath()),
      std::move(callback));
}

void SaveShellWindowLayout(const ShellWindowLayout& layout) {
  // The bound layout is a copy, so the caller may change its own right after. The lambda drops the
  // write's bool result, because a posted task returns nothing; a failed save is therefore not
  // reported.
  GetShellWindowLayoutTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](const base::FilePath& path, const ShellWindowLayout& copy) {
            WriteShellWindowLayoutFile(path, copy);
          },
          GetShellWindowLayoutPath(), layout));
}

void ResetShellWindowLayoutForTesting() {
  GetShellWindowLayoutState() = ShellWindowLayoutState();
  LayoutRunnerSlot() = nullptr;
}

}  // namespace halvex
