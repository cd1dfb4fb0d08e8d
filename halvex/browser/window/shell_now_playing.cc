/*
 * Builds the list of pages that play sound, or did so recently, outside the view. An update walks
 * the tabs once, joins each with its entry from the previous update's memory, and puts a fresh
 * memory, a sorted list and a delay into one result. Nothing is kept here between calls: the
 * caller hands the returned memory back in with the next update, and starts and silences are
 * measured from the `now` it passes.
 */
#include "halvex/browser/window/shell_now_playing.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"

namespace halvex {

NowPlayingResult::NowPlayingResult() = default;
NowPlayingResult::NowPlayingResult(NowPlayingResult&&) noexcept = default;
NowPlayingResult& NowPlayingResult::operator=(NowPlayingResult&&) noexcept =
    default;
NowPlayingResult::~NowPlayingResult() = default;

std::u16string NowPlayingSite(const GURL& url) {
  std::string host = url.host();
  if (host.starts_with("www.")) {
    host.erase(0, 4);
  }
  return base::UTF8ToUTF16(host);
}

// A tab missing from `pages` is forgotten, as the new memory is filled only from the tabs visited
// here.
NowPlayingResult UpdateNowPlayingList(
    const std::vector<NowPlayingPage>& pages,
    const std::map<int32_t, NowPlayingTabState>& memory,
    base::TimeTicks now) {
  NowPlayingResult result;
  std::vector<NowPlayingCandidate> candidates;
  bool any_audible = false;
  for (const NowPlayingPage& page : pages) {
    auto old = memory.find(page.tab_id);
    const bool same_address =
        old != memory.end() && old->second.url == page.url;
    NowPlayingTabState state;
    if (same_address) {
      // A page last heard exactly 30 minutes ago still stays. Skipping it leaves it out of the new
      // memory too, so later sound counts as a new start.
      if (!page.audible &&
          now - old->second.last_audible > kNowPlayingSilenceLimit) {
        continue;
      }
      state = old->second;
    } else {
      // A silent page that is new or has navigated is not remembered.
      if (!page.audible) {
        continue;
      }
      state.since = now;
    }
    if (page.audible) {
      // Sound heard again after a longer gap starts over at the front.
      if (state.since.is_null() ||
          now - state.last_audible > kNowPlayingResumeGap) {
        state.since = now;
      }
      state.last_audible = now;
      state.url = page.url;
      any_audible = true;
    }
    // A video that has stopped still counts; a navigation begins with a blank state and so clears
    // the mark.
    state.has_video = state.has_video || page.playing_video;
    if (!page.in_view) {
      NowPlayingCandidate candidate;
      candidate.since = state.since;
      candidate.record.tab_id = page.tab_id;
      candidate.record.title = page.title;
      candidate.record.site = NowPlayingSite(page.url);
      candidate.record.playing = page.audible;
      candidate.record.in_picture_in_picture = page.in_picture_in_picture;
      candidate.record.has_video = state.has_video;
      candidates.push_back(std::move(candidate));
    }
    // Pages in view are stored too, which keeps their start time. This comes last because the
    // state is moved from.
    result.memory[page.tab_id] = std::move(state);
  }

  std::stable_sort(
      candidates.begin(), candidates.end(),
      [](const NowPlayingCandidate& a, const NowPlayingCandidate& b) {
        return a.since > b.since;
      });
  result.records.reserve(candidates.size());
  for (NowPlayingCandidate& candidate : candidates) {
    result.records.push_back(std::move(candidate.record));
  }
  // Pages in view count here even though they are not listed.
  if (any_audible) {
    result.next_update = kNowPlayingPlayingDelay;
  } else if (!result.memory.empty()) {
    result.next_update = kNowPlayingRememberedDelay;
  }
  return result;
}

std::string DescribeNowPlaying(const std::vector<ShellNowPlaying>& records) {
  std::string text =
      "now playing: " + base::NumberToString(records.size()) + " page(s)";
  if (records.empty()) {
    return text;
  }
  const ShellNowPlaying& first = records.front();
  text += ", first tab " + base::NumberToString(first.tab_id) +
          (first.playing ? " playing" : " paused");
  if (first.has_video) {
    text += ", video";
  }
  return text;
}

}  // namespace halvex
