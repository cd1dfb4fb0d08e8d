/*
 * Checks the counting of streams for one tab: overlapping streams of a kind give one on and one
 * off notice, and kinds are kept apart. A recorder turns the mirrored and tab notices into
 * strings, whose sequence is compared at the end.
 */
#include "chrome/browser/media/webrtc/media_stream_capture_indicator.h"

#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "gtest/gtest.h"

namespace {

class Recorder : public MediaStreamCaptureIndicator::Observer {
 public:
  void OnIsBeingMirroredChanged(content::WebContents*, bool on) override {
    calls.push_back(on ? "mirrored" : "not mirrored");
  }
  void OnIsCapturingTabChanged(content::WebContents*, bool on) override {
    calls.push_back(on ? "tab" : "no tab");
  }
  std::vector<std::string> calls;
};

TEST(MediaStreamCaptureIndicatorTest, CountsStreamsPerTabAndKind) {
  auto indicator = base::MakeRefCounted<MediaStreamCaptureIndicator>();
  Recorder recorder;
  indicator->AddObserver(&recorder);
  // An invented address is enough, because the indicator only compares the pointer and passes it
  // on.
  auto* tab = reinterpret_cast<content::WebContents*>(0x10);
  using Capture = MediaStreamCaptureIndicator::Capture;
  indicator->OnStreamStarted(tab, Capture::kMirrored);
  indicator->OnStreamStarted(tab, Capture::kMirrored);
  EXPECT_TRUE(indicator->IsBeingMirrored(tab));
  EXPECT_FALSE(indicator->IsCapturingTab(tab));
  indicator->OnStreamStopped(tab, Capture::kMirrored);
  // Two starts and one stop leave a count of 1, so the tab still counts as mirrored.
  EXPECT_TRUE(indicator->IsBeingMirrored(tab));
  indicator->OnStreamStopped(tab, Capture::kMirrored);
  // One stop too many: it finds no entry and adds no notice.
  indicator->OnStreamStopped(tab, Capture::kMirrored);
  EXPECT_FALSE(indicator->IsBeingMirrored(tab));
  indicator->OnStreamStarted(tab, Capture::kTab);
  indicator->ForgetContents(tab);
  EXPECT_FALSE(indicator->IsCapturingTab(tab));
  indicator->OnStreamStarted(nullptr, Capture::kTab);
  // The last "tab" has no "no tab" after it because forgetting is silent, and the start with a
  // null tab records nothing.
  EXPECT_EQ((std::vector<std::string>{"mirrored", "not mirrored", "tab"}),
            recorder.calls);
  indicator->RemoveObserver(&recorder);
}

}  // namespace
