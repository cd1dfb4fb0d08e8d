// The slide between spaces: a two-finger swipe drags the list sideways
// with a live peek of the neighbouring space beside it, a release settles
// into that space or back, and a chosen space plays the same slide alone.
// Left of the first space lies the private space, pulled in with a ring.
#include "halvex/browser/ui/mac/shell_sidebar_slide_mac.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_haptic_feedback.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/quartz/ca_layer.h"

namespace halvex {

namespace {

constexpr double kDecideTravel = 6;
// updatePrivatePeek writes 0.55 out again for the ring, so the two must change together, or the
// ring fills at another point than the one where a release commits.
constexpr double kPrivateThreshold = 0.55;
constexpr double kResistance = 0.25;
constexpr double kFlickWindow = 0.05;
// Points per scroll event, not per second: it is compared with the running mean that handleSwipe
// keeps of the sideways deltas.
constexpr double kFlickSpeed = 6;
constexpr double kFlickTravel = 24;
constexpr double kSettlePerWidth = 0.22;
constexpr double kSettleShortest = 0.08;
constexpr double kSettleInterval = 1.0 / 60;
// How long a finished, committed slide holds its last picture while the new space's rows are still
// on their way.
constexpr base::TimeDelta kArrivalWait = base::Seconds(1);

}  // namespace

// The run loop holds a scheduled timer until it is invalidated, so dropping the returned pointer
// does not stop a repeating one. The caller has to invalidate it.
mac::Strong<NSTimer> ScheduleSidebarTimer(double seconds,
                                          bool repeats,
                                          base::RepeatingClosure block) {
  mac::Strong<NSTimer> timer = NSTimer::timerWithTimeInterval(
      seconds, repeats,
      base::BindRepeating(
          [](const base::RepeatingClosure& block, NSTimer*) { block.Run(); },
          std::move(block)));
  NSRunLoop::currentRunLoop()->addTimer(timer.get(), NSRunLoopCommonModes);
  return timer;
}

std::optional<bool> SidebarSwipeDecision(double travel, double vertical) {
  // The two distances are summed, so 3.5 sideways and 2.5 down already decide. A tie counts as
  // vertical: 3 and 3 give false, and the list scrolls.
  if (vertical + travel < kDecideTravel) {
    return std::nullopt;
  }
  return travel > vertical;
}

double SidebarSwipeOffset(double swipe,
                          double width,
                          bool private_slide,
                          bool has_target) {
  // A negative width would hand std::clamp a lower bound above the upper one, which is undefined
  // behaviour.
  const double w = std::max(width, 0.0);
  if (private_slide) {
    return std::clamp(swipe * 0.5, -w, w);
  }
  if (!has_target) {
    return std::clamp(swipe * kResistance, -kResistance * w, kResistance * w);
  }
  return std::clamp(swipe, -w, w);
}

bool SidebarPrivatePast(double slide_x, double width) {
  return std::abs(slide_x) >= kPrivateThreshold * width;
}

SidebarRelease SidebarReleaseFor(const SidebarReleaseFacts& f) {
  SidebarRelease release;
  // A committed slide ends one full width away, on the side it already leans to.
  const double away = f.slide_x < 0 ? -f.width : f.width;
  if (f.private_slide) {
    // Entering the private space has no target either, so a missing target blocks the commit only
    // in private mode, where it means there is no space to go back to.
    release.commit =
        f.ended && f.private_past && !(f.private_mode && f.target < 0);
  } else {
    // A list dragged one way and then flung back towards rest must not count as a flick into the
    // neighbouring space.
    const bool same_sign = (f.recent >= 0) == (f.slide_x >= 0);
    // At width 240, an offset of -30 with a mean of -10 commits if released 0.02 s after the last
    // movement, but not after 0.06 s. An offset of -20 is too short at any speed.
    const bool flick = f.since_move <= kFlickWindow &&
                       std::abs(f.recent) > kFlickSpeed && same_sign &&
                       std::abs(f.slide_x) > kFlickTravel;
    release.commit = f.ended && f.target >= 0 &&
                     (std::abs(f.slide_x) >= f.width / 2 || flick);
  }
  release.to = release.commit ? away : 0;
  return release;
}

double SidebarSettleDuration(double from,
                             double to,
                             double width,
                             bool reduce_motion) {
  if (reduce_motion) {
    return 0;
  }
  // The pace is constant, with a floor for short ways. At width 240, going from -120 to -240 takes
  // 0.11 s, while -10 to 0 would take about 0.009 s and is raised to 0.08 s.
  return std::max(std::abs(to - from) * kSettlePerWidth / std::max(width, 1.0),
                  kSettleShortest);
}

double SidebarSettleOffset(double from, double to, double t) {
  const double clamped = std::clamp(t, 0.0, 1.0);
  const double rest = 1 - clamped;
  // Most of the way is covered early: from 0 to -240, half the time already gives -210.
  return from + (1 - rest * rest * rest) * (to - from);
}

SidebarSlideFrames SidebarSlideFramesFor(NSRect list_frame,
                                         double slide_x,
                                         double width,
                                         bool next,
                                         bool arrived) {
  // At least 1, because the progress below divides by it.
  const double w = std::max(width, 1.0);
  SidebarSlideFrames frames;
  frames.list = NSOffsetRect(list_frame, slide_x, 0);
  const double progress = std::min(std::abs(slide_x) / w, 1.0);
  frames.list_alpha = arrived ? 0 : 1 - progress;
  // The peek stays exactly one width from the list, so the two move as one strip. At width 240 and
  // an offset of -60, the next space's peek stands at 180 with alpha 0.25, and the list has 0.75.
  frames.peek = NSOffsetRect(list_frame, next ? slide_x + w : slide_x - w, 0);
  frames.peek_alpha = progress;
  return frames;
}

// Choosing a space.

void HalvexSidebarContent::spaceChosen(NSInteger index) {
  // A choice made while another slide is running is dropped, not queued.
  if (!delegate_ || slide_ != 0 || index < 0) {
    return;
  }
  const NSInteger current = currentSpaceIndex();
  // The current space, or an index past the last row, has no peek to slide to and goes straight to
  // the delegate.
  if (index != current && showPeek(index)) {
    slide_target_ = index;
    slide_x_ = 0;
    const double w = bounds().size.width;
    // A later space comes in from the right, so the list leaves to the left. settleTo calls
    // OnSpaceChosen itself for a commit, hence the return before the call below.
    settleTo(current < index ? -w : w, true);
    return;
  }
  delegate_->OnSpaceChosen(static_cast<size_t>(index));
}

void HalvexSidebarContent::privateBackClicked() {
  if (!delegate_ || slide_ != 0) {
    return;
  }
  if (showPeek(private_mode_.back_index)) {
    // This flag makes settleTo call LeavePrivateSpace rather than OnSpaceChosen, so it must be set
    // first. slide_x_ needs no reset, since endSlide leaves it at 0.
    private_slide_ = true;
    slide_target_ = private_mode_.back_index;
    settleTo(-bounds().size.width, true);
    return;
  }
  delegate_->LeavePrivateSpace();
}

// Peeks.

bool HalvexSidebarContent::showPeek(NSInteger index) {
  // The old peek is hidden before the index is checked, so a failed call leaves no peek showing
  // beside the list.
  if (peek_holder_) {
    peek_holder_->setHidden(true);
    peek_holder_ = nullptr;
  }
  if (index < 0 || !delegate_ ||
      index >= static_cast<NSInteger>(space_rows_.size())) {
    return false;
  }
  slide_next_ = currentSpaceIndex() < index;
  mac::Strong<HalvexSidebarPeek> peek;
  // Peeks are kept until the slide ends, so swinging back and forth between two neighbours builds
  // each of them once.
  auto it = peeks_.find(index);
  if (it != peeks_.end()) {
    peek = it->second;
  } else {
    peek = buildPeek(index);
    peeks_[index] = peek;
    addSubview(peek.get(), NSWindowOrderingMode::kBelow, scroll_.get());
    peek->layoutSubtreeIfNeeded();
    // The peek opens at the scroll offset stored under the space's id. The list is the first
    // subview because buildPeek adds it to an empty peek.
    auto offset = offsets_.find(space_rows_[index].id);
    if (offset != offsets_.end() && !peek->subviews().empty()) {
      if (auto* list = dynamic_cast<NSScrollView*>(peek->subviews()[0].get())) {
        scrollList(list, offset->second);
      }
    }
  }
  peek->setHidden(false);
  peek_holder_ = peek;
  return true;
}

mac::Strong<HalvexSidebarPeek> HalvexSidebarContent::buildPeek(
    NSInteger index) {
  const ShellSpacePeek shown =
      delegate_->BuildSpacePeek(static_cast<size_t>(index));
  // The preview is a second sidebar content without a delegate, so it installs no swipe monitor
  // and ignores chosen spaces. It fills the rows, and its list is then moved into the peek.
  mac::Strong<HalvexSidebarContent> preview =
      mac::Make<HalvexSidebarContent>(nullptr);
  preview->open_folders_ = open_folders_;
  preview->closed_folders_ = closed_folders_;
  // The library's collapsed state comes with the peek's data, while the folders and the collapsed
  // tabs follow this sidebar.
  preview->library_collapsed_ = shown.library_collapsed;
  preview->tabs_collapsed_ = tabs_collapsed_;
  preview->space_name_ = space_rows_[index].name;
  preview->space_color_ = space_rows_[index].color;
  preview->favicons_ = shown.favicons;
  preview->entry_rows_ = shown.entries;
  preview->tab_rows_ = shown.tabs;
  preview->reload();
  mac::Strong<HalvexSidebarPeek> peek =
      mac::Make<HalvexSidebarPeek>(list_frame_);
  peek->setOwner(preview.get());
  mac::Strong<NSScrollView> list =
      preview->takeListForPreview(list_frame_.size.width);
  list->setFrame(peek->bounds());
  list->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  peek->addSubview(list.get());
  return peek;
}

mac::Strong<NSScrollView> HalvexSidebarContent::takeListForPreview(
    double width) {
  // Held in a local pointer because removal from the superview gives up the superview's reference.
  mac::Strong<NSScrollView> list = scroll_;
  list->removeFromSuperview();
  column_->setWidth(width);
  return list;
}

void HalvexSidebarContent::removePeeks() {
  // private_peek_ is not in this map: it outlives the slide, and endSlide only hides it.
  for (auto& [index, peek] : peeks_) {
    peek->removeFromSuperview();
  }
  peeks_.clear();
  peek_holder_ = nullptr;
}

void HalvexSidebarContent::placeSlide() {
  const bool arrived = slide_commit_ && slide_arrived_;
  // Frames are computed from the resting list_frame_ each time, not from the current frame, so
  // repeated steps add up no error.
  const SidebarSlideFrames frames = SidebarSlideFramesFor(
      list_frame_, slide_x_, bounds().size.width, slide_next_, arrived);
  scroll_->setFrame(frames.list);
  drop_hint_->setFrame(frames.list);
  scroll_->setAlphaValue(frames.list_alpha);
  if (peek_holder_) {
    peek_holder_->setFrame(frames.peek);
    peek_holder_->setAlphaValue(frames.peek_alpha);
    if (peek_holder_ == private_peek_) {
      updatePrivatePeek();
    }
  }
}

// Swipes.

void HalvexSidebarContent::viewDidMoveToWindow() {
  // Removing the old monitor first keeps a move between windows from leaving two of them, which
  // would count each scroll twice.
  removeSwipeMonitor();
  if (!window() || !delegate_) {
    return;
  }
  // The monitor sees scroll events before the views do. Returning null swallows the event, and the
  // weak pointer lets events pass once the view is gone.
  swipe_monitor_ = NSApp->addLocalMonitorForEventsMatchingMask(
      NSEventMaskScrollWheel,
      base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak, NSEvent* event) -> NSEvent* {
            HalvexSidebarContent* content = weak.get();
            return content && content->handleSwipe(event) ? nullptr : event;
          },
          mac::Weak<HalvexSidebarContent>(this)));
}

void HalvexSidebarContent::removeSwipeMonitor() {
  if (swipe_monitor_) {
    NSApp->removeMonitor(swipe_monitor_.get());
    swipe_monitor_ = nullptr;
  }
}

bool HalvexSidebarContent::handleSwipe(NSEvent* event) {
  if (event->window() != window()) {
    return false;
  }
  // Momentum events follow after the fingers have lifted. They share the fate of their gesture, so
  // that a captured swipe does not go on to scroll the list.
  if (event->momentumPhase() != NSEventPhaseNone) {
    return swipe_captured_;
  }
  const uint64_t phase = event->phase();
  if (phase == NSEventPhaseMayBegin || phase == NSEventPhaseBegan) {
    // A committed slide cannot be caught again. Clearing swipe_inside_ makes the rest of this
    // gesture pass through to the views.
    if (slide_ == 3 || (slide_ == 2 && slide_commit_)) {
      swipe_inside_ = false;
    } else {
      const NSPoint at =
          convertPointFromView(event->locationInWindow(), nullptr);
      swipe_inside_ = delegate_ && !space_rows_.empty() &&
                      !isHiddenOrHasHiddenAncestor() &&
                      NSPointInRect(at, bounds());
    }
    swipe_decided_ = false;
    swipe_captured_ = false;
    swipe_vertical_ = 0;
    swipe_recent_ = 0;
    // A settle back to rest can be caught midway, so the travel then starts from the list's
    // present offset instead of 0.
    swipe_ = slide_ == 2 && !slide_commit_ ? slide_x_ : 0;
    if (phase == NSEventPhaseMayBegin) {
      return false;
    }
  }
  if (!swipe_inside_) {
    return false;
  }
  if (phase == NSEventPhaseBegan || phase == NSEventPhaseChanged) {
    // Brings both scroll direction settings to the same sign: negative when the fingers move left,
    // towards the next space.
    const double dx = event->isDirectionInvertedFromDevice()
                          ? event->scrollingDeltaX()
                          : -event->scrollingDeltaX();
    swipe_ += dx;
    swipe_vertical_ += std::abs(event->scrollingDeltaY());
    // The newest event weighs half: two steps of 15 after a still start give 7.5 and then 11.25.
    swipe_recent_ = 0.5 * dx + 0.5 * swipe_recent_;
    // Events without sideways movement leave the time alone, so holding still before the release
    // rules out a flick.
    if (event->scrollingDeltaX() != 0) {
      swipe_last_move_ = event->timestamp();
    }
    if (!swipe_decided_) {
      const double travel = std::abs(swipe_ - (slide_ == 2 ? slide_x_ : 0));
      const std::optional<bool> captured =
          SidebarSwipeDecision(travel, swipe_vertical_);
      if (!captured) {
        return false;
      }
      // Decided once per gesture: a vertical one stays with the list however far it later moves
      // sideways.
      swipe_decided_ = true;
      swipe_captured_ = *captured;
      // The settle's timer must stop here, or settleStep would keep moving the list against the
      // fingers.
      if (swipe_captured_ && slide_timer_) {
        slide_timer_->invalidate();
        slide_timer_ = nullptr;
      }
    }
    if (!swipe_captured_) {
      return false;
    }
    followSwipe();
    return true;
  }
  if (phase == NSEventPhaseEnded || phase == NSEventPhaseCancelled) {
    if (swipe_captured_) {
      finishSwipe(phase == NSEventPhaseEnded, event->timestamp());
    }
    // The flag stays set after the end, because the momentum events still to come are judged by
    // it. The next begin clears it.
    const bool captured = swipe_captured_;
    return captured;
  }
  return swipe_captured_;
}

void HalvexSidebarContent::followSwipe() {
  slide_ = 1;
  const double w = bounds().size.width;
  const bool into =
      !private_mode_.active && currentSpaceIndex() == 0 && swipe_ > 0;
  const bool out = private_mode_.active && swipe_ < 0;
  if (into || out) {
    private_slide_ = true;
    // Entering leads to no space in the list, so the target is -1 and settleTo goes by
    // private_slide_ instead.
    if (into) {
      showPrivatePeek();
      slide_target_ = -1;
    } else if (slide_target_ != private_mode_.back_index) {
      slide_target_ =
          showPeek(private_mode_.back_index) ? private_mode_.back_index : -1;
    }
    slide_x_ = SidebarSwipeOffset(swipe_, w, /*private_slide=*/true, true);
    placeSlide();
    const bool past = SidebarPrivatePast(slide_x_, w);
    // Acts only when the threshold is crossed, in either direction. At width 280 it lies at an
    // offset of 154, which is 308 points of finger travel at half speed. placeSlide ran with the
    // old flag, so the peek is updated again.
    if (past != private_past_) {
      private_past_ = past;
      updatePrivatePeek();
      NSHapticFeedbackManager::defaultPerformer()->performFeedbackPattern(
          NSHapticFeedbackPattern::kAlignment,
          NSHapticFeedbackPerformanceTime::kNow);
      if (into && past && !private_mode_.release.empty()) {
        NSAccessibilityPostAnnouncement(
            window() ? static_cast<NSObject*>(window()) : this,
            NSAccessibilityAnnouncementRequestedNotification,
            private_mode_.release, NSAccessibilityPriorityHigh);
      }
    }
    return;
  }
  // The fingers came back across the starting point, so the private pull is undone. Resetting the
  // target makes the comparison below call showPeek for the neighbour on the other side.
  if (private_slide_) {
    private_slide_ = false;
    private_past_ = false;
    if (peek_holder_ == private_peek_) {
      private_peek_->setHidden(true);
      peek_holder_ = nullptr;
    }
    slide_target_ = -1;
  }
  const NSInteger current = currentSpaceIndex();
  const NSInteger target =
      swipe_ < 0 ? current + 1 : (swipe_ > 0 ? current - 1 : -1);
  if (target != slide_target_) {
    slide_target_ = showPeek(target) ? target : -1;
  }
  // slide_target_ is -1 when showPeek found no space there, and the list then follows at a quarter
  // of the travel.
  slide_x_ = SidebarSwipeOffset(swipe_, w, /*private_slide=*/false,
                                slide_target_ >= 0);
  placeSlide();
}

void HalvexSidebarContent::finishSwipe(bool ended, double timestamp) {
  SidebarReleaseFacts facts;
  facts.private_slide = private_slide_;
  facts.ended = ended;
  facts.slide_x = slide_x_;
  facts.width = bounds().size.width;
  facts.private_past = private_past_;
  facts.private_mode = private_mode_.active;
  facts.target = slide_target_;
  facts.since_move = timestamp - swipe_last_move_;
  facts.recent = swipe_recent_;
  const SidebarRelease release = SidebarReleaseFor(facts);
  settleTo(release.to, release.commit);
}

// Settling.

void HalvexSidebarContent::settleTo(double target, bool commit) {
  slide_ = 2;
  slide_commit_ = commit;
  settle_from_ = slide_x_;
  settle_to_ = target;
  settle_duration_ = SidebarSettleDuration(
      settle_from_, settle_to_, bounds().size.width,
      NSWorkspace::sharedWorkspace()->accessibilityDisplayShouldReduceMotion());
  settle_start_ = CACurrentMediaTime();
  if (slide_timer_) {
    slide_timer_->invalidate();
  }
  slide_timer_ = ScheduleSidebarTimer(
      kSettleInterval, /*repeats=*/true,
      base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->settleStep();
            }
          },
          mac::Weak<HalvexSidebarContent>(this)));
  if (commit && delegate_) {
    // Cleared before the delegate is called, because the new rows can arrive during that call.
    // State, end points and timer are set by then for the same reason.
    slide_arrived_ = false;
    if (private_slide_) {
      if (private_mode_.active) {
        delegate_->LeavePrivateSpace();
      } else {
        delegate_->EnterPrivateSpace();
      }
    } else if (slide_target_ >= 0) {
      delegate_->OnSpaceChosen(static_cast<size_t>(slide_target_));
    }
  }
  // The delegate may have ended the slide (its rows arrived at once).
  if (slide_ == 2) {
    // The first step runs at once, so with reduced motion, where the duration is 0, the slide
    // reaches its end without waiting for the timer.
    settleStep();
  }
}

void HalvexSidebarContent::settleStep() {
  const double t =
      settle_duration_ <= 0
          ? 1
          : std::min((CACurrentMediaTime() - settle_start_) / settle_duration_,
                     1.0);
  slide_x_ = SidebarSettleOffset(settle_from_, settle_to_, t);
  placeSlide();
  if (t < 1) {
    return;
  }
  if (slide_timer_) {
    slide_timer_->invalidate();
    slide_timer_ = nullptr;
  }
  // A settle back, or a commit whose rows are already in, is finished here. Otherwise the peek
  // stays in place in state 3 until the rows come or the wait runs out.
  if (!slide_commit_ || slide_arrived_ || !delegate_) {
    endSlide();
    return;
  }
  slide_ = 3;
  // The number ties the wait to this slide. Without it, an old wait could end a newer slide that
  // happens to be in state 3 as well.
  const int32_t generation = ++slide_generation_;
  mac::DispatchAfterMain(
      FROM_HERE, kArrivalWait,
      base::BindOnce(
          [](mac::Weak<HalvexSidebarContent> weak, int32_t generation) {
            HalvexSidebarContent* content = weak.get();
            if (content && content->slide_ == 3 &&
                content->slide_generation_ == generation) {
              content->endSlide();
            }
          },
          mac::Weak<HalvexSidebarContent>(this), generation));
}

void HalvexSidebarContent::endSlide() {
  if (slide_timer_) {
    slide_timer_->invalidate();
    slide_timer_ = nullptr;
  }
  ++slide_generation_;
  // The fields are reset before the calls below, which read them: placeSlide then puts the list
  // back at its resting frame with full alpha.
  slide_ = 0;
  slide_commit_ = false;
  slide_arrived_ = false;
  slide_target_ = -1;
  slide_x_ = 0;
  swipe_ = 0;
  private_slide_ = false;
  private_past_ = false;
  private_peek_->setHidden(true);
  removePeeks();
  // Called directly because removePeeks has cleared peek_holder_, so placeSlide no longer updates
  // the private peek.
  updatePrivatePeek();
  placeSlide();
}

// The private space's peek.

void HalvexSidebarContent::showPrivatePeek() {
  if (peek_holder_ == private_peek_) {
    return;
  }
  if (peek_holder_) {
    peek_holder_->setHidden(true);
  }
  peek_holder_ = private_peek_;
  // The private space lies to the left of the first one, so its peek stands on that side.
  slide_next_ = false;
  private_peek_->setFrame(list_frame_);
  private_peek_->setHidden(false);
  updatePrivatePeek();
}

void HalvexSidebarContent::updatePrivatePeek() {
  const double w = list_frame_.size.width;
  const double h = list_frame_.size.height;
  // Sliding left, out of the private space, counts as nothing revealed.
  const double revealed = std::clamp(slide_x_, 0.0, std::max(w, 0.0));
  const double threshold = 0.55 * w;
  private_peek_ring_->setProgress(threshold > 0 ? revealed / threshold : 0);
  private_peek_ring_->setPast(private_past_);
  // Only the right end of the peek is in view, and the ring sits in the middle of that strip: with
  // a width of 280 and 100 revealed, x is 230.
  const double x = revealed > 0 ? w - revealed / 2 : w / 2;
  const double y = std::round(0.54 * h);
  const double d = private_peek_ring_->frame().size.width;
  private_peek_ring_->setFrame(
      NSMakeRect(std::round(x - d / 2), std::round(y - d / 2), d, d));
  private_peek_icon_->setImage(NSImage::imageWithSystemSymbolName(
      private_past_ ? "eye.slash.fill" : "eye.slash",
      {17, NSFontWeightMedium}));
  private_peek_icon_->setAccessibilityLabel(
      private_past_ ? private_mode_.release : private_mode_.pull);
  // Read after the image is set, since the two symbols may differ in size.
  const NSSize icon = private_peek_icon_->image().size();
  private_peek_icon_->setFrame(NSMakeRect(std::round(x - icon.width / 2),
                                          std::round(y - icon.height / 2),
                                          icon.width, icon.height));
  private_peek_capsule_->setHidden(!private_past_);
  if (!private_past_) {
    return;
  }
  private_peek_label_->setStringValue(private_mode_.release);
  const NSSize label = private_peek_label_->fittingSize();
  const double c = std::ceil(label.width);
  const double e = std::ceil(label.height);
  // The capsule leaves 9 points at the label's sides and 3 above and below: a label of 60 by 14
  // gives 78 by 20, with a corner radius of 10.
  private_peek_capsule_->setFrame(
      NSMakeRect(std::round(x - (c + 18) / 2),
                 std::round(y - d / 2 - 8 - (e + 6)), c + 18, e + 6));
  private_peek_capsule_->layer()->cornerRadius = (e + 6) / 2;
  private_peek_label_->setFrame(NSMakeRect(9, 3, c, e));
}

}  // namespace halvex
