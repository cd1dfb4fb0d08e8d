// The application object of the Mac toolkit, as far as the browser asks it
// about quitting: a quit that waits for pages can be abandoned.
#ifndef MAC_APPLICATION_H_
#define MAC_APPLICATION_H_

namespace mac {

class Application {
 public:
  static Application& Shared();

  // The application's quit waits for an answer ("terminate later").
  void BeginDeferredTerminate() { terminate_pending_ = true; }
  bool terminate_pending() const { return terminate_pending_; }
  // The waiting quit is abandoned (cancelTerminate:).
  void CancelTerminate();
  int cancel_terminate_count() const { return cancel_terminate_count_; }
  void ResetForTesting();

 private:
  bool terminate_pending_ = false;
  int cancel_terminate_count_ = 0;
};

}  // namespace mac

#endif  // MAC_APPLICATION_H_
