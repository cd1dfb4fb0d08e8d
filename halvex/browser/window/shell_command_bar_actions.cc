// The actions of a command bar row that stands for a page.
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/shell_private_space.h"

namespace halvex {
namespace {

// Closed tabs count as addresses here: nothing is open to switch to or close, so they get "Open in
// New Tab" and "Add to Favorites" instead.
bool StandsForAddress(int32_t kind) {
  return kind == kCommandResultAddress || kind == kCommandResultHistory ||
         kind == kCommandResultDeviceTab || kind == kCommandResultClosedTab;
}

}  // namespace

// Appends one action that carries what its command needs to find the subject again. The returned
// reference points into `actions` and may dangle once another action is added, so use it at once.
ShellCommandResult& AddRowAction(const ShellCommandResult& subject,
                                 std::vector<ShellCommandResult>& actions,
                                 const char* id,
                                 const char* icon,
                                 std::u16string_view chinese,
                                 std::u16string_view english) {
  ShellCommandResult& action = actions.emplace_back();
  // The kind of the action, not of the subject. BuildRowActions offers nothing for this kind, so
  // an action has no actions of its own.
  action.kind = kCommandResultCommand;
  action.command = id;
  action.icon = icon;
  action.title = PickUiText(chinese, english);
  action.url = subject.url;
  action.tab_id = subject.tab_id;
  action.entry_id = subject.entry_id;
  // The subject's argument is not copied: on an action that field holds the target space.
  action.section = subject.title;
  return action;
}

std::vector<ShellCommandResult> BuildRowActions(
    const ShellCommandBarModel& model,
    const ShellCommandBarContext& context,
    const ShellCommandResult& subject) {
  std::vector<ShellCommandResult> actions;
  const int32_t kind = subject.kind;
  // New-tab mode and the kinds not listed, such as searches and commands, get an empty list.
  if (model.mode() == kCommandBarModeNewTab ||
      !(StandsForAddress(kind) || kind == kCommandResultTab ||
        kind == kCommandResultFavorite || kind == kCommandResultBoxPage)) {
    return actions;
  }
  const bool is_private = IsPrivateBrowser(context.browser);
  // A non-empty argument places the subject in another space. A tab or favorite then loses the
  // actions that change it there: favoriting, moving, unfavoriting and closing. An address can
  // still be favorited.
  const bool elsewhere = !subject.argument.empty();
  const bool tab = kind == kCommandResultTab;
  const bool favorite = kind == kCommandResultFavorite;

  if (kind == kCommandResultBoxPage) {
    AddRowAction(subject, actions, "row.open", "box", u"展开浮层显示它",
                 u"Show It in the Box");
    AddRowAction(subject, actions, "row.to_tab", "tab", u"转为标签页",
                 u"Turn into a Tab");
    AddRowAction(subject, actions, "row.box_to_split", "split", u"转为右侧分屏",
                 u"Move to Right Split");
    AddRowAction(subject, actions, "row.copy_url", "copy", u"复制网址",
                 u"Copy Address");
    AddRowAction(subject, actions, "row.close", "close", u"关闭", u"Close");
    return actions;
  }

  if (tab) {
    AddRowAction(subject, actions, "row.open", "tab", u"切换过去",
                 u"Switch to It");
  } else {
    AddRowAction(subject, actions, "row.open", favorite ? "entry" : "address",
                 u"打开", u"Open");
  }
  if (StandsForAddress(kind)) {
    AddRowAction(subject, actions, "row.new_tab", "tab", u"在新标签页打开",
                 u"Open in New Tab");
  }
  AddRowAction(subject, actions, "row.split", "split", u"在右侧分屏打开",
               u"Open in Right Split");
  // A private window gets no action that would put the page in the box, the favorites or another
  // space; a private tab here keeps open, split, copy and close.
  if (!is_private) {
    AddRowAction(subject, actions, "row.box", "box", u"在临时浮层打开",
                 u"Open in Temporary Box");
    if (StandsForAddress(kind) || (tab && !elsewhere)) {
      AddRowAction(subject, actions, "row.favorite", "entry", u"收藏",
                   u"Add to Favorites");
    }
    LibraryModel* library = model.library();
    if ((tab || favorite) && !elsewhere && library) {
      for (const LibrarySpace& space : library->spaces()) {
        // The current space is no target, so three spaces give two moves.
        if (space.id == context.space_id) {
          continue;
        }
        AddRowAction(subject, actions, "row.move_to_space", "move",
                     u"移到空间：" + space.name,
                     u"Move to Space: " + space.name)
            .argument = space.id;
      }
    }
  }
  AddRowAction(subject, actions, "row.copy_url", "copy", u"复制网址",
               u"Copy Address");
  // A private favorite takes neither branch, so its list ends with "Copy Address".
  if (favorite && !elsewhere && !is_private) {
    AddRowAction(subject, actions, "row.unfavorite", "entry", u"取消收藏",
                 u"Remove from Favorites");
  } else if (tab && !elsewhere) {
    AddRowAction(subject, actions, "row.close", "close", u"关闭这个标签页",
                 u"Close This Tab");
  }
  return actions;
}

}  // namespace halvex
