// The page information of one tab: it works out the page's identity, the
// site's permissions and chosen objects and its cookie state, presents
// them to its PageInfoUI, and carries the user's changes to the profile's
// settings.
#ifndef COMPONENTS_PAGE_INFO_PAGE_INFO_H_
#define COMPONENTS_PAGE_INFO_PAGE_INFO_H_

#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/scoped_observation.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/page_info/page_info_ui.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"
#include "url/origin.h"

class PageInfoDelegate;

namespace base {
template <>
struct ScopedObservationTraits<
    content_settings::PageSpecificContentSettings,
    content_settings::PageSpecificContentSettings::SiteDataObserver> {
  static void AddObserver(
      content_settings::PageSpecificContentSettings* source,
      content_settings::PageSpecificContentSettings::SiteDataObserver*
          observer) {
    source->AddSiteDataObserver(observer);
  }
  static void RemoveObserver(
      content_settings::PageSpecificContentSettings* source,
      content_settings::PageSpecificContentSettings::SiteDataObserver*
          observer) {
    source->RemoveSiteDataObserver(observer);
  }
};
}  // namespace base

class PageInfo
    : public content::WebContentsObserver,
      public content_settings::PageSpecificContentSettings::SiteDataObserver {
 public:
  PageInfo(std::unique_ptr<PageInfoDelegate> delegate,
           content::WebContents* web_contents,
           const GURL& url);
  PageInfo(const PageInfo&) = delete;
  PageInfo& operator=(const PageInfo&) = delete;
  ~PageInfo() override;

  // Presents everything to |ui| (synchronously), and later every change;
  // |done| runs once the first presentation is over.
  void InitializeUiState(PageInfoUI* ui, base::OnceClosure done);

  // The site's name for a heading: its host as people read it.
  std::u16string GetSubjectNameForDisplay() const;

  void OnSitePermissionChanged(ContentSettingsType type,
                               ContentSetting setting,
                               std::optional<url::Origin> requesting_origin,
                               bool is_one_time);
  void OnSiteChosenObjectDeleted(const PageInfoUI::ChooserUIInfo& ui_info,
                                 const base::Value::Dict& object);
  void OnRevokeSSLErrorBypassButtonPressed();
  void OpenCertificateDialog(net::X509Certificate* certificate);
  // The user changed the page's third-party cookie switch.
  void OnThirdPartyToggleClicked(bool block_third_party_cookies);
  // The UI closes; |reload_prompt| tells whether the page was asked to
  // reload because settings changed.
  void OnUIClosing(bool* reload_prompt);

  // The display name of a chosen object.
  std::u16string GetChosenObjectName(const PageInfoUI::ChooserUIInfo& ui_info,
                                     const base::Value::Dict& object) const;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

  // content_settings::PageSpecificContentSettings::SiteDataObserver:
  void OnSiteDataAccessed() override;

 private:
  void PresentSiteIdentity();
  void PresentSitePermissions();
  void PresentSiteData();

  std::unique_ptr<PageInfoDelegate> delegate_;
  content::WebContents* const web_contents_;
  const GURL site_url_;
  PageInfoUI* ui_ = nullptr;
  bool settings_changed_ = false;
  base::ScopedObservation<
      content_settings::PageSpecificContentSettings,
      content_settings::PageSpecificContentSettings::SiteDataObserver>
      site_data_observation_{this};
};

#endif  // COMPONENTS_PAGE_INFO_PAGE_INFO_H_
