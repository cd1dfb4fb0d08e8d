/*
 * Keeps one card controller per tab id and relays what the cards report to the delegate. Show
 * binds four callbacks to the delegate and tab id and files the controller in controllers_, where
 * the other calls find it; an id with no entry does nothing or yields an empty result. Close and
 * the destructor take a controller out of the map and clear its callbacks before closing it, so a
 * card being torn down can neither report nor be found. SetParentView has to come before Show,
 * which makes no card without a parent.
 */
#include "halvex/browser/ui/mac/shell_page_dialogs_bridge_mac.h"

#include <cstdint>

#include "base/functional/bind.h"
#include "base/location.h"
#include "halvex/browser/ui/mac/shell_mac_geometry.h"
#include "mac/appkit/ns_application.h"
#include "mac/foundation/ns_run_loop.h"

namespace halvex {

namespace {

constexpr char kNSWindowNumber[] = "NSWindowNumber";

// A null callback in each slot Show fills. A callback added there has to be cleared here too, or a
// closed card could still reach the delegate through it.
void ClearBlocks(HalvexPageDialogController* controller) {
  controller->setAnswered(HalvexPageDialogController::AnswerBlock());
  controller->setLinked(HalvexPageDialogController::IndexBlock());
  controller->setSelectionChanged(HalvexPageDialogController::IndexBlock());
  controller->setSegmentChanged(HalvexPageDialogController::IndexBlock());
}

}  // namespace

NSWindow* GetNSWindow(gfx::NativeWindow window) {
  if (!window) {
    return nullptr;
  }
  // The property slot holds the window number itself, cast to pointer width, so it is never
  // dereferenced. Zero stands for no window.
  const auto number =
      reinterpret_cast<intptr_t>(window->GetProperty(kNSWindowNumber));
  return number ? NSApp->windowWithWindowNumber(static_cast<long>(number))
                : nullptr;
}

void SetNSWindow(gfx::NativeWindow window, NSWindow* ns_window) {
  if (window) {
    window->SetProperty(
        kNSWindowNumber,
        ns_window ? reinterpret_cast<void*>(
                        static_cast<intptr_t>(ns_window->windowNumber()))
                  : nullptr);
  }
}

ShellPageDialogsBridgeMac::ShellPageDialogsBridgeMac(
    ShellPageDialogsDelegate* delegate)
    : delegate_(delegate) {}

ShellPageDialogsBridgeMac::~ShellPageDialogsBridgeMac() {
  // The map is emptied into a local first, so a call that comes back into the bridge while a card
  // closes finds no entry and cannot disturb this loop.
  std::map<int, mac::Strong<HalvexPageDialogController>> controllers;
  controllers.swap(controllers_);
  for (auto& [tab_id, controller] : controllers) {
    // All four: nothing reaches the host from a card it no longer owns.
    ClearBlocks(controller.get());
    controller->close();
  }
  parent_ = nullptr;
}

void ShellPageDialogsBridgeMac::SetParentView(gfx::NativeWindow window) {
  parent_ = GetNSWindow(window);
}

void ShellPageDialogsBridgeMac::Show(const ShellPageDialog& dialog,
                                     const gfx::Rect& page) {
  // Runs before the parent check: with the parent gone, the tab's old card still closes and no new
  // one replaces it.
  Close(dialog.tab_id);
  // parent_ is weak; this strong reference keeps the window alive until the card is shown.
  mac::Strong<NSWindow> parent = parent_.Lock();
  if (!parent) {
    return;
  }
  const int tab_id = dialog.tab_id;
  mac::Strong<HalvexPageDialogController> controller =
      mac::Make<HalvexPageDialogController>(dialog);
  ShellPageDialogsDelegate* delegate = delegate_;
  // The delegate is bound as a raw pointer and has to outlive these callbacks, which last until
  // ClearBlocks replaces them.
  controller->setAnswered(base::BindRepeating(
      [](ShellPageDialogsDelegate* delegate, int tab_id,
         const ShellPageDialogAnswer* answer) {
        delegate->OnPageDialogAnswer(tab_id, *answer);
      },
      delegate, tab_id));
  controller->setLinked(base::BindRepeating(
      [](ShellPageDialogsDelegate* delegate, int tab_id, int selected) {
        delegate->OnPageDialogLink(tab_id, selected);
      },
      delegate, tab_id));
  controller->setSelectionChanged(base::BindRepeating(
      [](ShellPageDialogsDelegate* delegate, int tab_id, int index) {
        delegate->OnPageDialogSelection(tab_id, index);
      },
      delegate, tab_id));
  controller->setSegmentChanged(base::BindRepeating(
      [](ShellPageDialogsDelegate* delegate, int tab_id, int index) {
        delegate->OnPageDialogSegment(tab_id, index);
      },
      delegate, tab_id));
  // Filed before it is shown, so a call back into the bridge during showOverPage already finds the
  // card.
  controllers_[tab_id] = controller;
  controller->showOverPage(CocoaRectFromPlatform(page), parent.get());
}

void ShellPageDialogsBridgeMac::Move(int tab_id, const gfx::Rect& page) {
  if (HalvexPageDialogController* controller = Find(tab_id)) {
    controller->moveToPage(CocoaRectFromPlatform(page));
  }
}

void ShellPageDialogsBridgeMac::Update(const ShellPageDialog& dialog) {
  if (HalvexPageDialogController* controller = Find(dialog.tab_id)) {
    controller->update(dialog);
  }
}

void ShellPageDialogsBridgeMac::TakeKeyboard(int tab_id) {
  if (HalvexPageDialogController* controller = Find(tab_id)) {
    controller->takeKeyboard();
  }
}

// An unknown tab and a card with empty text both give an empty string.
std::u16string ShellPageDialogsBridgeMac::GetText(int tab_id) {
  HalvexPageDialogController* controller = Find(tab_id);
  return controller ? controller->text() : std::u16string();
}

long ShellPageDialogsBridgeMac::GetWindowNumber(int tab_id) {
  HalvexPageDialogController* controller = Find(tab_id);
  return controller ? controller->windowNumber() : 0;
}

bool ShellPageDialogsBridgeMac::Close(int tab_id) {
  auto it = controllers_.find(tab_id);
  if (it == controllers_.end()) {
    return false;
  }
  // Moved out before the erase, which would otherwise drop the reference. From here on Find
  // returns null for this tab, even while the card is still closing.
  mac::Strong<HalvexPageDialogController> controller = std::move(it->second);
  controllers_.erase(it);
  ClearBlocks(controller.get());
  const bool was_key = controller->close();
  // The last reference goes on the main queue's next turn, so a close from
  // inside one of the controller's own callbacks never frees it mid-call.
  mac::DispatchAsyncMain(
      FROM_HERE, base::BindOnce([](mac::Strong<HalvexPageDialogController>) {},
                                std::move(controller)));
  return was_key;
}

HalvexPageDialogController* ShellPageDialogsBridgeMac::ControllerForTesting(
    int tab_id) const {
  return Find(tab_id);
}

HalvexPageDialogController* ShellPageDialogsBridgeMac::Find(int tab_id) const {
  auto it = controllers_.find(tab_id);
  return it == controllers_.end() ? nullptr : it->second.get();
}

}  // namespace halvex
