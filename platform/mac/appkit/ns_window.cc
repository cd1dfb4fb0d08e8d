/*
 * Runs a window: its frame, view tree, focus, child windows and sheets, while NSApp keeps the
 * window order and the key and main windows. Events enter through sendEvent, which passes them to
 * the view under the pointer, the view pressed last or the first responder; with no view focused
 * that is the window, whose keyDown serves Return, Escape and Tab. For drawing, a change sets a
 * flag, and display later records the content view into a list for the screen files. Several
 * methods hold the window strongly while they notify others, since that code may release it.
 */
#include "mac/appkit/ns_window.h"

#include <algorithm>
#include <cmath>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_frame_view.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/screen_files.h"
#include "mac/foundation/ns_notification_center.h"

const char NSWindowDidBecomeKeyNotification[] =
    "NSWindowDidBecomeKeyNotification";
const char NSWindowDidResignKeyNotification[] =
    "NSWindowDidResignKeyNotification";
const char NSWindowWillCloseNotification[] = "NSWindowWillCloseNotification";
const char NSWindowDidResizeNotification[] = "NSWindowDidResizeNotification";
const char NSWindowDidExitFullScreenNotification[] =
    "NSWindowDidExitFullScreenNotification";
const char NSWindowDidBecomeMainNotification[] =
    "NSWindowDidBecomeMainNotification";
const char NSWindowDidResignMainNotification[] =
    "NSWindowDidResignMainNotification";
const char NSWindowWillMiniaturizeNotification[] =
    "NSWindowWillMiniaturizeNotification";
const char NSWindowDidDeminiaturizeNotification[] =
    "NSWindowDidDeminiaturizeNotification";
const char NSSystemColorsDidChangeNotification[] =
    "NSSystemColorsDidChangeNotification";
const char NSWindowWillEnterFullScreenNotification[] =
    "NSWindowWillEnterFullScreenNotification";
const char NSWindowWillExitFullScreenNotification[] =
    "NSWindowWillExitFullScreenNotification";
const char NSWindowDidChangeOcclusionStateNotification[] =
    "NSWindowDidChangeOcclusionStateNotification";
const char NSWindowDidMiniaturizeNotification[] =
    "NSWindowDidMiniaturizeNotification";

namespace {

// Zero sizes pass, negative ones do not. The finite checks matter because NaN or infinity would
// spread through the later arithmetic on the frame.
bool IsUsableFrame(const NSRect& frame) {
  return std::isfinite(frame.origin.x) && std::isfinite(frame.origin.y) &&
         std::isfinite(frame.size.width) && std::isfinite(frame.size.height) &&
         frame.size.width >= 0 && frame.size.height >= 0;
}

}  // namespace

bool IsNSValue(const NSAccessibilityObject& object) {
  return std::holds_alternative<NSPoint>(object) ||
         std::holds_alternative<NSSize>(object);
}

namespace {

// Numbers start at 1 and go up with each window made, not with each one shown. The counter is a
// plain static, so windows have to be made on one thread.
long NextWindowNumber() {
  static long next = 1;
  return next++;
}

void Post(const char* name, NSObject* object) {
  NSNotificationCenter::defaultCenter()->postNotificationName(name, object);
}

}  // namespace

NSWindow::NSWindow(NSRect frame, unsigned style_mask)
    : frame_(IsUsableFrame(frame) ? frame : NSRect{}),
      style_mask_(style_mask),
      window_number_(NextWindowNumber()) {
  NSApp->AddWindow(this);
  const NSRect frame_rect{{0, 0}, frame_.size};
  if (style_mask_ & NSWindowStyleMaskTitled) {
    auto theme = mac::Make<NSThemeFrame>(frame_rect);
    for (auto& button : standard_buttons_) {
      button = mac::Make<NSButton>(NSMakeRect(0, 0, 14, 16));
      theme->addSubview(button.get());
    }
    frame_view_ = theme;
  } else {
    frame_view_ = mac::Make<NSNextStepFrame>(frame_rect);
  }
  // setFrame sizes the content view itself and asks the frame view to update its buttons, so
  // autoresizing must not move them as well.
  frame_view_->setAutoresizesSubviews(false);
  frame_view_->SetWindow(this);
  // The empty rect is only a start, as setContentView gives the view the window's size. The
  // temporary reference lasts until the call ends, and by then content_view_ has its own.
  setContentView(mac::Make<NSView>(NSRect{}).get());
  mac::SendIfResponds(frame_view_.get(), SEL("_updateButtonPositions"));
}

// A beginSheet call that waits behind the attached sheet. It owns the sheet, so the caller may let
// go of it meanwhile.
struct NSWindow::PendingSheet {
  mac::Strong<NSWindow> sheet;
  SheetHandler handler;
};

NSWindow::~NSWindow() {
  // Sheets still attached or waiting go with the window; their handlers
  // do not run.
  pending_sheets_.clear();
  if (attached_sheet_) {
    // Cut before orderOut, which posts notifications: code that runs then must not reach this
    // half-destroyed window through the sheet.
    attached_sheet_->sheet_parent_ = nullptr;
    attached_sheet_->orderOut(nullptr);
  }
  NSApp->RemoveWindow(this);
  frame_view_->SetWindow(nullptr);
}

// Ignores an unusable frame altogether and keeps the old one. The resize notification goes out
// last, after the views have their new sizes and any drawing is done, so observers see the
// finished state. A mere move does not post it.
void NSWindow::setFrame(NSRect frame, bool display) {
  if (!IsUsableFrame(frame)) {
    return;
  }
  const bool resized = frame.size != frame_.size;
  frame_ = frame;
  frame_view_->setFrame({{0, 0}, frame.size});
  if (content_view_) {
    content_view_->setFrame({{0, 0}, frame.size});
  }
  if (resized) {
    mac::SendIfResponds(frame_view_.get(), SEL("_updateButtonPositions"));
  }
  if (display) {
    ++display_count_;
    this->display();
  }
  if (resized) {
    Post(NSWindowDidResizeNotification, this);
  }
}

NSView* NSWindow::contentView() const {
  return content_view_.get();
}

void NSWindow::setContentView(NSView* view) {
  if (content_view_) {
    content_view_->removeFromSuperview();
  }
  // Held before the view leaves its old superview, which may have the last other reference.
  // Setting the current content view again works too, as it stays held while it is taken out and
  // put back.
  content_view_ = mac::Strong<NSView>(view);
  if (view) {
    view->removeFromSuperview();
    view->setFrame({{0, 0}, frame_.size});
    // Under the standard buttons.
    frame_view_->addSubview(view, NSWindowOrderingMode::kBelow, nullptr);
  }
}

// Window coordinates start at the frame's lower left corner, so conversion is a plain shift: in a
// window at (100, 100), the point (10, 20) is (110, 120) on the screen.
NSRect NSWindow::convertRectToScreen(NSRect rect) const {
  return NSOffsetRect(rect, frame_.origin.x, frame_.origin.y);
}

NSRect NSWindow::convertRectFromScreen(NSRect rect) const {
  return NSOffsetRect(rect, -frame_.origin.x, -frame_.origin.y);
}

NSPoint NSWindow::convertPointToScreen(NSPoint point) const {
  return {point.x + frame_.origin.x, point.y + frame_.origin.y};
}

NSPoint NSWindow::convertPointFromScreen(NSPoint point) const {
  return {point.x - frame_.origin.x, point.y - frame_.origin.y};
}

// Picks the screen that shows the largest part of the frame. Because the area must exceed 0 and
// then the best so far, a window off all screens or without area gets null, and on a tie the
// earlier screen wins.
NSScreen* NSWindow::screen() const {
  NSScreen* best = nullptr;
  double best_area = 0;
  for (NSScreen* screen : NSScreen::screens()) {
    const NSRect overlap = NSIntersectionRect(frame_, screen->frame());
    const double area = overlap.size.width * overlap.size.height;
    if (area > best_area) {
      best = screen;
      best_area = area;
    }
  }
  return best;
}

NSRect NSWindow::constrainFrameRect(NSRect frame,
                                    const NSScreen* screen) const {
  if (!screen) {
    return frame;
  }
  // Only the top edge is limited, and the size is kept. With a visible top of 900, a frame at y
  // 650 and 300 high would reach 950, so it moves down to y 600.
  const double top = NSMaxY(screen->visibleFrame());
  if (NSMaxY(frame) > top) {
    frame.origin.y = top - frame.size.height;
  }
  return frame;
}

void NSWindow::orderFront(NSObject*) {
  const bool shown = !visible_;
  visible_ = true;
  NSApp->OrderFront(this);
  // A window coming on screen is drawn there.
  if (shown && mac::ScreenFiles::Get()) {
    display();
  }
  OcclusionMayHaveChanged();
}

unsigned NSWindow::occlusionState() const {
  return visible_ && !miniaturized_ && !covered_
             ? static_cast<unsigned>(NSWindowOcclusionStateVisible)
             : 0u;
}

// Compares the state with the one last announced, so callers may call this after any change and
// observers hear only real ones. The new state is stored before posting, so a nested call from an
// observer does not announce it twice.
void NSWindow::OcclusionMayHaveChanged() {
  const unsigned state = occlusionState();
  if (state == told_occlusion_) {
    return;
  }
  told_occlusion_ = state;
  mac::Strong<NSWindow> hold(this);
  Post(NSWindowDidChangeOcclusionStateNotification, this);
}

// The window is not yet miniaturized while the first notification goes out, and is when the second
// does. visible_ stays true throughout, which is why occlusionState looks at both flags.
void NSWindow::miniaturize(NSObject*) {
  if (miniaturized_ || !visible_) {
    return;
  }
  mac::Strong<NSWindow> hold(this);
  Post(NSWindowWillMiniaturizeNotification, this);
  miniaturized_ = true;
  if (isKeyWindow()) {
    NSApp->SetKeyWindow(nullptr);
  }
  Post(NSWindowDidMiniaturizeNotification, this);
  OcclusionMayHaveChanged();
}

// Key status was given up in miniaturize and is not taken back here; a caller that wants it has to
// ask.
void NSWindow::deminiaturize(NSObject*) {
  if (!miniaturized_) {
    return;
  }
  mac::Strong<NSWindow> hold(this);
  miniaturized_ = false;
  Post(NSWindowDidDeminiaturizeNotification, this);
  OcclusionMayHaveChanged();
}

void NSWindow::SetCoveredForTesting(bool covered) {
  covered_ = covered;
  OcclusionMayHaveChanged();
}

void NSWindow::orderOut(NSObject*) {
  if (!visible_) {
    return;
  }
  mac::Strong<NSWindow> hold(this);
  // Cleared before key and main status are given up, so that code run by those changes cannot make
  // the window key again: makeKeyWindow refuses a hidden window.
  visible_ = false;
  mouse_down_view_ = nullptr;
  if (isKeyWindow()) {
    NSApp->SetKeyWindow(nullptr);
  }
  if (isMainWindow()) {
    NSApp->SetMainWindow(nullptr);
  }
  NSApp->OrderOut(this);
  // childWindows returns a new vector, so a child that detaches while it is ordered out does not
  // disturb the loop.
  for (NSWindow* child : childWindows()) {
    child->orderOut(nullptr);
  }
  if (NSWindow* parent = parentWindow()) {
    parent->setViewsNeedDisplay(true);
  }
  OcclusionMayHaveChanged();
}

void NSWindow::makeKeyAndOrderFront(NSObject* sender) {
  orderFront(sender);
  makeKeyWindow();
}

void NSWindow::close() {
  mac::Strong<NSWindow> hold(this);
  // Waiting sheets first, so that ending the attached one begins none.
  std::vector<PendingSheet> pending = std::move(pending_sheets_);
  pending_sheets_.clear();
  if (attached_sheet_) {
    endSheet(attached_sheet_.get(), NSModalResponseAbort);
  }
  for (PendingSheet& waiting : pending) {
    std::move(waiting.handler).Run(NSModalResponseAbort);
  }
  // Sent before the window leaves its parent and the screen, so observers can still look at both.
  Post(NSWindowWillCloseNotification, this);
  if (NSWindow* parent = parentWindow()) {
    parent->removeChildWindow(this);
  }
  orderOut(nullptr);
}

void NSWindow::setLevel(NSWindowLevel level) {
  level_ = level;
  if (visible_) {
    NSApp->OrderFront(this);
  }
}

void NSWindow::addChildWindow(NSWindow* child, NSWindowOrderingMode place) {
  if (!child || child == this) {
    return;
  }
  // A window has one parent at a time, so the old parent has to drop it before the new link is
  // made.
  if (NSWindow* old = child->parentWindow()) {
    old->removeChildWindow(child);
  }
  children_.push_back(child);
  child->parent_ = this;
  // Any place other than kBelow counts as above.
  child->child_ordering_ = place == NSWindowOrderingMode::kBelow
                               ? NSWindowOrderingMode::kBelow
                               : NSWindowOrderingMode::kAbove;
  // A shown parent shows its child; a hidden one leaves the child's own state as it was.
  if (visible_) {
    child->visible_ = true;
  }
  NSApp->OrderFront(child);
  // The parent's picture shows the child.
  if (child->visible_ && mac::ScreenFiles::Get()) {
    child->display();
  }
}

void NSWindow::removeChildWindow(NSWindow* child) {
  // The list holds weak references, so this also sweeps out children that are gone. With a null
  // child it does just that.
  std::erase_if(children_, [child](const mac::Weak<NSWindow>& w) {
    return !w || w.get() == child;
  });
  if (child && child->parent_.get() == this) {
    child->parent_ = nullptr;
    if (child->visible_) {
      // Without a parent the child is ordered on its own, and the parent's picture has to be drawn
      // again without it.
      NSApp->OrderFront(child);
      setViewsNeedDisplay(true);
    }
  }
}

std::vector<NSWindow*> NSWindow::childWindows() const {
  std::vector<NSWindow*> result;
  for (const auto& child : children_) {
    if (child) {
      result.push_back(child.get());
    }
  }
  return result;
}

bool NSWindow::canBecomeKeyWindow() const {
  return (style_mask_ & NSWindowStyleMaskTitled) != 0;
}

bool NSWindow::canBecomeMainWindow() const {
  return (style_mask_ & NSWindowStyleMaskTitled) != 0;
}

bool NSWindow::isKeyWindow() const {
  return NSApp->keyWindow() == this;
}

bool NSWindow::isMainWindow() const {
  return NSApp->mainWindow() == this;
}

void NSWindow::makeKeyWindow() {
  // An inactive application has no key window, except for panels that do
  // not activate it.
  if (!visible_ || !canBecomeKeyWindow() || isKeyWindow() ||
      (!NSApp->isActive() &&
       !(style_mask_ & NSWindowStyleMaskNonactivatingPanel))) {
    return;
  }
  NSApp->SetKeyWindow(this);
  if (canBecomeMainWindow()) {
    makeMainWindow();
  }
}

void NSWindow::makeMainWindow() {
  if (canBecomeMainWindow()) {
    NSApp->SetMainWindow(this);
  }
}

NSResponder* NSWindow::firstResponder() const {
  // A null member stands for the window itself, so callers do not get null. makeFirstResponder
  // makes the reverse step and turns the window into null.
  NSResponder* responder = first_responder_.get();
  return responder ? responder : const_cast<NSWindow*>(this);
}

bool NSWindow::makeFirstResponder(NSResponder* responder) {
  if (responder == this) {
    responder = nullptr;
  }
  NSResponder* current = first_responder_.get();
  if (current == responder) {
    return true;
  }
  if (responder && !responder->acceptsFirstResponder()) {
    return false;
  }
  // Keeps the old responder alive while its own resignFirstResponder runs. If it refuses to
  // resign, nothing has changed yet.
  mac::Strong<NSResponder> hold(current);
  if (current && !current->resignFirstResponder()) {
    return false;
  }
  // Set before becomeFirstResponder runs, so a nested makeFirstResponder from there can move the
  // focus on. The comparison below then tells such a handover from a refusal. After a refusal the
  // window itself is first responder, not the old one, which has already resigned.
  first_responder_ = responder;
  if (responder && !responder->becomeFirstResponder()) {
    // The responder handed the keys on (a text field to the field editor)
    // or refused; what it left as first responder stays.
    if (first_responder_.get() == responder) {
      first_responder_ = nullptr;
      return false;
    }
  }
  return true;
}

// Walks the tree depth first, a view before its subviews. Subviews are pushed in reverse so that
// the first is popped first, which gives the loop subview order. A hidden view takes its whole
// subtree out, since its subviews are not pushed, and the content view itself is left out.
std::vector<NSView*> NSWindow::KeyViewLoop() const {
  std::vector<NSView*> loop;
  std::vector<NSView*> stack;
  if (content_view_) {
    stack.push_back(content_view_.get());
  }
  while (!stack.empty()) {
    NSView* view = stack.back();
    stack.pop_back();
    if (view->isHidden()) {
      continue;
    }
    if (view != content_view_.get() && view->acceptsFirstResponder()) {
      loop.push_back(view);
    }
    for (auto it = view->subviews().rbegin(); it != view->subviews().rend();
         ++it) {
      stack.push_back(it->get());
    }
  }
  return loop;
}

namespace {

// The view that holds the keys: the field editor's field, or the view.
NSView* KeyViewOf(NSResponder* responder) {
  // While a field is edited, the focus is on the text view that edits for it, which is not in the
  // key view loop; the field is. A null responder or the window itself gives null.
  if (auto* editor = dynamic_cast<NSTextView*>(responder)) {
    if (NSView* field = editor->editedField()) {
      return field;
    }
  }
  return dynamic_cast<NSView*>(responder);
}

}  // namespace

void NSWindow::selectNextKeyView(NSObject*) {
  const std::vector<NSView*> loop = KeyViewLoop();
  if (loop.empty()) {
    return;
  }
  // For a loop of A, B and C: A leads to B, C wraps to A, and a focus outside the loop, such as
  // the window itself, starts at A.
  auto it = std::find(loop.begin(), loop.end(), KeyViewOf(firstResponder()));
  makeFirstResponder(it == loop.end() || it + 1 == loop.end() ? loop.front()
                                                              : *(it + 1));
}

void NSWindow::selectPreviousKeyView(NSObject*) {
  const std::vector<NSView*> loop = KeyViewLoop();
  if (loop.empty()) {
    return;
  }
  // The mirror of selectNextKeyView: B leads to A, A wraps to C, and a focus outside the loop
  // starts at C.
  auto it = std::find(loop.begin(), loop.end(), KeyViewOf(firstResponder()));
  makeFirstResponder(it == loop.end() || it == loop.begin() ? loop.back()
                                                            : *(it - 1));
}

NSButton* NSWindow::defaultButton() const {
  return buttonWithKeyEquivalent(u"\r");
}

void NSWindow::cancelOperation(NSObject*) {
  // Held through the click, since the button's action may remove it from the window.
  if (mac::Strong<NSButton> button{buttonWithKeyEquivalent(u"\x1b")}) {
    button->performClick(nullptr);
  }
}

// Pushes subviews in their own order, so the last is searched first: of two siblings that match,
// the later one is found. A hidden view hides its subtree from the search, but a disabled button
// is only passed over.
NSButton* NSWindow::buttonWithKeyEquivalent(const std::u16string& key) const {
  std::vector<NSView*> stack;
  if (content_view_) {
    stack.push_back(content_view_.get());
  }
  while (!stack.empty()) {
    NSView* view = stack.back();
    stack.pop_back();
    if (view->isHidden()) {
      continue;
    }
    if (auto* button = dynamic_cast<NSButton*>(view)) {
      if (button->keyEquivalent() == key && button->isEnabled()) {
        return button;
      }
    }
    for (const auto& sub : view->subviews()) {
      stack.push_back(sub.get());
    }
  }
  return nullptr;
}

NSResponder* NSWindow::fieldEditor() {
  if (!field_editor_) {
    field_editor_ = mac::Make<NSTextView>(NSRect{});
  }
  return field_editor_.get();
}

void NSWindow::setAppearance(std::optional<NSAppearance> appearance) {
  // An empty value hands the choice back to the application. The content view is told even when
  // the new value equals the old one.
  appearance_ = appearance;
  if (content_view_) {
    content_view_->NotifyAppearanceChanged();
  }
}

NSAppearance NSWindow::effectiveAppearance() const {
  if (appearance_) {
    return *appearance_;
  }
  return NSApp->effectiveAppearance();
}

void NSWindow::toggleFullScreen(NSObject*) {
  mac::Strong<NSWindow> hold(this);
  Post(full_screen_ ? NSWindowWillExitFullScreenNotification
                    : NSWindowWillEnterFullScreenNotification,
       this);
  if (!full_screen_) {
    // Saved before setFrame replaces it, for the way back. A window that is on no screen still
    // turns full screen but keeps its frame.
    frame_before_full_screen_ = frame_;
    full_screen_ = true;
    if (NSScreen* on = screen()) {
      setFrame(on->frame(), true);
    }
  } else {
    full_screen_ = false;
    setFrame(frame_before_full_screen_, true);
    Post(NSWindowDidExitFullScreenNotification, this);
  }
}

void NSWindow::setAlphaValue(double alpha) {
  // Clamping alone would let NaN through, so a value that is not finite becomes fully opaque.
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
  setViewsNeedDisplay(true);
}

void NSWindow::display() {
  display_list_ = NSDisplayList();
  if (content_view_) {
    // Layout runs before the recording starts, so the draws see final frames.
    content_view_->layoutSubtreeIfNeeded();
    NSGraphicsContext::BeginRecording(&display_list_);
    content_view_->Record(&display_list_, 0);
    NSGraphicsContext::EndRecording();
  }
  // What the layout and the draws changed is in this display.
  views_need_display_ = false;
  if (mac::ScreenFiles* screen = mac::ScreenFiles::Get()) {
    screen->WindowDisplayed(this);
  }
}

// Notes the need and posts at most one task at a time, so many changes in a row end in one
// display. No task is posted while the window is hidden or there are no screen files or task
// runner; the flag then waits for display or displayIfNeeded.
void NSWindow::setViewsNeedDisplay(bool needs) {
  views_need_display_ = needs;
  if (!needs || display_posted_ || !visible_ || !mac::ScreenFiles::Get() ||
      !base::SequencedTaskRunner::HasCurrentDefault()) {
    return;
  }
  display_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](mac::Weak<NSWindow> window) {
                       // The task holds the window weakly and does nothing once it is gone. The
                       // posted mark is cleared before drawing, so a request made meanwhile can
                       // post again. If display already ran in between, the need is gone and
                       // displayIfNeeded does nothing.
                       if (NSWindow* w = window.get()) {
                         w->display_posted_ = false;
                         w->displayIfNeeded();
                       }
                     },
                     mac::Weak<NSWindow>(this)));
}

void NSWindow::displayIfNeeded() {
  if (views_need_display_ && visible_) {
    display();
  }
}

NSView* NSWindow::MouseTarget(NSEvent* event) const {
  if (!content_view_) {
    return nullptr;
  }
  // The content view's superview coordinates are the window's.
  return content_view_->hitTest(event->locationInWindow());
}

bool NSWindow::performKeyEquivalent(NSEvent* event) {
  mac::Strong<NSView> content(contentView());
  return content && content->performKeyEquivalent(event);
}

void NSWindow::sendEvent(NSEvent* event) {
  mac::Strong<NSWindow> hold(this);
  mac::Strong<NSEvent> hold_event(event);
  // A window under a sheet takes no presses and no keys.
  if (attached_sheet_) {
    // Mouse releases, moves and scrolling still pass. Left drags and releases then find no view,
    // because AttachSheet has cleared the pressed one.
    switch (event->type()) {
      case NSEventTypeLeftMouseDown:
      case NSEventTypeRightMouseDown:
      case NSEventTypeOtherMouseDown:
      case NSEventTypeKeyDown:
      case NSEventTypeKeyUp:
        return;
      default:
        break;
    }
  }
  switch (event->type()) {
    case NSEventTypeLeftMouseDown:
    case NSEventTypeRightMouseDown:
    case NSEventTypeOtherMouseDown: {
      mac::Strong<NSView> view(MouseTarget(event));
      // Read before makeKeyWindow can change it, as the first-click rule below asks about the
      // state before the press.
      const bool was_key = isKeyWindow();
      // Only a left press makes the window key. When it takes key status only if needed, the view
      // under the pointer must ask for it, and a press on no view does not count.
      if (event->type() == NSEventTypeLeftMouseDown && !was_key &&
          (!becomes_key_only_if_needed_ ||
           (view && view->needsPanelToBecomeKey()))) {
        makeKeyWindow();
      }
      if (!view) {
        return;
      }
      // The first click into a window that was not key only activates it,
      // unless the view takes it.
      if (!was_key && !view->acceptsFirstMouse(event) &&
          !(style_mask_ & NSWindowStyleMaskNonactivatingPanel)) {
        return;
      }
      if (event->type() == NSEventTypeLeftMouseDown) {
        // Remembered so that drags and the release reach the pressed view even after the pointer
        // has left it. The other buttons are not tracked: their releases go to the view under the
        // pointer at that time.
        mouse_down_view_ = view.get();
        view->mouseDown(event);
      } else if (event->type() == NSEventTypeRightMouseDown) {
        view->rightMouseDown(event);
      } else {
        view->otherMouseDown(event);
      }
      return;
    }
    case NSEventTypeLeftMouseDragged:
      if (mac::Strong<NSView> view = mouse_down_view_.Lock()) {
        view->mouseDragged(event);
      }
      return;
    case NSEventTypeLeftMouseUp:
      if (mac::Strong<NSView> view = mouse_down_view_.Lock()) {
        // Cleared before mouseUp runs, so the code called from there finds no press in progress.
        mouse_down_view_ = nullptr;
        view->mouseUp(event);
      }
      return;
    case NSEventTypeRightMouseUp:
    case NSEventTypeOtherMouseUp:
      if (mac::Strong<NSView> view{MouseTarget(event)}) {
        event->type() == NSEventTypeRightMouseUp ? view->rightMouseUp(event)
                                                 : view->otherMouseUp(event);
      }
      return;
    case NSEventTypeScrollWheel:
    case NSEventTypeMagnify:
      if (mac::Strong<NSView> view{MouseTarget(event)}) {
        event->type() == NSEventTypeScrollWheel ? view->scrollWheel(event)
                                                : view->magnifyWithEvent(event);
      }
      return;
    case NSEventTypeKeyDown:
      if (mac::Strong<NSResponder> responder{firstResponder()}) {
        responder->keyDown(event);
      }
      return;
    case NSEventTypeKeyUp:
      if (mac::Strong<NSResponder> responder{firstResponder()}) {
        responder->keyUp(event);
      }
      return;
    default:
      return;
  }
}

void NSWindow::keyDown(NSEvent* event) {
  switch (event->keyCode()) {
    case kVK_Return:
    case kVK_ANSI_KeypadEnter:
      if (mac::Strong<NSButton> button{defaultButton()}) {
        button->performClick(nullptr);
      }
      return;
    case kVK_Escape:
      cancelOperation(nullptr);
      return;
    case kVK_Tab:
      if (event->modifierFlags() & NSEventModifierFlagShift) {
        selectPreviousKeyView(nullptr);
      } else {
        selectNextKeyView(nullptr);
      }
      return;
    default:
      return;
  }
}

void NSWindow::UpdateTrackingAreas(NSEvent* event) {
  if (!content_view_) {
    return;
  }
  const NSPoint screen_point = event->locationInScreen();
  // If NSApp names another window at this point, the pointer counts as outside every area here,
  // and active areas it was in get their exit.
  const bool pointer_here =
      visible_ && NSApp->WindowAtScreenPoint(screen_point) == this;
  const NSPoint in_window = convertPointFromScreen(screen_point);
  // The views are gathered and held before any owner is called, since owners may change the tree.
  // A view taken out meanwhile fails the window check below and counts as outside.
  std::vector<mac::Strong<NSView>> views;
  std::vector<NSView*> stack{content_view_.get()};
  while (!stack.empty()) {
    NSView* view = stack.back();
    stack.pop_back();
    views.push_back(mac::Strong<NSView>(view));
    for (const auto& sub : view->subviews()) {
      stack.push_back(sub.get());
    }
  }
  for (const auto& view : views) {
    // Walks a copy of the list, because an owner may add or remove areas of the view while it is
    // called.
    for (const auto& area :
         std::vector<mac::Strong<NSTrackingArea>>(view->trackingAreas())) {
      const unsigned options = area->options();
      // One activity option that holds is enough, and an area with none of them stays inactive.
      bool active = (options & NSTrackingActiveAlways) != 0;
      if (options & NSTrackingActiveInKeyWindow) {
        active = active || (isKeyWindow() && NSApp->isActive());
      }
      if (options & NSTrackingActiveInActiveApp) {
        active = active || NSApp->isActive();
      }
      if (options & NSTrackingActiveWhenFirstResponder) {
        active = active || firstResponder() == view.get();
      }
      const NSRect rect = (options & NSTrackingInVisibleRect)
                              ? view->visibleRect()
                              : area->rect();
      const bool inside =
          active && pointer_here && view->window() == this &&
          !view->isHiddenOrHasHiddenAncestor() &&
          NSPointInRect(view->convertPointFromView(in_window, nullptr), rect);
      // An area that turns inactive forgets the pointer without an exited event. If it becomes
      // active again under the pointer, that counts as a new entry.
      if (!active) {
        area->inside = false;
        continue;
      }
      // Needs the old area->inside, which is replaced further down. On the event that enters, an
      // owner that asked for all three gets mouseMoved, cursorUpdate and then mouseEntered.
      const bool entered = inside && !area->inside;
      if (inside && event->type() == NSEventTypeMouseMoved &&
          (options & NSTrackingMouseMoved)) {
        if (mac::Strong<NSResponder> owner{area->owner()}) {
          owner->mouseMoved(event);
        }
      }
      if (entered && (options & NSTrackingCursorUpdate)) {
        if (mac::Strong<NSResponder> owner{area->owner()}) {
          owner->cursorUpdate(event);
        }
      }
      // The state is kept even for areas that want no crossings; otherwise cursorUpdate would come
      // on every event instead of once per entry.
      if (inside == area->inside ||
          !(options & NSTrackingMouseEnteredAndExited)) {
        area->inside = inside;
        continue;
      }
      // Stored before the owner is called, so a nested update from there does not report the same
      // crossing again.
      area->inside = inside;
      if (NSResponder* owner = area->owner()) {
        mac::Strong<NSResponder> hold(owner);
        // The owner gets an entered or exited event naming the area.
        mac::Strong<NSEvent> crossing = mac::Make<NSEvent>(
            inside ? NSEventTypeMouseEntered : NSEventTypeMouseExited,
            event->timestampTicks());
        crossing->SetWindow(this);
        crossing->set_screen_location(screen_point);
        crossing->set_modifier_flags(event->modifierFlags());
        crossing->SetTrackingArea(area.get());
        inside ? owner->mouseEntered(crossing.get())
               : owner->mouseExited(crossing.get());
      }
    }
  }
  if (pointer_here && event->type() == NSEventTypeMouseMoved) {
    if (NSCursor* cursor = cursorAtPoint(in_window)) {
      cursor->set();
    }
  }
}

// Goes from the view under the point up to the content view and takes the first cursor rect that
// contains it, so an inner view wins over the ones around it. Each view visited throws its rects
// away and makes them anew, so they fit the present layout, and resetCursorRects runs often.
NSCursor* NSWindow::cursorAtPoint(NSPoint point) const {
  if (!content_view_) {
    return nullptr;
  }
  // The content view's superview coordinates are the window's.
  NSView* hit = content_view_->hitTest(point);
  for (NSView* view = hit; view; view = view->superview()) {
    view->discardCursorRects();
    view->resetCursorRects();
    const NSPoint local = view->convertPointFromView(point, nullptr);
    for (const NSView::CursorRect& rect : view->cursorRects()) {
      if (NSPointInRect(local, rect.rect)) {
        return rect.cursor;
      }
    }
    if (view == content_view_.get()) {
      break;
    }
  }
  return nullptr;
}

void NSWindow::ViewLeaving(NSView* view) {
  // Looks for descendants because the focus or the press may lie deep inside the leaving view.
  // KeyViewOf turns a field editor into its field, so the focus also goes when the edited field
  // leaves.
  if (NSView* key_view = KeyViewOf(first_responder_.get())) {
    if (key_view->isDescendantOf(view)) {
      makeFirstResponder(nullptr);
    }
  }
  if (NSView* down = mouse_down_view_.get()) {
    if (down->isDescendantOf(view)) {
      mouse_down_view_ = nullptr;
    }
  }
}

NSPoint NSWindow::mouseLocationOutsideOfEventStream() const {
  return convertPointFromScreen(NSEvent::mouseLocation());
}

// The constructor fills these slots only for titled windows, so other windows give null, as does a
// value out of range.
NSButton* NSWindow::standardWindowButton(NSWindowButton button) const {
  const size_t index = static_cast<size_t>(button);
  return index < standard_buttons_.size() ? standard_buttons_[index].get()
                                          : nullptr;
}

void NSWindow::setFrameOrigin(NSPoint origin) {
  setFrame({origin, frame_.size}, false);
}

NSAccessibilityObject NSWindow::accessibilityAttributeValue(
    std::string_view attribute) const {
  if (attribute == NSAccessibilityPositionAttribute) {
    return frame_.origin;
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    return frame_.size;
  }
  if (attribute == NSAccessibilityTitleAttribute) {
    return title_;
  }
  return std::monostate();
}

void NSWindow::accessibilitySetValue(const NSAccessibilityObject& value,
                                     std::string_view attribute) {
  if (attribute == NSAccessibilityPositionAttribute) {
    if (const NSPoint* point = std::get_if<NSPoint>(&value)) {
      setFrameOrigin(*point);
    }
    return;
  }
  if (attribute == NSAccessibilitySizeAttribute) {
    const NSSize* size = std::get_if<NSSize>(&value);
    if (size && std::isfinite(size->width) && std::isfinite(size->height)) {
      // Raises each side to the minimum on its own: with a minimum of 200 by 100, a request for
      // 150 by 300 gives 200 by 300. The origin stays, so the window grows up and to the right.
      setFrame({frame_.origin,
                {std::max(size->width, min_size_.width),
                 std::max(size->height, min_size_.height)}},
               true);
    }
  }
}

void NSWindow::beginSheet(NSWindow* sheet, SheetHandler handler) {
  // A sheet that is refused here, or found waiting already below, is ignored without its handler
  // being run.
  if (!sheet || sheet == this || sheet->isSheet() || sheet->isVisible() ||
      sheet == attached_sheet_.get()) {
    return;
  }
  for (const PendingSheet& waiting : pending_sheets_) {
    if (waiting.sheet.get() == sheet) {
      return;
    }
  }
  if (attached_sheet_) {
    pending_sheets_.push_back(
        PendingSheet{mac::Strong<NSWindow>(sheet), std::move(handler)});
    return;
  }
  AttachSheet(mac::Strong<NSWindow>(sheet), std::move(handler));
}

void NSWindow::AttachSheet(mac::Strong<NSWindow> sheet, SheetHandler handler) {
  const NSRect parent = frame_;
  const NSSize size = sheet->frame().size;
  // Centers the sheet and hangs it from the parent's top edge. For a parent at (100, 100) of 400
  // by 300 and a sheet of 200 by 150, x is 100 + 200 / 2 = 200 and y is 400 - 150 = 250.
  sheet->setFrame(
      NSMakeRect(parent.origin.x + (parent.size.width - size.width) / 2,
                 NSMaxY(parent) - size.height, size.width, size.height),
      false);
  // The links are made before the sheet is ordered front, so code that runs as it appears already
  // finds it attached.
  sheet->sheet_parent_ = this;
  attached_sheet_ = sheet;
  sheet_handler_ = std::move(handler);
  mouse_down_view_ = nullptr;
  sheet->makeKeyAndOrderFront(nullptr);
  setViewsNeedDisplay(true);
}

void NSWindow::endSheet(NSWindow* sheet, NSModalResponse code) {
  if (!sheet || sheet != attached_sheet_.get()) {
    return;
  }
  mac::Strong<NSWindow> hold(this);
  // Sheet and handler are moved out before anything else runs. A second endSheet for the same
  // sheet then stops at the check above, and the handler is free to begin another sheet.
  mac::Strong<NSWindow> ended = std::move(attached_sheet_);
  SheetHandler handler = std::move(sheet_handler_);
  // Read before orderOut, which gives up key status. The parent takes it back only if the sheet
  // had it.
  const bool had_key = ended->isKeyWindow();
  ended->sheet_parent_ = nullptr;
  ended->orderOut(nullptr);
  if (had_key && visible_) {
    makeKeyWindow();
  }
  setViewsNeedDisplay(true);
  if (handler) {
    std::move(handler).Run(code);
  }
  // A sheet begun by the handler has been attached at once and goes ahead of those waiting, which
  // then stay until it ends. Otherwise the one that has waited longest comes next.
  if (!attached_sheet_ && !pending_sheets_.empty()) {
    PendingSheet next = std::move(pending_sheets_.front());
    pending_sheets_.erase(pending_sheets_.begin());
    AttachSheet(std::move(next.sheet), std::move(next.handler));
  }
}
