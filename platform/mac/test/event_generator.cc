/*
 * Scripts mouse, keyboard, scroll and composition input as application events on mock time. The
 * queueing methods go through Make, which stamps an event with the script time and the pointer's
 * place. Wait moves only the script time, and Run hands the queue to the application, whose clock
 * hook, set by the constructor, brings mock time up to the events. The composition methods,
 * ClickView and PressKey call Run themselves.
 */
#include "mac/test/event_generator.h"

#include "base/functional/bind.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_menu.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/quartz/cg_event_source.h"

namespace mac::test {

EventGenerator::EventGenerator(base::test::TaskEnvironment* environment)
    : environment_(environment), script_time_(base::TimeTicks::Now()) {
  NSApp->SetEventClockForTesting(base::BindRepeating(
      [](base::test::TaskEnvironment* environment, base::TimeTicks when,
         bool nested) {
        const base::TimeDelta delta = when - base::TimeTicks::Now();
        // Events stamped now or earlier need no step, and mock time cannot go back.
        if (delta <= base::TimeDelta()) {
          return;
        }
        // Advancing the clock runs no tasks, whereas fast-forwarding also runs those that fall due
        // on the way.
        if (nested) {
          environment->AdvanceClock(delta);
        } else {
          environment->FastForwardBy(delta);
        }
      },
      environment_));
}

EventGenerator::~EventGenerator() {
  // The hook holds a plain pointer to the environment, so it is removed here, and the environment
  // must outlive the generator.
  NSApp->SetEventClockForTesting(NSApplication::EventClock());
}

NSPoint EventGenerator::CenterOf(const NSView* view) {
  const NSRect in_window = view->convertRectToView(view->bounds(), nullptr);
  const NSPoint middle{NSMidX(in_window), NSMidY(in_window)};
  NSWindow* window = view->window();
  // Without a window there is no screen place to convert to, so the middle is returned as it is.
  return window ? window->convertPointToScreen(middle) : middle;
}

mac::Strong<NSEvent> EventGenerator::Make(NSEventType type) {
  // Mock time may have passed the script, after a fast-forward in the test for example. Catching
  // up keeps new events from being stamped in the past.
  if (script_time_ < base::TimeTicks::Now()) {
    script_time_ = base::TimeTicks::Now();
  }
  mac::Strong<NSEvent> event = mac::Make<NSEvent>(type, script_time_);
  event->set_screen_location(pointer_);
  // Posted before the callers add modifiers, keys or click counts, so they must set those on the
  // returned event before Run dispatches it.
  NSApp->postEvent(event.get(), /*at_start=*/false);
  return event;
}

void EventGenerator::MoveTo(NSPoint screen_point) {
  pointer_ = screen_point;
  // Press, move and release in that order therefore script a drag.
  Make(left_down_ ? NSEventTypeLeftMouseDragged : NSEventTypeMouseMoved);
}

void EventGenerator::PressLeft(uint64_t modifiers, int click_count) {
  // Set when the press is queued, not when it is dispatched, so moves and the release queued next
  // already see it.
  left_down_ = true;
  left_modifiers_ = modifiers;
  mac::Strong<NSEvent> event = Make(NSEventTypeLeftMouseDown);
  event->set_modifier_flags(modifiers);
  event->set_click_count(click_count);
}

void EventGenerator::ReleaseLeft() {
  left_down_ = false;
  // The keys held for the press are still held when the button goes up.
  Make(NSEventTypeLeftMouseUp)->set_modifier_flags(left_modifiers_);
  left_modifiers_ = 0;
}

void EventGenerator::PressRight() {
  // Press and release share one time and place, and left_down_ is left alone, so a right click
  // does not turn later moves into drags.
  Make(NSEventTypeRightMouseDown)->set_click_count(1);
  Make(NSEventTypeRightMouseUp);
}

void EventGenerator::PressOther() {
  Make(NSEventTypeOtherMouseDown)->set_click_count(1);
  Make(NSEventTypeOtherMouseUp);
}

std::u16string EventGenerator::CharactersOfKey(uint16_t key_code) {
  switch (key_code) {
    case kVK_Space:
      return u" ";
    case kVK_Delete:
      return std::u16string(1, NSDeleteCharacter);
    case kVK_Home:
      return std::u16string(1, NSHomeFunctionKey);
    case kVK_PageUp:
      return std::u16string(1, NSPageUpFunctionKey);
    case kVK_ForwardDelete:
      return std::u16string(1, NSDeleteFunctionKey);
    case kVK_End:
      return std::u16string(1, NSEndFunctionKey);
    case kVK_F2:
      return std::u16string(1, NSF2FunctionKey);
    case kVK_PageDown:
      return std::u16string(1, NSPageDownFunctionKey);
    default:
      return u"";
  }
}

void EventGenerator::Key(uint16_t key_code,
                         std::u16string characters,
                         uint64_t modifiers) {
  // A key that CharactersOfKey does not know keeps its empty string.
  if (characters.empty()) {
    characters = CharactersOfKey(key_code);
  }
  mac::Strong<NSEvent> event = Make(NSEventTypeKeyDown);
  event->set_modifier_flags(modifiers);
  event->set_key(key_code, characters, characters);
}

void EventGenerator::HoldModifiers(uint64_t modifiers) {
  Make(NSEventTypeFlagsChanged)->set_modifier_flags(modifiers);
}

void EventGenerator::Type(const std::u16string& text) {
  for (char16_t c : text) {
    // The key code is 0 for each character, so only the characters tell these events apart.
    Key(0, std::u16string(1, c));
  }
}

void EventGenerator::Scroll(double dx, double dy, bool precise, bool inverted) {
  Make(NSEventTypeScrollWheel)->set_scroll(dx, dy, precise, inverted);
}

void EventGenerator::Magnify(double magnification) {
  Make(NSEventTypeMagnify)->set_magnification(magnification);
}

void EventGenerator::Wait(base::TimeDelta delay) {
  // The delay counts from now if mock time is ahead of the script. Two waits of 100 ms in a row
  // add up to 200 ms, but mock time follows only when a later event is run.
  if (script_time_ < base::TimeTicks::Now()) {
    script_time_ = base::TimeTicks::Now();
  }
  script_time_ += delay;
}

void EventGenerator::Run() {
  NSApp->RunQueuedEvents();
}

namespace {

// The field editor of the key window while it edits a field.
mac::Strong<NSTextView> KeyFieldEditor() {
  NSWindow* window = NSApp->keyWindow();
  // Null without a key window, when its first responder is not a text view, or when that text view
  // edits no field; the callers then do nothing.
  auto* editor =
      window ? dynamic_cast<NSTextView*>(window->firstResponder()) : nullptr;
  return mac::Strong<NSTextView>(editor && editor->editedField() ? editor
                                                                 : nullptr);
}

}  // namespace

void EventGenerator::Compose(const std::u16string& text) {
  // Queued clicks and keys go first, as they may be what puts the editor in place.
  Run();
  if (mac::Strong<NSTextView> editor = KeyFieldEditor()) {
    editor->setMarkedText(text);
  }
}

void EventGenerator::CommitComposition() {
  Run();
  if (mac::Strong<NSTextView> editor = KeyFieldEditor()) {
    editor->unmarkText();
  }
}

void EventGenerator::AbandonComposition() {
  Run();
  if (mac::Strong<NSTextView> editor = KeyFieldEditor()) {
    editor->AbandonMarkedText();
  }
}

void EventGenerator::ClickView(const NSView* view, uint64_t modifiers) {
  MoveTo(CenterOf(view));
  // The release repeats these modifiers from left_modifiers_, while the move before it carries
  // none.
  PressLeft(modifiers);
  ReleaseLeft();
  Run();
}

void EventGenerator::PressKey(uint16_t key_code,
                              std::u16string characters,
                              uint64_t modifiers) {
  Key(key_code, std::move(characters), modifiers);
  Run();
}

void ResetAppKitForTesting() {
  NSApp->ResetForTesting();
  NSRunLoop::currentRunLoop()->ResetForTesting();
  NSScreen::ResetForTesting();
  NSEvent::SetMouseLocation({0, 0});
  NSAnimationContext::ResetForTesting();
  NSMenu::ResetPopUpsForTesting();
  NSWorkspace::sharedWorkspace()->ResetForTesting();
  mac::SetMacOSMajorVersionForTesting(0);
  // The flags are global to the process, so a modifier held at the end of one test would otherwise
  // still be held in the next.
  mac::SetEventSourceFlagsState(0);
  // The result is dropped on purpose: taking the notifications keeps them from showing up in the
  // next test.
  mac::TakePostedAccessibilityNotificationsForTesting();
  NSCursor::ResetForTesting();
}

}  // namespace mac::test
