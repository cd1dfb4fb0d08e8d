/*
 * Keeps the one toast a window shows, with its timer, its action and its callbacks, and pushes
 * each new state to the view. Show replaces the current toast; a timeout, an owner's close, an
 * action or a dismissal ends it through Hide, which pushes an empty toast. A serial names each
 * toast, so calls meant for an earlier one have no effect. Callbacks are moved out of the object
 * before they run, since they may call back into it. The helpers at the top build requests and
 * split text into plain and key segments.
 */
#include "halvex/browser/window/shell_toasts.h"

#include <string_view>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace halvex {

ShellToast::ShellToast() = default;
ShellToast::ShellToast(const ShellToast&) = default;
ShellToast& ShellToast::operator=(const ShellToast&) = default;
ShellToast::ShellToast(ShellToast&&) noexcept = default;
ShellToast& ShellToast::operator=(ShellToast&&) noexcept = default;
ShellToast::~ShellToast() = default;

ShellToastRequest::ShellToastRequest() = default;
ShellToastRequest::ShellToastRequest(ShellToastRequest&&) noexcept = default;
ShellToastRequest& ShellToastRequest::operator=(ShellToastRequest&&) noexcept =
    default;
ShellToastRequest::~ShellToastRequest() = default;

// Position counts as well as content: the same toast with another pane, edge or offset is not
// equal.
bool ShellToastEquals(const ShellToast& a, const ShellToast& b) {
  return a.serial == b.serial && a.tab_id == b.tab_id && a.icon == b.icon &&
         a.text == b.text && a.action_text == b.action_text &&
         a.spoken_hint == b.spoken_hint && a.dark == b.dark &&
         a.pane == b.pane && a.edge == b.edge && a.offset == b.offset;
}

namespace {

// The Control, Option, Shift and Command signs. Each is a single code unit, so the caller can test
// and cut off one unit.
bool IsModifierSign(char16_t c) {
  return c == u'\u2303' || c == u'\u2325' || c == u'\u21E7' || c == u'\u2318';
}

// Length in code units of the first character: a surrogate pair is one
// character, a lone surrogate is one unit.
size_t FirstCharLength(std::u16string_view text) {
  if (text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF &&
      text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
    return 2;
  }
  return text.empty() ? 0 : 1;
}

void AppendKeyPiece(std::u16string_view piece,
                    std::vector<ShellToastSegment>& out) {
  while (!piece.empty()) {
    const size_t first = FirstCharLength(piece);
    // Tested before the split at plus signs, so a last "+" is kept as a key: "⌘+" gives "⌘" and
    // "+".
    if (first == piece.size()) {
      out.push_back({std::u16string(piece), true});
      return;
    }
    if (!IsModifierSign(piece[0])) {
      break;
    }
    out.push_back({std::u16string(piece.substr(0, 1)), true});
    piece.remove_prefix(1);
  }
  // What remains is split into named keys, so "Ctrl+Tab" gives "Ctrl" and "Tab". With "⇧⌘T" the
  // loop above has already returned all three keys.
  for (std::u16string_view part : base::SplitStringPiece(
           piece, u"+", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    out.push_back({std::u16string(part), true});
  }
}

}  // namespace

ShellToastRequest PlainToast(int32_t icon,
                             std::u16string text,
                             std::u16string action_text,
                             base::OnceClosure action) {
  ShellToastRequest request;
  request.icon = icon;
  request.text.push_back(ShellToastSegment{std::move(text), false});
  request.action_text = std::move(action_text);
  request.action = std::move(action);
  return request;
}

std::vector<ShellToastSegment> SplitToastText(const std::u16string& text) {
  std::vector<ShellToastSegment> segments;
  // Empty pieces are kept because the position decides the kind: odd pieces lie between two bars.
  const std::vector<std::u16string_view> pieces = base::SplitStringPiece(
      text, u"|", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i].empty()) {
      continue;
    }
    // A key piece needs a closing bar. "Press |⌘T|" splits into three pieces and the middle one is
    // keys; in "a|b" the "b" is the last piece, so it stays plain text.
    const bool key_piece = (i % 2 == 1) && i + 1 < pieces.size();
    if (key_piece) {
      AppendKeyPiece(pieces[i], segments);
    } else {
      segments.push_back({std::u16string(pieces[i]), false});
    }
  }
  return segments;
}

ShellToasts::ShellToasts(PushCallback push,
                         ActiveTabCallback active_tab,
                         HoldTest hold_test)
    : push_(std::move(push)),
      active_tab_(std::move(active_tab)),
      hold_test_(std::move(hold_test)) {}

ShellToasts::~ShellToasts() = default;

int32_t ShellToasts::Show(ShellToastRequest request) {
  // Taken out now because dismissed_ is overwritten below; it runs at the end, when the new toast
  // is in place.
  base::OnceCallback<void(int32_t)> previous_dismissed = std::move(dismissed_);
  dismissed_.Reset();

  serial_counter_ += 1;
  current_ = ShellToast();
  current_.serial = serial_counter_;
  // A tab id of 0 in the request means the active tab.
  current_.tab_id = request.tab_id != 0 ? request.tab_id
                                        : (active_tab_ ? active_tab_.Run() : 0);
  current_.icon = request.icon;
  current_.text = std::move(request.text);
  current_.dark = request.dark;

  // A button needs both a text and a callback; with only one of them the toast is plain.
  const bool has_action = !request.action_text.empty() && request.action;
  if (has_action) {
    current_.action_text = request.action_text;
    action_ = std::move(request.action);
  } else {
    action_.Reset();
  }
  dismissed_ = std::move(request.dismissed);
  shown_ = std::move(request.shown);
  hovered_ = false;

  base::TimeDelta duration;
  // The hold test is asked only for a toast with an action and no duration of its own. A held
  // toast gets a zero duration, which Start takes as no timeout.
  if (!has_action || request.duration || !hold_test_) {
    held_ = false;
    duration = request.duration.value_or(has_action ? kActionDuration
                                                    : kPlainDuration);
  } else {
    held_ = hold_test_.Run();
    duration = held_ ? base::TimeDelta() : kActionDuration;
  }

  deferred_duration_.reset();
  // The timer starts now as well, and OnShown starts it again with the full duration, so the time
  // before the toast appears is not taken from it.
  if (request.restart_on_show) {
    deferred_duration_ = duration;
  }
  Start(duration);
  // Copied before the callbacks run, because they may show another toast and change current_. The
  // caller gets the serial of its own toast and can ask IsCurrent whether it is still up.
  const int32_t serial = current_.serial;
  push_.Run(current_);
  if (previous_dismissed) {
    std::move(previous_dismissed).Run(kToastReplaced);
  }
  return serial;
}

bool ShellToasts::IsCurrent(int32_t serial) const {
  // 0 stands for no toast, so it must not match the empty state.
  return serial != 0 && serial == current_.serial;
}

void ShellToasts::Close(int32_t serial) {
  if (IsCurrent(serial)) {
    Hide(kToastClosedByOwner);
  }
}

void ShellToasts::Refresh() {
  push_.Run(current_);
}

void ShellToasts::RunActionFor(int32_t serial) {
  if (!IsCurrent(serial) || !action_) {
    return;
  }
  // Hide clears action_, so the action is taken out first. It runs after Hide, so a toast that the
  // action shows is not hidden again.
  base::OnceClosure action = std::move(action_);
  action_.Reset();
  Hide(kToastActionRun);
  std::move(action).Run();
}

bool ShellToasts::RunAction() {
  if (current_.serial == 0 || !action_) {
    return false;
  }
  RunActionFor(current_.serial);
  return true;
}

bool ShellToasts::DismissHeld() {
  if (current_.serial == 0 || !held_) {
    return false;
  }
  Hide(kToastHeldDismissed);
  return true;
}

void ShellToasts::SetHovered(int32_t serial, bool hovered) {
  if (!IsCurrent(serial) || hovered == hovered_) {
    return;
  }
  hovered_ = hovered;
  // Hovering does not stop the timer. If the timer ran out meanwhile, the toast gets a short new
  // delay; otherwise the running timer simply goes on.
  if (!hovered && expired_while_hovered_) {
    Start(kAfterHover);
  }
}

void ShellToasts::OnShown(int32_t serial) {
  if (!IsCurrent(serial)) {
    return;
  }
  if (deferred_duration_) {
    const base::TimeDelta duration = *deferred_duration_;
    deferred_duration_.reset();
    // If the timer already ran out under the pointer, the end of the hover starts the next delay
    // instead.
    if (!expired_while_hovered_) {
      Start(duration);
    }
  }
  if (shown_) {
    // Moved out before it runs, so a second OnShown for the same toast does not call it again.
    base::OnceClosure shown = std::move(shown_);
    shown_.Reset();
    std::move(shown).Run();
  }
}

void ShellToasts::Start(base::TimeDelta delay) {
  expired_while_hovered_ = false;
  // Zero means the toast stays until something else ends it, so a timer left from the toast before
  // must be stopped too.
  if (delay.is_zero()) {
    timer_.Stop();
    return;
  }
  timer_.Start(FROM_HERE, delay,
               base::BindOnce(&ShellToasts::OnTimer, base::Unretained(this)));
}

void ShellToasts::OnTimer() {
  // The toast stays while the pointer is on it; the flag lets SetHovered finish the job.
  if (hovered_) {
    expired_while_hovered_ = true;
    return;
  }
  Hide(kToastTimedOut);
}

void ShellToasts::Hide(int32_t reason) {
  // With no toast there is nothing to push and nobody to tell.
  if (current_.serial == 0) {
    return;
  }
  base::OnceCallback<void(int32_t)> dismissed = std::move(dismissed_);
  dismissed_.Reset();
  action_.Reset();
  shown_.Reset();
  deferred_duration_.reset();
  timer_.Stop();
  held_ = false;
  expired_while_hovered_ = false;
  // All state is cleared before the push and the dismissed callback, so a toast shown from either
  // of them is not wiped out here.
  current_ = ShellToast();
  push_.Run(current_);
  if (dismissed) {
    std::move(dismissed).Run(reason);
  }
}

}  // namespace halvex
