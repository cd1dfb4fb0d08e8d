/*
 * Forwards the path, the preferences and requests to destroy an off-the-record profile to the
 * original profile, and answers the remaining questions about itself directly.
 */
#include "chrome/browser/profiles/off_the_record_profile_impl.h"

#include "base/logging.h"

OffTheRecordProfileImpl::OffTheRecordProfileImpl(Profile* original)
    : original_(original) {}

OffTheRecordProfileImpl::~OffTheRecordProfileImpl() {
  // Called here because the virtual methods still reach this class's overrides; in the base
  // destructor they no longer would.
  ShutdownServices();
}

base::FilePath OffTheRecordProfileImpl::GetPath() const {
  return original_->GetPath();
}

bool OffTheRecordProfileImpl::IsOffTheRecord() const {
  return true;
}

PrefService* OffTheRecordProfileImpl::GetPrefs() {
  return original_->GetPrefs();
}

const PrefService* OffTheRecordProfileImpl::GetPrefs() const {
  return original_->GetPrefs();
}

Profile* OffTheRecordProfileImpl::GetOriginalProfile() {
  return original_;
}

// The flag has no effect: the profile asked for is this one.
Profile* OffTheRecordProfileImpl::GetPrimaryOTRProfile(bool create_if_needed) {
  return this;
}

bool OffTheRecordProfileImpl::HasPrimaryOTRProfile() {
  return true;
}

void OffTheRecordProfileImpl::DestroyOffTheRecordProfile(Profile* otr_profile) {
  original_->DestroyOffTheRecordProfile(otr_profile);
}
