/*
 * Answers the import page's calls by listing sources, inspecting one of them and starting an
 * import into a chosen space, and passes the importer's progress and result back to the page. Disk
 * reads go to the thread pool, and their replies return to the calling sequence. GetState fills
 * sources_, which StartImport later checks the page's choice against, while an HTML file must
 * first be picked through ChooseHtmlFile, which sets html_file_. The running import and its result
 * live in the shared ShellBrowserImporter, so a page opened midway can still show them.
 */
#include "halvex/browser/ui/webui/import/import_data_page_handler.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_import_dialog.h"
#include "halvex/browser/window/shell_window.h"
#include "ui/views/widget/widget.h"
#include "url/gurl.h"

namespace halvex {

namespace {

namespace mojom = import_data::mojom;

// Serves as the upper bound for kinds and as the dividing line: a kind below it must be found in
// sources_, while this one reads html_file_.
constexpr int32_t kHtmlFileKind =
    static_cast<int32_t>(mojom::SourceKind::kHtmlFile);

// The system's Privacy settings, opened at Full Disk Access.
constexpr char kFullDiskAccessSettings[] =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles";

// The colour a space is shown with when it has none.
constexpr char kDefaultSpaceColor[] = "#0a84ff";

// Limits only the top end: a kind above kHtmlFileKind becomes kHtmlFileKind, and lower ones pass
// unchanged.
int32_t ClampKind(int32_t kind) {
  return std::min(kind, kHtmlFileKind);
}

// Bounds both ends before the cast, so the page is sent no kind outside 0 to kHtmlFileKind.
mojom::SourceKind ToKind(int32_t kind) {
  return static_cast<mojom::SourceKind>(std::clamp(kind, 0, kHtmlFileKind));
}

constexpr base::TaskTraits kReadTraits = {base::MayBlock(),
                                          base::TaskPriority::USER_VISIBLE};

// Reads what a source holds (no history rows) on the thread pool; the
// reply carries only the page's callback.
template <typename Reply>
void PostInspection(const base::Location& from,
                    int32_t kind,
                    const std::string& profile,
                    const base::FilePath& html_file,
                    Reply reply) {
  // BindOnce stores copies of the profile and path, so choosing another file meanwhile doesn't
  // alter this read. No handler pointer is bound, so the reply can run even after the handler is
  // gone.
  base::ThreadPool::PostTaskAndReplyWithResult(
      from, kReadTraits,
      base::BindOnce(&ReadImportSource, kind, profile, false, html_file),
      base::BindOnce(
          [](Reply reply, ShellImportData data) {
            std::move(reply).Run(ToInspection(data));
          },
          std::move(reply)));
}

// Gives the space's light colour as a CSS hex string, dropping the alpha byte: 0xff34c759 becomes
// "#34c759". An ARGB value of 0 counts as no colour and yields the default.
std::string SpaceColor(const std::string& key) {
  const ArgbColor argb = GetSpaceColorArgb(key, /*dark=*/false);
  if (argb == 0) {
    return kDefaultSpaceColor;
  }
  return base::StringPrintf("#%02x%02x%02x", (argb >> 16) & 0xff,
                            (argb >> 8) & 0xff, argb & 0xff);
}

}  // namespace

mojom::InspectionPtr ToInspection(const ShellImportData& data) {
  mojom::InspectionPtr inspection = mojom::Inspection::New();
  inspection->favorites = data.favorites;
  inspection->folders = data.folders;
  inspection->history = data.history;
  inspection->history_unreadable = data.history_unreadable;
  inspection->message = base::UTF16ToUTF8(data.message);
  inspection->detail = data.detail;
  inspection->file_name = base::UTF16ToUTF8(data.file_name);
  return inspection;
}

// Stands for "nothing was read", so that a request without a file still gets its reply.
mojom::InspectionPtr EmptyInspection() {
  return mojom::Inspection::New();
}

mojom::ProgressPtr ToProgress(const ShellImportProgress& progress) {
  mojom::ProgressPtr out = mojom::Progress::New();
  out->kind = ToKind(progress.kind);
  out->label = base::UTF16ToUTF8(progress.label);
  out->favorites_done = progress.favorites_done;
  out->favorites_total = progress.favorites_total;
  out->history_done = progress.history_done;
  out->history_total = progress.history_total;
  return out;
}

// The space's id is not passed on to the page; ShowSpaceAndClose takes it from the importer's own
// result instead.
mojom::ResultPtr ToResult(const ShellImportResult& result) {
  mojom::ResultPtr out = mojom::Result::New();
  out->label = base::UTF16ToUTF8(result.label);
  out->favorites = result.favorites;
  out->folders = result.folders;
  out->history = result.history;
  for (const std::u16string& title : result.skipped) {
    out->skipped.push_back(base::UTF16ToUTF8(title));
  }
  out->space_name = base::UTF16ToUTF8(result.space_name);
  out->folder_name = base::UTF16ToUTF8(result.folder_name);
  out->cancelled = result.cancelled;
  out->undone = result.undone;
  out->message = base::UTF16ToUTF8(result.message);
  out->detail = result.detail;
  return out;
}

ImportDataPageHandler::ImportDataPageHandler(
    content::WebContents* web_contents,
    mojo::PendingRemote<mojom::Page> page,
    mojo::PendingReceiver<mojom::PageHandler> receiver)
    : web_contents_(web_contents),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  // Registered last, when page_ is already bound, because the observer methods use it at once. The
  // destructor must undo this, or the importer would keep a dangling pointer.
  ShellBrowserImporter::Get()->AddObserver(this);
}

ImportDataPageHandler::~ImportDataPageHandler() {
  ShellBrowserImporter::Get()->RemoveObserver(this);
  if (select_file_dialog_) {
    // A late answer of the chooser must not reach a handler that is gone.
    select_file_dialog_->ListenerDestroyed();
  }
}

// Listing the sources may block, so it runs on the pool. The weak pointer drops the reply if the
// handler is destroyed before the list is ready.
void ImportDataPageHandler::GetState(GetStateCallback callback) {
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, kReadTraits, base::BindOnce(&ListImportSources),
      base::BindOnce(&ImportDataPageHandler::OnSourcesListed,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void ImportDataPageHandler::OnSourcesListed(
    GetStateCallback callback,
    std::vector<ShellImportSource> sources) {
  // Kept beyond this reply: StartImport accepts only sources and profiles found here, and
  // ImportSourceLabel takes its names from here.
  sources_ = std::move(sources);
  mojom::StatePtr state = mojom::State::New();
  for (const ShellImportSource& source : sources_) {
    mojom::SourcePtr out = mojom::Source::New();
    out->kind = ToKind(source.kind);
    out->name = source.name;
    for (const ShellImportProfile& profile : source.profiles) {
      mojom::SourceProfilePtr entry = mojom::SourceProfile::New();
      entry->path = profile.path;
      entry->name = profile.name;
      out->profiles.push_back(std::move(entry));
    }
    out->access_denied = source.access_denied;
    state->sources.push_back(std::move(out));
  }
  if (LibraryModel* library = LibraryModel::Get()) {
    for (const LibrarySpace& space : library->spaces()) {
      mojom::SpacePtr out = mojom::Space::New();
      out->id = space.id;
      out->name = base::UTF16ToUTF8(space.name);
      out->letter = base::UTF16ToUTF8(GetIconLetter(space.name));
      out->color = SpaceColor(space.color);
      state->spaces.push_back(std::move(out));
    }
  }
  // Outside a card, or in a card without a window, there is no active space to report and the
  // field keeps its default.
  ShellImportCard* card = ShellImportCard::FromWebContents(web_contents_);
  if (card && card->window()) {
    state->current_space_id = card->window()->GetActiveSpaceId();
  }
  // Observers hear only of later events, so an import already running or finished has to be handed
  // over with the state.
  ShellBrowserImporter* importer = ShellBrowserImporter::Get();
  if (importer->progress()) {
    state->progress = ToProgress(*importer->progress());
  }
  if (importer->result()) {
    state->result = ToResult(*importer->result());
  }
  std::move(callback).Run(std::move(state));
}

void ImportDataPageHandler::Inspect(mojom::SourceKind kind,
                                    const std::string& profile,
                                    InspectCallback callback) {
  const int32_t k = ClampKind(static_cast<int32_t>(kind));
  // Until a file has been chosen there is nothing to read, so the callback is answered at once.
  if (k >= kHtmlFileKind && html_file_.empty()) {
    std::move(callback).Run(EmptyInspection());
    return;
  }
  PostInspection(FROM_HERE, k, profile, html_file_, std::move(callback));
}

// Holds at most one unanswered request in choose_callback_; FileSelected or FileSelectionCanceled
// answers it. The flag in the reply tells whether a file was picked.
void ImportDataPageHandler::ChooseHtmlFile(ChooseHtmlFileCallback callback) {
  const gfx::NativeWindow owner = OwnerWindow();
  if (select_file_dialog_ && select_file_dialog_->IsRunning(owner)) {
    // The chooser already asks; the earlier request keeps waiting.
    std::move(callback).Run(false, EmptyInspection());
    return;
  }
  if (choose_callback_) {
    // A reply still held (its chooser ran for another window) is answered
    // before it is replaced: the page that waits for it would wait for
    // ever.
    std::move(choose_callback_).Run(false, EmptyInspection());
  }
  choose_callback_ = std::move(callback);
  ui::SelectFileTypeInfo file_types;
  file_types.extensions = {{"html", "htm"}};
  file_types.include_all_files = true;
  if (select_file_dialog_) {
    // The older chooser answers nobody from now on.
    select_file_dialog_->ListenerDestroyed();
  }
  select_file_dialog_ = ui::SelectFileDialog::Create(this);
  select_file_dialog_->SelectFile(ui::SelectFileDialog::SELECT_OPEN_FILE,
                                  std::u16string(), base::FilePath(),
                                  &file_types, 1, "html", owner);
}

// The path outlives this call, as Inspect and StartImport read it later. Cancelling a later
// chooser leaves it as it was.
void ImportDataPageHandler::FileSelected(const base::FilePath& path,
                                         int index) {
  select_file_dialog_.reset();
  html_file_ = path;
  if (choose_callback_) {
    // The reply waits for the inspection, so the page learns of the choice and the file's contents
    // together.
    PostInspection(
        FROM_HERE, kHtmlFileKind, std::string(), html_file_,
        base::BindOnce(
            [](ChooseHtmlFileCallback reply, mojom::InspectionPtr inspection) {
              std::move(reply).Run(true, std::move(inspection));
            },
            std::move(choose_callback_)));
  }
}

void ImportDataPageHandler::FileSelectionCanceled() {
  select_file_dialog_.reset();
  if (choose_callback_) {
    std::move(choose_callback_).Run(false, EmptyInspection());
  }
}

// Starts nothing, and tells the page nothing, unless the source, the space and the target profile
// can all be resolved.
void ImportDataPageHandler::StartImport(mojom::SourceKind kind,
                                        const std::string& profile,
                                        bool favorites,
                                        bool history,
                                        const std::string& space_id) {
  const int32_t k = ClampKind(static_cast<int32_t>(kind));
  if (k < kHtmlFileKind) {
    // The kind must match a listed source, and the profile one of its paths. With "Default" and
    // "Profile 1" listed, "Profile 2" is refused; a source listing no profiles matches on kind
    // alone.
    const bool listed = std::any_of(
        sources_.begin(), sources_.end(), [&](const ShellImportSource& s) {
          return s.kind == k &&
                 (s.profiles.empty() ||
                  std::any_of(s.profiles.begin(), s.profiles.end(),
                              [&](const ShellImportProfile& p) {
                                return p.path == profile;
                              }));
        });
    if (!listed) {
      return;
    }
  } else if (html_file_.empty()) {
    return;
  }
  LibraryModel* library = LibraryModel::Get();
  const LibrarySpace* space = library ? library->FindSpace(space_id) : nullptr;
  if (!space) {
    return;
  }
  Profile* target = TargetProfile(space->profile);
  if (!target) {
    return;
  }
  ShellBrowserImporter::Get()->Start(target, k, profile, html_file_, favorites,
                                     history, space_id,
                                     ImportSourceLabel(k, profile));
}

// Picks the profile that receives the data: the space's own if it names one that is loaded,
// otherwise the page's. GetProfileByPath doesn't load profiles, hence the fallback. An
// off-the-record profile is replaced by its original, and null means there is no target.
Profile* ImportDataPageHandler::TargetProfile(
    const std::string& space_profile) const {
  Profile* profile =
      web_contents_
          ? Profile::FromBrowserContext(web_contents_->GetBrowserContext())
          : nullptr;
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (manager && !space_profile.empty()) {
    if (Profile* loaded = manager->GetProfileByPath(
            manager->user_data_dir().Append(space_profile))) {
      profile = loaded;
    }
  }
  return profile ? profile->GetOriginalProfile() : nullptr;
}

// Names the source for display. An HTML file gives its base name, such as "bookmarks.html". A
// source "Browser" with the profiles "Home" and "Work" gives "Browser (Work)", but with a single
// profile just "Browser". A kind that isn't listed gives an empty label.
std::u16string ImportDataPageHandler::ImportSourceLabel(
    int32_t kind,
    const std::string& profile) const {
  if (kind == kHtmlFileKind) {
    return base::UTF8ToUTF16(html_file_.BaseName().AsUTF8Unsafe());
  }
  auto source =
      std::find_if(sources_.begin(), sources_.end(),
                   [&](const ShellImportSource& s) { return s.kind == kind; });
  if (source == sources_.end()) {
    return std::u16string();
  }
  std::u16string label = base::UTF8ToUTF16(source->name);
  if (source->profiles.size() >= 2) {
    for (const ShellImportProfile& p : source->profiles) {
      if (p.path != profile) {
        continue;
      }
      const std::u16string name = base::UTF8ToUTF16(p.name);
      // Chinese text uses full-width brackets, which need no space before them.
      label +=
          IsUiLanguageChinese() ? u"（" + name + u"）" : u" (" + name + u")";
      break;
    }
  }
  return label;
}

void ImportDataPageHandler::CancelImport() {
  ShellBrowserImporter::Get()->Cancel();
}

void ImportDataPageHandler::UndoImport() {
  ShellBrowserImporter::Get()->UndoImport();
}

// The switch must come before Close, which dismisses the result that this reference points into.
// Without a card, window or space id, only the closing is done.
void ImportDataPageHandler::ShowSpaceAndClose() {
  ShellImportCard* card = ShellImportCard::FromWebContents(web_contents_);
  const std::optional<ShellImportResult>& result =
      ShellBrowserImporter::Get()->result();
  if (card && card->window() && result && !result->space_id.empty()) {
    card->window()->SwitchToSpace(result->space_id);
  }
  Close();
}

void ImportDataPageHandler::OpenFullDiskAccessSettings() {
  platform_util::OpenExternal(GURL(kFullDiskAccessSettings));
}

// The result is dismissed even when the page isn't shown in a card.
void ImportDataPageHandler::Close() {
  ShellBrowserImporter::Get()->DismissResult();
  if (ShellImportCard* card = ShellImportCard::FromWebContents(web_contents_)) {
    card->Close();
  }
}

void ImportDataPageHandler::OnImportProgress(
    const ShellImportProgress& progress) {
  page_->OnProgress(ToProgress(progress));
}

void ImportDataPageHandler::OnImportDone(const ShellImportResult& result) {
  page_->OnDone(ToResult(result));
}

// Climbs from the card's widget to the topmost parent, so that the file chooser belongs to the
// outer window and not to the card. Returns null without a card, which leaves the chooser without
// an owner.
gfx::NativeWindow ImportDataPageHandler::OwnerWindow() const {
  ShellImportCard* card = ShellImportCard::FromWebContents(web_contents_);
  views::Widget* widget = card ? card->GetWidget() : nullptr;
  while (widget && widget->parent()) {
    widget = widget->parent();
  }
  return widget ? widget->GetNativeWindow() : nullptr;
}

}  // namespace halvex
