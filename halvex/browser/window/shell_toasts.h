// The window's single toast: a short message over the page, optionally with
// one action button, that fades after a few seconds. A new toast replaces
// the shown one. Toasts with an action stay until dismissed for users who
// work with the keyboard or VoiceOver.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TOASTS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TOASTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "ui/gfx/geometry/rect.h"

namespace halvex {

// One run of toast text; `key` runs are drawn as key caps.
struct ShellToastSegment {
  std::u16string text;
  bool key = false;

  friend bool operator==(const ShellToastSegment&,
                         const ShellToastSegment&) = default;
};

// The record the page overlay draws. Serial 0 hides the toast.
struct ShellToast {
  ShellToast();
  ShellToast(const ShellToast&);
  ShellToast& operator=(const ShellToast&);
  ShellToast(ShellToast&&) noexcept;
  ShellToast& operator=(ShellToast&&) noexcept;
  ~ShellToast();

  int32_t serial = 0;
  int32_t tab_id = 0;
  // 0 none, 1 copy, 2 link, 3 check mark, 4 info, 5 download, 6 expand,
  // 7 mouse.
  int32_t icon = 0;
  std::vector<ShellToastSegment> text;
  std::u16string action_text;
  std::u16string spoken_hint;
  bool dark = false;
  gfx::Rect pane;
  int32_t edge = 0;
  int32_t offset = 0;
};

// Field by field, segments element by element.
bool ShellToastEquals(const ShellToast& a, const ShellToast& b);

// Why a toast went; the argument of a request's `dismissed` callback.
enum ShellToastCloseReason : int32_t {
  kToastTimedOut = 0,
  kToastActionRun = 1,
  kToastReplaced = 2,
  kToastClosedByOwner = 3,
  kToastHeldDismissed = 4,
};

struct ShellToastRequest {
  ShellToastRequest();
  ShellToastRequest(ShellToastRequest&&) noexcept;
  ShellToastRequest& operator=(ShellToastRequest&&) noexcept;
  ~ShellToastRequest();

  // 0: the page the user works in.
  int32_t tab_id = 0;
  int32_t icon = 0;
  std::vector<ShellToastSegment> text;
  // The button exists only when both are set.
  std::u16string action_text;
  base::OnceClosure action;
  bool dark = false;
  // Absent: 3 s, or 6 s with an action.
  std::optional<base::TimeDelta> duration;
  // Run the full duration again once the view reports the toast on screen.
  bool restart_on_show = false;
  base::OnceClosure shown;
  base::OnceCallback<void(int32_t reason)> dismissed;
};

// Toast icons.
inline constexpr int32_t kToastIconCopy = 1;
inline constexpr int32_t kToastIconCheck = 3;

// A toast of one plain run of text (user text such as a space name is
// never read as key names), with an action when `action_text` is given.
ShellToastRequest PlainToast(int32_t icon,
                             std::u16string text,
                             std::u16string action_text = std::u16string(),
                             base::OnceClosure action = base::OnceClosure());

// Cuts a text at "|" marks: odd pieces that are closed by a later bar are
// key names (split into modifier signs and "+"-separated keys), the others
// plain runs. Empty pieces are skipped.
std::vector<ShellToastSegment> SplitToastText(const std::u16string& text);

class ShellToasts {
 public:
  using PushCallback = base::RepeatingCallback<void(const ShellToast&)>;
  using ActiveTabCallback = base::RepeatingCallback<int()>;
  using HoldTest = base::RepeatingCallback<bool()>;

  static constexpr base::TimeDelta kPlainDuration = base::Seconds(3);
  static constexpr base::TimeDelta kActionDuration = base::Seconds(6);
  static constexpr base::TimeDelta kAfterHover = base::Seconds(1);

  // `hold_test` may be null: then no toast is held.
  ShellToasts(PushCallback push,
              ActiveTabCallback active_tab,
              HoldTest hold_test);
  ShellToasts(const ShellToasts&) = delete;
  ShellToasts& operator=(const ShellToasts&) = delete;
  ~ShellToasts();

  // Shows the toast, replacing the shown one; returns its serial.
  int32_t Show(ShellToastRequest request);
  bool IsCurrent(int32_t serial) const;
  void Close(int32_t serial);
  void Refresh();
  void RunActionFor(int32_t serial);
  bool RunAction();
  bool DismissHeld();
  void SetHovered(int32_t serial, bool hovered);
  void OnShown(int32_t serial);

  const ShellToast& current() const { return current_; }
  bool held() const { return held_; }
  base::WeakPtr<ShellToasts> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  void Start(base::TimeDelta delay);
  void OnTimer();
  void Hide(int32_t reason);

  PushCallback push_;
  ActiveTabCallback active_tab_;
  HoldTest hold_test_;
  ShellToast current_;
  base::OnceClosure action_;
  base::OnceCallback<void(int32_t)> dismissed_;
  base::OnceClosure shown_;
  std::optional<base::TimeDelta> deferred_duration_;
  int32_t serial_counter_ = 0;
  bool held_ = false;
  bool hovered_ = false;
  bool expired_while_hovered_ = false;
  base::OneShotTimer timer_;
  base::WeakPtrFactory<ShellToasts> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TOASTS_H_
