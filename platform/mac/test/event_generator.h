// Synthetic input for tests: queues timestamped events and dispatches them
// as the application would, moving mock time to each event's time.
#ifndef MAC_TEST_EVENT_GENERATOR_H_
#define MAC_TEST_EVENT_GENERATOR_H_

#include <string>

#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_view.h"

namespace mac::test {

class EventGenerator {
 public:
  // `environment` uses mock time; the generator moves it.
  explicit EventGenerator(base::test::TaskEnvironment* environment);
  EventGenerator(const EventGenerator&) = delete;
  EventGenerator& operator=(const EventGenerator&) = delete;
  ~EventGenerator();

  // The screen point at the middle of `view`.
  static NSPoint CenterOf(const NSView* view);

  // Queues events at the current script time (now, plus every Wait so far).
  void MoveTo(NSPoint screen_point);
  void PressLeft(uint64_t modifiers = 0, int click_count = 1);
  void ReleaseLeft();
  void PressRight();
  void PressOther();
  // Empty `characters` become those the key types (CharactersOfKey).
  void Key(uint16_t key_code,
           std::u16string characters,
           uint64_t modifiers = 0);
  // What Space, Delete, Forward Delete, Home, End, the page keys and F2
  // type; empty for other keys (give their characters to Key).
  static std::u16string CharactersOfKey(uint16_t key_code);
  // The keyboard now holds `modifiers` (a flags-changed event), as
  // CGEventSourceFlagsState reports once it is dispatched.
  void HoldModifiers(uint64_t modifiers);
  // One key-down per character.
  void Type(const std::u16string& text);
  void Scroll(double dx, double dy, bool precise, bool inverted);
  void Magnify(double magnification);
  // Later events come this much later.
  void Wait(base::TimeDelta delay);

  // Dispatches the queued events in order.
  void Run();

  // An input method's composition in the key window's field editor,
  // after the queued events: `Compose` marks `text` (replacing the marked
  // text, or the selection), `CommitComposition` commits it as typed,
  // `AbandonComposition` drops it. Nothing without a field editor.
  void Compose(const std::u16string& text);
  void CommitComposition();
  void AbandonComposition();

  // A whole click (or Control-click) at the middle of `view`, dispatched.
  void ClickView(const NSView* view, uint64_t modifiers = 0);
  void PressKey(uint16_t key_code,
                std::u16string characters = u"",
                uint64_t modifiers = 0);

 private:
  mac::Strong<NSEvent> Make(NSEventType type);

  base::test::TaskEnvironment* const environment_;
  base::TimeTicks script_time_;
  NSPoint pointer_;
  bool left_down_ = false;
  uint64_t left_modifiers_ = 0;
};

// Puts the toolkit back as a fresh process has it: no key window, no
// monitors, no queued events, no timers, the default screen, active, no
// recorded animations, motion not reduced, the default system version, no
// modifier key held.
void ResetAppKitForTesting();

}  // namespace mac::test

#endif  // MAC_TEST_EVENT_GENERATOR_H_
