/*
 * Builds the page menu from what was clicked and routes its commands. Init empties the model and
 * fills it section by section, then hands it to the shell, which may trim it and add entries. The
 * model calls back into this class to ask whether a command is enabled and to run it. Both calls
 * try the same order: the shell's additions, then the first observer that supports the command,
 * then the platform's own handling, so the party that answers for a command is also the one that
 * runs it.
 */
#include "chrome/browser/renderer_context_menu/render_view_context_menu.h"

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
// Halvex: the shell's entries of the page menu.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_context_menu_additions.h"

// Leaves the menu empty; Init has to be called to fill it. The parameters are kept as a copy,
// while the two web contents are plain pointers that must outlive their use here.
RenderViewContextMenu::RenderViewContextMenu(
    content::WebContents* source,
    const content::ContextMenuParams& params,
    content::WebContents* outer)
    : source_web_contents_(source),
      outer_web_contents_(outer),
      params_(params),
      menu_model_(this) {}

// Defined here because the header only forward-declares ShellContextMenuAdditions, and the
// unique_ptr needs the full type to delete it.
RenderViewContextMenu::~RenderViewContextMenu() = default;

void RenderViewContextMenu::Init() {
  // Emptied from the end, so a second Init does not append a duplicate set of items.
  while (menu_model_.GetItemCount() > 0) {
    menu_model_.RemoveItemAt(menu_model_.GetItemCount() - 1);
  }
  InitMenu();
}

void RenderViewContextMenu::InitMenu() {
  // The sections are not exclusive. A linked image with no selection gets the link items, then the
  // image items, then Inspect.
  const bool has_link = !params_.link_url.is_empty();
  const bool has_selection = !params_.selection_text.empty();
  const bool has_media =
      params_.media_type != content::ContextMenuParams::MediaType::kNone;
  if (has_link) {
    AppendLinkItems();
  }
  if (has_media) {
    menu_model_.AddItem(IDC_CONTENT_CONTEXT_SAVEIMAGEAS, u"Save Image As…");
    menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPYIMAGE, u"Copy Image");
    menu_model_.AddSeparator();
  }
  if (has_selection) {
    AppendSelectionItems();
  }
  // Page items appear only when nothing more specific was clicked. An empty text field gets none
  // of them, because is_editable rules them out.
  if (!has_link && !has_selection && !has_media && !params_.is_editable) {
    AppendPageItems();
  }
  AppendDeveloperItems();
  // Halvex: after every platform item, the shell trims the menu and adds
  // its entries; the previous additions go.
  shell_additions_ = halvex::CreateShellContextMenuAdditions(
      &menu_model_, params_, source_web_contents_, outer_web_contents_);
}

void RenderViewContextMenu::AppendLinkItems() {
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_OPENLINKNEWTAB,
                      u"Open Link in New Tab");
  // Halvex: the shell has one kind of window; no link opens in a new one.
  if (!halvex::IsOneWindowEnabledForTabs()) {
    menu_model_.AddItem(IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW,
                        u"Open Link in New Window");
  }
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_OPENLINKOFFTHERECORD,
                      u"Open Link in Incognito Window");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_OPENLINKWITH, u"Open Link As");
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_SAVELINKAS, u"Save Link As…");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPYLINKLOCATION,
                      u"Copy Link Address");
  menu_model_.AddSeparator();
}

void RenderViewContextMenu::AppendPageItems() {
  menu_model_.AddItem(IDC_BACK, u"Back");
  menu_model_.AddItem(IDC_FORWARD, u"Forward");
  menu_model_.AddItem(IDC_RELOAD, u"Reload");
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_SAVE_PAGE, u"Save As…");
  menu_model_.AddItem(IDC_ROUTE_MEDIA, u"Cast…");
  menu_model_.AddItem(IDC_SEND_TAB_TO_SELF, u"Send to Your Devices");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_GENERATE_QR_CODE,
                      u"Create QR Code for this Page");
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_PRINT, u"Print…");
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_TRANSLATE, u"Translate");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS,
                      u"Language Settings");
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_VIEW_SOURCE, u"View Page Source");
}

void RenderViewContextMenu::AppendSelectionItems() {
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_COPY, u"Copy");
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_SEARCHWEBFOR, u"Search the Web");
  menu_model_.AddSeparator();
}

void RenderViewContextMenu::AppendDeveloperItems() {
  // The page section ends without a separator, unlike the link, media and selection sections, so
  // Inspect needs this one to stand apart from View Page Source.
  menu_model_.AddSeparator();
  menu_model_.AddItem(IDC_CONTENT_CONTEXT_INSPECTELEMENT, u"Inspect");
}

void RenderViewContextMenu::AddObserver(
    RenderViewContextMenuObserver* observer) {
  observers_.AddObserver(observer);
}

void RenderViewContextMenu::RemoveObserver(
    RenderViewContextMenuObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool RenderViewContextMenu::IsCommandIdEnabled(int command_id) const {
  // Halvex: its commands first.
  if (shell_additions_ &&
      halvex::IsShellContextMenuCommand(*shell_additions_, command_id)) {
    return halvex::IsShellContextMenuCommandEnabled(*shell_additions_,
                                                    command_id);
  }
  // The first observer that supports the command decides, even when its answer is false; later
  // observers and the switch below are not asked.
  for (RenderViewContextMenuObserver& observer : observers_) {
    if (observer.IsCommandIdSupported(command_id)) {
      return observer.IsCommandIdEnabled(command_id);
    }
  }
  switch (command_id) {
    case IDC_BACK:
      return source_web_contents_ &&
             source_web_contents_->GetController().CanGoBack();
    case IDC_FORWARD:
      return source_web_contents_ &&
             source_web_contents_->GetController().CanGoForward();
    case IDC_CONTENT_CONTEXT_OPENLINKNEWTAB:
    case IDC_CONTENT_CONTEXT_OPENLINKNEWWINDOW:
      // A link that is not empty but does not parse still gets its items, since InitMenu only
      // tests for emptiness. These two are then shown disabled.
      return params_.link_url.is_valid();
    default:
      // Other commands are enabled by being in the menu, so an item that the shell trimmed away is
      // disabled as well.
      return menu_model_.GetIndexOfCommandId(command_id).has_value();
  }
}

void RenderViewContextMenu::ExecuteCommand(int command_id, int event_flags) {
  // Halvex: its commands run there, and none of the platform's steps.
  if (shell_additions_ &&
      halvex::IsShellContextMenuCommand(*shell_additions_, command_id)) {
    halvex::ExecuteShellContextMenuCommand(*shell_additions_, command_id,
                                           event_flags);
    return;
  }
  command_executed_ = true;
  // Every observer hears of the command before any of them runs it, including those that do not
  // support it. That is why this is a loop of its own: the next one returns at the first observer
  // that takes the command.
  for (RenderViewContextMenuObserver& observer : observers_) {
    observer.CommandWillBeExecuted(command_id);
  }
  for (RenderViewContextMenuObserver& observer : observers_) {
    if (observer.IsCommandIdSupported(command_id)) {
      observer.ExecuteCommand(command_id);
      return;
    }
  }
  ExecutePlatformCommand(command_id);
}

void RenderViewContextMenu::ExecutePlatformCommand(int command_id) {
  switch (command_id) {
    case IDC_CONTENT_CONTEXT_OPENLINKNEWTAB:
      OpenInNewTab(params_.link_url);
      break;
    case IDC_CONTENT_CONTEXT_LANGUAGE_SETTINGS:
      OpenInNewTab(GURL("chrome://settings/languages"));
      break;
    case IDC_BACK:
      source_web_contents_->GetController().GoBack();
      break;
    case IDC_FORWARD:
      source_web_contents_->GetController().GoForward();
      break;
    default:
      break;
  }
}

void RenderViewContextMenu::OpenInNewTab(const GURL& url) {
  // For a click inside embedded contents the browser is looked up by the tab that embeds them.
  // Without a browser, or with an invalid address, nothing opens.
  Browser* browser = chrome::FindBrowserWithTab(
      outer_web_contents_ ? outer_web_contents_ : source_web_contents_);
  if (browser && url.is_valid()) {
    chrome::AddTabAt(browser, url, -1, /*foreground=*/true);
  }
}
