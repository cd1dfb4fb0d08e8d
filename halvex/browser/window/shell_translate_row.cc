/*
 * Builds the translation controls and places them above the page container of a page information
 * bubble. AddShellTranslateRow checks the bubble, reads the page's state once and hands it to the
 * row's constructor, which picks the controls from it; the row then watches the container to hide
 * on subpages. Clicks on the button and the links meet in RunAction, which differs between them by
 * the bound action number. The controls are children of the row and call it through unretained
 * pointers, so they must not outlive it.
 */
#include "halvex/browser/window/shell_translate_row.h"

#include <memory>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/ui/views/chrome_layout_provider.h"
#include "chrome/browser/ui/views/controls/rich_hover_button.h"
#include "chrome/browser/ui/views/page_info/page_info_bubble_view.h"
#include "chrome/browser/ui/views/page_info/page_info_view_factory.h"
#include "components/vector_icons/vector_icons.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "ui/views/controls/link.h"
#include "ui/views/layout/box_layout.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

// The typography of the links: the bubble's text context, link style.
constexpr int kLinkTextContext = 5;
constexpr int kLinkTextStyle = 4107;

// Translating or showing the original, by the state; disabled while the
// page is being translated.
std::unique_ptr<RichHoverButton> CreateShellTranslateHoverRow(
    ShellTranslateRow* row,
    const ShellTranslateState& state) {
  // State 2 also gets kTranslate, but its button is disabled below, so a click does not run it.
  const int32_t action = state.state == 3 ? kShowOriginal : kTranslate;
  // The unretained pointer holds because the caller makes this button a child of `row`, which
  // destroys it along with itself.
  auto button = std::make_unique<RichHoverButton>(
      base::BindRepeating(&ShellTranslateRow::RunAction, base::Unretained(row),
                          action),
      PageInfoViewFactory::GetImageModel(vector_icons::kGTranslateIcon),
      ShellTranslateActionText(state), ShellTranslateDetailText(state));
  button->SetEnabled(state.state != 2);
  return button;
}

// `bar` has to sit inside `row`, since the link calls `row` without keeping it alive.
void AddShellTranslateLink(views::View* bar,
                           ShellTranslateRow* row,
                           const std::u16string& text,
                           int32_t action) {
  auto* link = bar->AddChildView(
      std::make_unique<views::Link>(text, kLinkTextContext, kLinkTextStyle));
  link->SetCallback(base::BindRepeating(&ShellTranslateRow::RunAction,
                                        base::Unretained(row), action));
}

// The links under the hover row, lined up with its title.
std::unique_ptr<views::View> CreateLinkBar() {
  const ChromeLayoutProvider* layout = ChromeLayoutProvider::Get();
  const gfx::Insets hover_insets =
      layout->GetInsetsMetric(INSETS_PAGE_INFO_HOVER_BUTTON);
  // The sum of what precedes the title in the hover row: left inset, icon, gap. With an inset of
  // 12, an icon of 20 and a gap of 8, the links would start at 40.
  const int title_start =
      PageInfoViewFactory::GetImageModel(vector_icons::kGTranslateIcon)
          .Size()
          .width() +
      hover_insets.left() +
      layout->GetDistanceMetric(DISTANCE_HOVER_BUTTON_ICON_HORIZONTAL);
  auto bar = std::make_unique<views::View>();
  bar
      ->SetLayoutManager(std::make_unique<views::BoxLayout>(
          views::BoxLayout::Orientation::kHorizontal,
          gfx::Insets::TLBR(0, title_start, hover_insets.bottom(),
                            hover_insets.right()),
          layout->GetDistanceMetric(DISTANCE_RELATED_LINK_HORIZONTAL)))
      ->set_cross_axis_alignment(views::BoxLayout::CrossAxisAlignment::kCenter);
  return bar;
}

}  // namespace

// Holds the page weakly, because the page can close while the bubble is still open.
ShellTranslateRow::ShellTranslateRow(content::WebContents* contents,
                                     const ShellTranslateState& state)
    : web_contents_(contents->GetWeakPtr()) {
  SetLayoutManager(std::make_unique<views::BoxLayout>(
      views::BoxLayout::Orientation::kVertical));
  AddChildView(CreateShellTranslateHoverRow(this, state));

  // States 2 and 4 leave this link out even when `can_always_translate` is set.
  const bool show_always =
      state.can_always_translate && (state.state == 1 || state.state == 3);
  const bool show_never = state.can_never_translate_site;
  // Without a link no bar is added, as an empty one would still take up its bottom inset.
  if (show_always || show_never) {
    views::View* bar = AddChildView(CreateLinkBar());
    if (show_always) {
      AddShellTranslateLink(
          bar, this,
          (state.always_translate
               ? PickUiText(u"不再总是翻译", u"Stop Always Translating ")
               : PickUiText(u"总是翻译", u"Always Translate ")) +
              state.source,
          kToggleAlwaysTranslate);
    }
    if (show_never) {
      AddShellTranslateLink(
          bar, this,
          PickUiText(u"不翻译这个网站", u"Never Translate This Site"),
          kNeverTranslateSite);
    }
  }
  AddChildView(PageInfoViewFactory::CreateSeparator(
      ChromeLayoutProvider::Get()->GetDistanceMetric(
          DISTANCE_PAGE_INFO_SEPARATOR_PADDING)));
}

ShellTranslateRow::~ShellTranslateRow() {
  observation_.Reset();
  web_contents_.reset();
}

// The page may be gone and the row may be outside a widget; either step is then skipped. Closing
// comes last, so nothing here uses the row after it.
void ShellTranslateRow::RunAction(int32_t action) {
  if (web_contents_) {
    RunShellTranslateAction(web_contents_.get(), action);
  }
  if (views::Widget* widget = GetWidget()) {
    widget->CloseWithReason(views::Widget::ClosedReason::kUnspecified);
  }
}

// The observation holds one view at a time, so following another container needs a Reset first.
void ShellTranslateRow::ObservePageContainer(views::View* container) {
  observation_.Observe(container);
}

// Judges the page at the moment it is added, searching its whole subtree; the back button must
// already be in place by then.
void ShellTranslateRow::OnChildViewAdded(views::View* observed_view,
                                         views::View* child) {
  // A subpage carries a back button; the row belongs to the main page.
  SetVisible(
      !child->GetViewByID(PageInfoViewFactory::VIEW_ID_PAGE_INFO_BACK_BUTTON));
}

// Lets go while the container is still alive; otherwise the row's destructor would try to
// unregister from a destroyed view.
void ShellTranslateRow::OnViewIsDeleting(views::View* observed_view) {
  observation_.Reset();
}

void AddShellTranslateRow(views::View* bubble, content::WebContents* contents) {
  // The class check accepts derived bubbles and makes the cast at the end valid. The check for
  // children protects the front() call below.
  if (!bubble || !contents || !views::IsViewClass<PageInfoBubbleView>(bubble) ||
      bubble->children().empty()) {
    return;
  }
  const ShellTranslateState state = GetShellTranslateState(contents);
  if (state.state == 0) {
    return;
  }
  auto row = std::make_unique<ShellTranslateRow>(contents, state);
  // Must come before the insertion: once the row is at index 0, front() would be the row itself.
  row->ObservePageContainer(bubble->children().front());
  bubble->AddChildViewAt(std::move(row), 0);
  // The row adds to the preferred height, so the bubble is sized again to make room for it.
  static_cast<PageInfoBubbleView*>(bubble)->SizeToContents();
}

}  // namespace halvex
