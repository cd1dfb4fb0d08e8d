/*
 * Remembers per profile which origins may open which external schemes, collects launched URLs and
 * records how requests ended. The permissions live in one dictionary pref, shaped as origin to
 * {scheme: true}, which SetBlockState writes and GetBlockState reads.
 */
#include "chrome/browser/external_protocol/external_protocol_handler.h"

#include "base/metrics/histogram_functions.h"
#include "base/no_destructor.h"
#include "chrome/browser/profiles/profile.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"

// static
void ExternalProtocolHandler::RegisterPrefs(PrefRegistrySimple* registry) {
  registry->RegisterDictionaryPref(
      prefs::kProtocolHandlerPerOriginAllowedProtocols);
  registry->RegisterBooleanPref(
      prefs::kExternalProtocolDialogShowAlwaysOpenCheckbox, true);
}

// static
ExternalProtocolHandler::BlockState ExternalProtocolHandler::GetBlockState(
    const std::string& scheme,
    const url::Origin* initiating_origin,
    Profile* profile) {
  // Opaque origins all serialize to the same text, so a stored choice would be shared between
  // unrelated ones; they always get UNKNOWN.
  if (!initiating_origin || initiating_origin->opaque() || !profile) {
    return UNKNOWN;
  }
  const base::Value::Dict& pairs = profile->GetPrefs()->GetDict(
      prefs::kProtocolHandlerPerOriginAllowedProtocols);
  const base::Value::Dict* schemes =
      pairs.FindDict(initiating_origin->Serialize());
  // A missing origin, a missing scheme and a non-boolean value all end as UNKNOWN.
  if (schemes && schemes->FindBool(scheme).value_or(false)) {
    return DONT_BLOCK;
  }
  return UNKNOWN;
}

// static
void ExternalProtocolHandler::SetBlockState(
    const std::string& scheme,
    const url::Origin& initiating_origin,
    BlockState state,
    Profile* profile) {
  if (initiating_origin.opaque() || !profile) {
    return;
  }
  ScopedDictPrefUpdate update(profile->GetPrefs(),
                              prefs::kProtocolHandlerPerOriginAllowedProtocols);
  base::Value::Dict* schemes =
      update->EnsureDict(initiating_origin.Serialize());
  // Only DONT_BLOCK is stored. Any other state erases the entry, so a stored "mailto" permission
  // set to BLOCK reads back as UNKNOWN.
  if (state == DONT_BLOCK) {
    schemes->Set(scheme, true);
  } else {
    schemes->Remove(scheme);
  }
}

// static
void ExternalProtocolHandler::LaunchUrlWithoutSecurityCheck(
    const GURL& url,
    content::WebContents* web_contents,
    base::WeakPtr<content::RenderFrameHost> initiator_document) {
  if (!web_contents) {
    return;
  }
  GetLaunchedUrlsForTesting().push_back(url);
}

// static
void ExternalProtocolHandler::RecordHandleStateMetrics(bool checkbox_selected,
                                                       BlockState block_state) {
  // The checkbox counts only with DONT_BLOCK: ticked gives CHECKED_LAUNCH, unticked LAUNCH. For
  // other block states it is ignored and DONT_LAUNCH is recorded.
  HandleState state = DONT_LAUNCH;
  if (block_state == DONT_BLOCK) {
    state = checkbox_selected ? CHECKED_LAUNCH : LAUNCH;
  }
  // HANDLE_STATE_LAST is the exclusive upper bound, so real states must stay below it.
  base::UmaHistogramExactLinear("BrowserDialogs.ExternalProtocol.HandleState",
                                state, HANDLE_STATE_LAST);
}

// static
std::vector<GURL>& ExternalProtocolHandler::GetLaunchedUrlsForTesting() {
  // One list for the whole process, never destroyed; entries stay until a caller clears them
  // through the reference.
  static base::NoDestructor<std::vector<GURL>> urls;
  return *urls;
}
