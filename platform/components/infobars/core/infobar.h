// One infobar of a tab: its delegate, the manager that owns it, and the
// view whose label shows its message when the delegate draws its own.
#ifndef COMPONENTS_INFOBARS_CORE_INFOBAR_H_
#define COMPONENTS_INFOBARS_CORE_INFOBAR_H_

#include <memory>

#include "base/memory/weak_ptr.h"
#include "components/infobars/core/infobar_delegate.h"

namespace views {
class View;
}

namespace infobars {

class InfoBarManager;

class InfoBar {
 public:
  explicit InfoBar(std::unique_ptr<InfoBarDelegate> delegate);
  InfoBar(const InfoBar&) = delete;
  InfoBar& operator=(const InfoBar&) = delete;
  virtual ~InfoBar();

  InfoBarDelegate* delegate() const { return delegate_.get(); }
  // The manager showing the infobar; null before it is added and after it
  // was removed.
  InfoBarManager* owner() const { return owner_; }
  void set_owner(InfoBarManager* owner) { owner_ = owner; }

  // Asks the owner to remove (and destroy) the infobar.
  void RemoveSelf();

  // The view of the message, when the infobar has one; owned here.
  views::View* label_view() const { return label_view_.get(); }
  void SetLabelView(std::unique_ptr<views::View> view);

  base::WeakPtr<InfoBar> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

 private:
  std::unique_ptr<InfoBarDelegate> delegate_;
  InfoBarManager* owner_ = nullptr;
  std::unique_ptr<views::View> label_view_;
  base::WeakPtrFactory<InfoBar> weak_factory_{this};
};

}  // namespace infobars

#endif  // COMPONENTS_INFOBARS_CORE_INFOBAR_H_
