/*
 * Lays out table rows and keeps views for those in sight; the outline view does the same for a
 * tree of items. RebuildRows() asks for the row count and heights, then Tile() sizes the table,
 * drops the views of rows out of sight and makes those that came into view. Dropped cells with an
 * identifier wait in reuse_ for makeViewWithIdentifier(). The outline flattens its open items into
 * items_ and answers by row from there, so Flatten() must run before the rows are rebuilt.
 * Delegates can call back in, so much of the code holds the table and checks the rows again after
 * asking.
 */
#include "mac/appkit/ns_table_view.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/appkit/ns_window.h"

void NSTableColumn::setWidth(double width) {
  // NaN, infinities and negative widths become 0, so the x sums over the columns stay finite and
  // in order.
  width_ = std::isfinite(width) ? std::max(0.0, width) : 0;
  if (NSTableView* table = table_.get()) {
    table->setNeedsLayout(true);
  }
}

void NSTableRowView::setSelected(bool selected) {
  if (selected_ != selected) {
    selected_ = selected;
    setNeedsDisplay(true);
  }
}

void NSTableRowView::drawSelectionInRect(NSRect) {
  NSColor::controlAccentColor().colorWithAlphaComponent(0.2).set();
  NSRectFill(bounds());
}

void NSTableRowView::drawRect(NSRect dirty) {
  drawBackgroundInRect(dirty);
  if (selected_ && highlight_ != NSTableViewSelectionHighlightStyle::kNone) {
    drawSelectionInRect(dirty);
  }
}

NSTableView::NSTableView(NSRect frame) : NSControl(frame) {}

NSTableView::~NSTableView() = default;

void NSTableView::addTableColumn(NSTableColumn* column) {
  if (!column) {
    return;
  }
  column->table_ = this;
  columns_.push_back(mac::Strong<NSTableColumn>(column));
  setNeedsLayout(true);
}

NSInteger NSTableView::columnWithIdentifier(
    const std::string& identifier) const {
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i]->identifier() == identifier) {
      return static_cast<NSInteger>(i);
    }
  }
  return -1;
}

NSRect NSTableView::rectOfRow(NSInteger row) const {
  if (row < 0 || row >= numberOfRows()) {
    return NSRect{};
  }
  const Row& r = rows_[row];
  return NSMakeRect(0, r.y, bounds().size.width, r.height);
}

// Relies on rows_ being in ascending y with no gaps. With heights 20, 0 and 30 the rows start at
// 0, 20 and 20: a point at 20 finds row 2, passing over the empty row, and one at 50 is past the
// end and gives -1.
NSInteger NSTableView::rowAtPoint(NSPoint point) const {
  if (rows_.empty() || point.x < 0 || point.x >= bounds().size.width ||
      point.y < 0) {
    return -1;
  }
  // The first row that starts below the point, then the one before it.
  auto it =
      std::upper_bound(rows_.begin(), rows_.end(), point.y,
                       [](double y, const Row& row) { return y < row.y; });
  if (it == rows_.begin()) {
    return -1;
  }
  const NSInteger row = (it - rows_.begin()) - 1;
  return point.y < rows_[row].y + rows_[row].height ? row : -1;
}

NSRect NSTableView::frameOfCellAtColumn(NSInteger column, NSInteger row) const {
  if (column < 0 || column >= static_cast<NSInteger>(columns_.size()) ||
      row < 0 || row >= numberOfRows()) {
    return NSRect{};
  }
  double x = 0;
  for (NSInteger c = 0; c < column; ++c) {
    x += columns_[c]->width();
  }
  return NSMakeRect(x, rows_[row].y, columns_[column]->width(),
                    rows_[row].height);
}

NSView* NSTableView::viewAtColumn(NSInteger column, NSInteger row, bool make) {
  if (row < 0 || row >= numberOfRows() || column < 0 ||
      column >= static_cast<NSInteger>(columns_.size())) {
    return nullptr;
  }
  // Views made here for a row out of sight last until the next Tile(), which drops them.
  if (!rows_[row].view && make) {
    MakeViews(row);
  }
  const Row& r = rows_[row];
  return column < static_cast<NSInteger>(r.cells.size()) ? r.cells[column].get()
                                                         : nullptr;
}

NSTableRowView* NSTableView::rowViewAtRow(NSInteger row, bool make) {
  if (row < 0 || row >= numberOfRows()) {
    return nullptr;
  }
  if (!rows_[row].view && make) {
    MakeViews(row);
  }
  return rows_[row].view.get();
}

mac::Strong<NSView> NSTableView::makeViewWithIdentifier(
    const std::string& identifier,
    NSObject* owner) {
  // Null means the pool has none and the caller has to make a view. A view that is found leaves
  // the pool, so it is not handed out twice.
  auto it = reuse_.find(identifier);
  if (it == reuse_.end()) {
    return nullptr;
  }
  mac::Strong<NSView> view = std::move(it->second);
  reuse_.erase(it);
  return view;
}

NSInteger NSTableView::rowForView(const NSView* view) const {
  // Climbs to the ancestor that is a direct child of the table, which is where row views are, and
  // looks that up. A view deep inside a cell finds its row this way.
  for (const NSView* v = view; v; v = v->superview()) {
    if (v->superview() != this) {
      continue;
    }
    for (NSInteger row : with_views_) {
      if (rows_[row].view.get() == v) {
        return row;
      }
    }
    return -1;
  }
  return -1;
}

void NSTableView::enumerateAvailableRowViewsUsingBlock(
    const std::function<void(NSTableRowView*, NSInteger row)>& block) {
  mac::Strong<NSTableView> hold(this);
  // A copy, because the block may scroll or reload and so change with_views_. The bound check and
  // the strong view cover rows that went meanwhile.
  const std::set<NSInteger> rows = with_views_;
  for (NSInteger row : rows) {
    if (row < numberOfRows()) {
      if (mac::Strong<NSTableRowView> view = rows_[row].view) {
        block(view.get(), row);
      }
    }
  }
}

void NSTableView::reloadData() {
  RebuildRows();
}

// Rows without views are passed over, since they ask the delegate when their views are made.
// Heights are not asked for again here; noteHeightOfRowsWithIndexesChanged() does that.
void NSTableView::reloadDataForRowIndexes(const NSIndexSet& rows,
                                          const NSIndexSet& columns) {
  mac::Strong<NSTableView> hold(this);
  for (NSInteger row : rows) {
    if (row < 0 || row >= numberOfRows() || !rows_[row].view) {
      continue;
    }
    for (NSInteger column : columns) {
      if (column < 0 || column >= static_cast<NSInteger>(columns_.size())) {
        continue;
      }
      // The delegate may reuse the old cell: it goes to the pool first.
      if (mac::Strong<NSView> old = std::move(rows_[row].cells[column])) {
        if (!old->identifier().empty()) {
          reuse_.emplace(old->identifier(), old);
        }
        old->removeFromSuperview();
      }
      mac::Strong<NSView> cell = MakeCell(columns_[column].get(), row);
      // The delegate's answer may have changed the rows.
      if (row >= numberOfRows() || !rows_[row].view) {
        break;
      }
      if (cell) {
        rows_[row].view->addSubview(cell.get());
      }
      rows_[row].cells[column] = std::move(cell);
    }
    PlaceCells(row);
  }
}

void NSTableView::noteHeightOfRowsWithIndexesChanged(const NSIndexSet& rows) {
  for (NSInteger row : rows) {
    if (row >= 0 && row < numberOfRows()) {
      rows_[row].height = HeightOfRow(row);
    }
  }
  // A row's y is the sum of the heights above it, so one change moves the rows below. If row 0 of
  // three 20-point rows grows to 50, the rows start at 0, 50 and 70.
  double y = 0;
  for (Row& row : rows_) {
    row.y = y;
    y += row.height;
  }
  Tile();
}

NSInteger NSTableView::selectedRow() const {
  return selected_.count() ? selected_.lastIndex() : -1;
}

// Goes straight to SetSelection(): the delegate is asked to approve selections made with the
// mouse, not these.
void NSTableView::selectRowIndexes(const NSIndexSet& rows, bool extend) {
  NSMutableIndexSet next;
  if (extend) {
    next.addIndexes(selected_);
  }
  next.addIndexes(rows);
  SetSelection(next, /*notify=*/true);
}

void NSTableView::deselectAll(NSObject* sender) {
  SetSelection(NSIndexSet(), /*notify=*/true);
}

// Rows outside the table are left out first, so a set that differs just by those counts as
// unchanged and posts nothing.
void NSTableView::SetSelection(const NSIndexSet& rows, bool notify) {
  NSMutableIndexSet next;
  for (NSInteger row : rows) {
    if (row >= 0 && row < numberOfRows()) {
      next.addIndex(row);
    }
  }
  if (next == selected_) {
    return;
  }
  selected_ = next;
  // Rows without views need nothing now: MakeViews() reads selected_ when it makes them.
  for (NSInteger row : with_views_) {
    if (NSTableRowView* view = rows_[row].view.get()) {
      view->setSelected(selected_.containsIndex(row));
    }
  }
  if (notify) {
    mac::Strong<NSTableView> hold(this);
    SelectionChanged();
  }
}

void NSTableView::scrollRowToVisible(NSInteger row) {
  if (row >= 0 && row < numberOfRows()) {
    scrollRectToVisible(rectOfRow(row));
  }
}

void NSTableView::layout() {
  Tile();
}

void NSTableView::drawRect(NSRect) {
  if (!background_.IsNull() && background_.alphaComponent() > 0 &&
      background_.name() != "clearColor") {
    background_.set();
    NSRectFill(bounds());
  }
}

void NSTableView::mouseDown(NSEvent* event) {
  mac::Strong<NSTableView> hold(this);
  const NSPoint point =
      convertPointFromView(event->locationInWindow(), nullptr);
  const NSInteger row = rowAtPoint(point);
  clicked_row_ = row;
  // Lets mouseUp() send the action for a press that began here and for no other.
  tracking_ = true;
  if (NSWindow* w = window()) {
    w->makeFirstResponder(this);
  }
  const uint64_t flags = event->modifierFlags();
  const bool command = flags & NSEventModifierFlagCommand;
  const bool shift = flags & NSEventModifierFlagShift;
  NSMutableIndexSet proposed;
  if (row < 0) {
    if (!allows_empty_) {
      proposed.addIndexes(selected_);
    }
  } else if (shift && allows_multiple_) {
    // Shift selects from the anchor to the clicked row and leaves the anchor alone, so later
    // shift-clicks pivot on it: with the anchor at 2, a click on 5 gives 2 to 5, then one on 0
    // gives 0 to 2. An anchor outside the rows gives way to the clicked row.
    const NSInteger anchor =
        anchor_ >= 0 && anchor_ < numberOfRows() ? anchor_ : row;
    if (command) {
      proposed.addIndexes(selected_);
    }
    for (NSInteger r = std::min(anchor, row); r <= std::max(anchor, row); ++r) {
      proposed.addIndex(r);
    }
  } else if (command && allows_multiple_) {
    // Command toggles the one row and keeps the rest. The row becomes the next anchor even when it
    // was just deselected.
    proposed.addIndexes(selected_);
    if (proposed.containsIndex(row)) {
      proposed.removeIndex(row);
    } else {
      proposed.addIndex(row);
    }
    anchor_ = row;
  } else {
    proposed.addIndex(row);
    anchor_ = row;
  }
  // A command-click on the one selected row would leave none, so the old selection stays.
  if (proposed.count() == 0 && !allows_empty_) {
    proposed = NSMutableIndexSet(selected_);
  }
  SetSelection(ProposedSelection(proposed), /*notify=*/true);
}

void NSTableView::mouseUp(NSEvent* event) {
  if (!tracking_) {
    return;
  }
  tracking_ = false;
  sendAction();
}

// No data source, or a negative count, means no rows.
NSInteger NSTableView::CountRows() {
  auto* source = dynamic_cast<NSTableViewDataSource*>(dataSource());
  return source ? std::max<NSInteger>(0, source->numberOfRowsInTableView(this))
                : 0;
}

double NSTableView::HeightOfRow(NSInteger row) {
  auto* d = dynamic_cast<NSTableViewDelegate*>(delegate());
  const double height = d ? d->tableViewHeightOfRow(this, row) : -1;
  // Negative, infinite or NaN heights fall back to the table's row height; 0 is kept and gives an
  // empty row.
  return std::isfinite(height) && height >= 0 ? height : row_height_;
}

mac::Strong<NSView> NSTableView::MakeCell(NSTableColumn* column,
                                          NSInteger row) {
  auto* d = dynamic_cast<NSTableViewDelegate*>(delegate());
  return d ? d->tableViewViewForTableColumnRow(this, column, row) : nullptr;
}

mac::Strong<NSTableRowView> NSTableView::MakeRowView(NSInteger row) {
  auto* d = dynamic_cast<NSTableViewDelegate*>(delegate());
  return d ? d->tableViewRowViewForRow(this, row) : nullptr;
}

NSIndexSet NSTableView::ProposedSelection(const NSIndexSet& proposed) {
  auto* d = dynamic_cast<NSTableViewDelegate*>(delegate());
  return d ? d->tableViewSelectionIndexesForProposedSelection(this, proposed)
           : proposed;
}

void NSTableView::SelectionChanged() {
  NSNotification note{NSTableViewSelectionDidChangeNotification, this, {}};
  NSNotificationCenter::defaultCenter()->postNotificationName(note.name, this);
  // Looked up after the post, as an observer may have changed the delegate.
  if (auto* d = dynamic_cast<NSTableViewDelegate*>(delegate())) {
    d->tableViewSelectionDidChange(note);
  }
}

void NSTableView::RowViewAdded(NSTableRowView* row_view, NSInteger row) {
  if (auto* d = dynamic_cast<NSTableViewDelegate*>(delegate())) {
    d->tableViewDidAddRowViewForRow(this, row_view, row);
  }
}

// Replaces all rows. new_row_of gives the new place of an old row, or a negative number to drop
// its views. When an item in row 1 opens with two children, old row 2 maps to 4, and its row view
// and cells move there without being made again. Without new_row_of no views are carried over.
void NSTableView::RebuildRows(
    const std::function<NSInteger(NSInteger)>& new_row_of) {
  mac::Strong<NSTableView> hold(this);
  std::vector<std::pair<NSInteger, Row>> moved;
  for (NSInteger row : std::set<NSInteger>(with_views_)) {
    const NSInteger to = new_row_of ? new_row_of(row) : -1;
    if (to >= 0) {
      moved.emplace_back(to, std::move(rows_[row]));
      rows_[row] = Row();
    } else {
      DropViews(row);
    }
  }
  with_views_.clear();
  rows_.clear();
  rows_.resize(static_cast<size_t>(CountRows()));
  for (auto& [to, row] : moved) {
    // Two old rows may map to one new row: the first keeps its views and the other's cells go to
    // the pool, as do those of rows past the new end.
    if (to < numberOfRows() && !rows_[to].view) {
      rows_[to].view = std::move(row.view);
      rows_[to].cells = std::move(row.cells);
      with_views_.insert(to);
    } else {
      PoolViews(row);
    }
  }
  double y = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].y = y;
    rows_[i].height = HeightOfRow(static_cast<NSInteger>(i));
    y += rows_[i].height;
  }
  // The selection stays with row numbers here, losing those past the end, and nothing is posted.
  // Restructure() empties it beforehand and puts it back by item.
  NSMutableIndexSet kept;
  for (NSInteger row : selected_) {
    if (row < numberOfRows()) {
      kept.addIndex(row);
    }
  }
  selected_ = kept;
  if (clicked_row_ >= numberOfRows()) {
    clicked_row_ = -1;
  }
  Tile();
  setNeedsDisplay(true);
}

// Asks the delegate for the row view and then for the cells, and gives up if an answer changed the
// rows, for then the entry is gone or belongs to other views.
void NSTableView::MakeViews(NSInteger row) {
  mac::Strong<NSTableView> hold(this);
  mac::Strong<NSTableRowView> view = MakeRowView(row);
  if (!view) {
    view = mac::Make<NSTableRowView>();
  }
  // Making the views may have changed the rows.
  if (row >= numberOfRows() || rows_[row].view) {
    return;
  }
  view->setSelectionHighlightStyle(highlight_);
  view->setSelected(selected_.containsIndex(row));
  view->setFrame(rectOfRow(row));
  addSubview(view.get());
  // Stored before the cells are asked for, so a delegate that looks up this row meanwhile gets
  // this view and does not start a second one.
  rows_[row].view = view;
  with_views_.insert(row);
  std::vector<mac::Strong<NSView>> cells(columns_.size());
  for (size_t c = 0; c < columns_.size(); ++c) {
    cells[c] = MakeCell(columns_[c].get(), row);
    // A different or missing view means the row was dropped or rebuilt during the call.
    if (row >= numberOfRows() || rows_[row].view != view) {
      return;
    }
    if (cells[c]) {
      view->addSubview(cells[c].get());
    }
  }
  rows_[row].cells = std::move(cells);
  PlaceCells(row);
  RowViewAdded(view.get(), row);
}

// Keeps with_views_ in step with the rows that have a view. The row's y and height stay, so its
// views can be made again later.
void NSTableView::DropViews(NSInteger row) {
  PoolViews(rows_[row]);
  with_views_.erase(row);
}

// Also used on rows already taken out of rows_, so with_views_ is the caller's to update. Cells
// without an identifier are let go, as makeViewWithIdentifier() could not find them, and row views
// are not pooled.
void NSTableView::PoolViews(Row& r) {
  for (mac::Strong<NSView>& cell : r.cells) {
    if (!cell) {
      continue;
    }
    if (!cell->identifier().empty()) {
      reuse_.emplace(cell->identifier(), cell);
    }
    cell->removeFromSuperview();
  }
  r.cells.clear();
  if (mac::Strong<NSTableRowView> view = std::move(r.view)) {
    view->removeFromSuperview();
  }
}

void NSTableView::PlaceCells(NSInteger row) {
  Row& r = rows_[row];
  if (!r.view) {
    return;
  }
  const NSRect rect = rectOfRow(row);
  r.view->setFrame(rect);
  for (size_t c = 0; c < r.cells.size(); ++c) {
    if (NSView* cell = r.cells[c].get()) {
      NSRect f = frameOfCellAtColumn(static_cast<NSInteger>(c), row);
      // Cells are children of the row view, so their table coordinates are shifted: in a row at y
      // 40, a cell at 40 goes to 0.
      f.origin.x -= rect.origin.x;
      f.origin.y -= rect.origin.y;
      cell->setFrame(f);
    }
  }
}

void NSTableView::Tile() {
  mac::Strong<NSTableView> hold(this);
  const double total = rows_.empty() ? 0 : rows_.back().y + rows_.back().height;
  NSSize size = frame().size;
  double columns_width = 0;
  for (const auto& column : columns_) {
    columns_width += column->width();
  }
  // In a clip view the table is at least as large as the clip, even with few rows. Elsewhere it is
  // as tall as its rows and keeps its width.
  if (auto* clip = dynamic_cast<NSClipView*>(superview())) {
    size.width = std::max(clip->bounds().size.width, columns_width);
    size.height = std::max(clip->bounds().size.height, total);
  } else {
    size.height = total;
  }
  if (size != frame().size) {
    setFrameSize(size);
  }
  const NSRect visible = visibleRect();
  NSInteger first = 0;
  NSInteger last = -1;
  if (!NSIsEmptyRect(visible) && !rows_.empty()) {
    // Of 20-point rows with 50 to 110 in view, row 2 (40 to 60) is first and row 5 (100 to 120) is
    // last. With 50 to 100 in view, row 5 starts right at the edge and row 4 is last. When the
    // visible rect reaches past the rows, the range ends with the last row.
    first = std::max<NSInteger>(0, rowAtPoint({0, NSMinY(visible)}));
    if (rowAtPoint({0, NSMinY(visible)}) < 0 && NSMinY(visible) >= total) {
      first = numberOfRows();
    }
    last = numberOfRows() - 1;
    const NSInteger end = rowAtPoint({0, NSMaxY(visible)});
    if (end >= 0) {
      // A row that starts at the visible rect's bottom edge is not shown.
      last = rows_[end].y < NSMaxY(visible) ? end : end - 1;
    }
  }
  // Dropping comes before making, so the cells of rows that scrolled away are in the pool when the
  // delegate fills the new rows.
  for (NSInteger row : std::set<NSInteger>(with_views_)) {
    if (row < first || row > last) {
      DropViews(row);
    }
  }
  for (NSInteger row = first; row <= last && row < numberOfRows(); ++row) {
    if (!rows_[row].view) {
      MakeViews(row);
    } else {
      PlaceCells(row);
    }
  }
}

NSOutlineView::~NSOutlineView() = default;

NSOutlineViewDataSource* NSOutlineView::Source() const {
  return dynamic_cast<NSOutlineViewDataSource*>(dataSource());
}

NSOutlineViewDelegate* NSOutlineView::Delegate() const {
  return dynamic_cast<NSOutlineViewDelegate*>(delegate());
}

NSObject* NSOutlineView::itemAtRow(NSInteger row) const {
  return row >= 0 && row < static_cast<NSInteger>(items_.size())
             ? items_[row].item.get()
             : nullptr;
}

// Gives -1 for null and for items not shown, such as those under a collapsed parent.
NSInteger NSOutlineView::rowForItem(const NSObject* item) const {
  auto it = item ? rows_of_.find(item) : rows_of_.end();
  return it == rows_of_.end() ? -1 : it->second;
}

NSInteger NSOutlineView::levelForRow(NSInteger row) const {
  return row >= 0 && row < static_cast<NSInteger>(items_.size())
             ? items_[row].level
             : -1;
}

NSInteger NSOutlineView::levelForItem(const NSObject* item) const {
  return levelForRow(rowForItem(item));
}

NSObject* NSOutlineView::parentForItem(const NSObject* item) const {
  const NSInteger row = rowForItem(item);
  return row >= 0 ? items_[row].parent.get() : nullptr;
}

bool NSOutlineView::isExpandable(NSObject* item) {
  NSOutlineViewDataSource* source = Source();
  return item && source && source->outlineViewIsItemExpandable(this, item);
}

bool NSOutlineView::isItemExpanded(const NSObject* item) const {
  return item && expanded_.count(item);
}

// An item already open posts nothing and needs no permission, but its children are still walked
// when asked for. A refusal by the delegate leaves the children alone too.
void NSOutlineView::expandItem(NSObject* item, bool children) {
  mac::Strong<NSOutlineView> hold(this);
  mac::Strong<NSObject> keep(item);
  if (!item || !isExpandable(item)) {
    return;
  }
  if (!expanded_.count(item)) {
    NSOutlineViewDelegate* d = Delegate();
    if (d && !d->outlineViewShouldExpandItem(this, item)) {
      return;
    }
    // The map's strong reference keeps the item alive, so its address stays a valid key.
    expanded_[item] = keep;
    // The rows are rebuilt first, so observers of the notification see the children.
    Restructure();
    Post(NSOutlineViewItemDidExpandNotification, item);
  }
  if (children) {
    NSOutlineViewDataSource* source = Source();
    const NSInteger count =
        source ? source->outlineViewNumberOfChildrenOfItem(this, item) : 0;
    // The source is looked up on each turn because a callback may have changed it. Children that
    // cannot expand end the recursion at once.
    for (NSInteger i = 0; i < count && Source(); ++i) {
      expandItem(Source()->outlineViewChildOfItem(this, i, item), true);
    }
  }
}

void NSOutlineView::collapseItem(NSObject* item, bool children) {
  mac::Strong<NSOutlineView> hold(this);
  mac::Strong<NSObject> keep(item);
  if (!item || !expanded_.count(item)) {
    return;
  }
  expanded_.erase(item);
  Restructure();
  Post(NSOutlineViewItemDidCollapseNotification, item);
}

void NSOutlineView::reloadItem(NSObject* item, bool children) {
  if (children) {
    Restructure();
    return;
  }
  const NSInteger row = rowForItem(item);
  if (row < 0) {
    return;
  }
  NSMutableIndexSet columns;
  for (size_t c = 0; c < tableColumns().size(); ++c) {
    columns.addIndex(static_cast<NSInteger>(c));
  }
  // Height first, so the new cells are placed in the row's new size.
  noteHeightOfRowsWithIndexesChanged(NSIndexSet::indexSetWithIndex(row));
  reloadDataForRowIndexes(NSIndexSet::indexSetWithIndex(row), columns);
}

NSRect NSOutlineView::frameOfOutlineCellAtRow(NSInteger row) const {
  const NSRect rect = rectOfRow(row);
  if (row < 0 || row >= numberOfRows()) {
    return NSRect{};
  }
  // With an indentation of 16, a row at level 2 has its outline cell at 32, 16 wide. The content
  // then starts at 48, as frameOfCellAtColumn() indents by one step more than the level.
  return NSMakeRect(indentation_ * levelForRow(row), rect.origin.y,
                    indentation_, rect.size.height);
}

void NSOutlineView::reloadData() {
  mac::Strong<NSOutlineView> hold(this);
  Flatten();
  // Items the data source no longer shows forget their expansion.
  std::set<const NSObject*> shown;
  for (const Item& item : items_) {
    shown.insert(item.item.get());
  }
  std::erase_if(expanded_, [&shown](const auto& entry) {
    return !shown.count(entry.first);
  });
  NSTableView::reloadData();
}

NSRect NSOutlineView::frameOfCellAtColumn(NSInteger column,
                                          NSInteger row) const {
  NSRect frame = NSTableView::frameOfCellAtColumn(column, row);
  if (column >= 0 && column < static_cast<NSInteger>(tableColumns().size()) &&
      tableColumns()[column].get() == outline_column_.get()) {
    // Capped at the column width, so a deep row gets an empty cell and not a negative width.
    const double indent =
        std::min(frame.size.width, indentation_ * (levelForRow(row) + 1));
    frame.origin.x += indent;
    frame.size.width -= indent;
  }
  return frame;
}

NSInteger NSOutlineView::CountRows() {
  return static_cast<NSInteger>(items_.size());
}

double NSOutlineView::HeightOfRow(NSInteger row) {
  NSOutlineViewDelegate* d = Delegate();
  const double height =
      d ? d->outlineViewHeightOfRowByItem(this, itemAtRow(row)) : -1;
  return std::isfinite(height) && height >= 0 ? height : rowHeight();
}

mac::Strong<NSView> NSOutlineView::MakeCell(NSTableColumn* column,
                                            NSInteger row) {
  NSOutlineViewDelegate* d = Delegate();
  return d ? d->outlineViewViewForTableColumnItem(this, column, itemAtRow(row))
           : nullptr;
}

mac::Strong<NSTableRowView> NSOutlineView::MakeRowView(NSInteger row) {
  NSOutlineViewDelegate* d = Delegate();
  return d ? d->outlineViewRowViewForItem(this, itemAtRow(row)) : nullptr;
}

NSIndexSet NSOutlineView::ProposedSelection(const NSIndexSet& proposed) {
  NSOutlineViewDelegate* d = Delegate();
  return d ? d->outlineViewSelectionIndexesForProposedSelection(this, proposed)
           : proposed;
}

void NSOutlineView::SelectionChanged() {
  NSNotification note{NSOutlineViewSelectionDidChangeNotification, this, {}};
  NSNotificationCenter::defaultCenter()->postNotificationName(note.name, this);
  if (NSOutlineViewDelegate* d = Delegate()) {
    d->outlineViewSelectionDidChange(note);
  }
}

void NSOutlineView::RowViewAdded(NSTableRowView* row_view, NSInteger row) {
  if (NSOutlineViewDelegate* d = Delegate()) {
    d->outlineViewDidAddRowViewForRow(this, row_view, row);
  }
}

void NSOutlineView::Flatten() {
  items_.clear();
  rows_of_.clear();
  AddChildren(nullptr, 0);
  for (size_t i = 0; i < items_.size(); ++i) {
    // An item shown twice answers with its first row.
    rows_of_.emplace(items_[i].item.get(), static_cast<NSInteger>(i));
  }
}

// Depth first, so an item's open descendants follow it directly: A open with A1 and A2, then B,
// gives rows 0 to 3 at levels 0, 1, 1 and 0. The items must form a tree, for an open item below
// itself would recurse without end.
void NSOutlineView::AddChildren(NSObject* parent, NSInteger level) {
  NSOutlineViewDataSource* source = Source();
  if (!source) {
    return;
  }
  const NSInteger count =
      source->outlineViewNumberOfChildrenOfItem(this, parent);
  for (NSInteger i = 0; i < count; ++i) {
    NSObject* child = source->outlineViewChildOfItem(this, i, parent);
    if (!child) {
      continue;
    }
    items_.push_back({mac::Strong<NSObject>(child), parent, level});
    // Open items under a closed parent are not reached but keep their entry in expanded_, so they
    // show open again with it, unless reloadData() drops the entry.
    if (expanded_.count(child)) {
      AddChildren(child, level + 1);
    }
  }
}

void NSOutlineView::Restructure() {
  // Strong, because Flatten() clears items_, which may hold the last reference.
  std::vector<mac::Strong<NSObject>> selected;
  for (NSInteger row : selectedRowIndexes()) {
    selected.push_back(items_[row].item);
  }
  // The items of the old rows, used as keys to find their new rows and not dereferenced.
  std::vector<const NSObject*> before;
  before.reserve(items_.size());
  for (const Item& item : items_) {
    before.push_back(item.item.get());
  }
  Flatten();
  // The rows move: the selection stays with its items, and so do the
  // views of rows still shown.
  SetSelection(NSIndexSet(), /*notify=*/false);
  RebuildRows([this, &before](NSInteger row) -> NSInteger {
    return row >= 0 && row < static_cast<NSInteger>(before.size())
               ? rowForItem(before[row])
               : -1;
  });
  NSMutableIndexSet rows;
  for (const auto& item : selected) {
    const NSInteger row = rowForItem(item.get());
    if (row >= 0) {
      rows.addIndex(row);
    }
  }
  SetSelection(rows, /*notify=*/false);
  // The same items under new row numbers are no change. With two selected and one hidden by a
  // collapse, 1 differs from 2 and the change is posted.
  if (rows.count() != static_cast<NSInteger>(selected.size())) {
    SelectionChanged();
  }
}

void NSOutlineView::Post(const char* name, NSObject* item) {
  NSNotification note{name, this, {}};
  note.userInfo[NSOutlineViewItemKey] = mac::Strong<NSObject>(item);
  NSNotificationCenter::defaultCenter()->postNotificationName(name, this,
                                                              note.userInfo);
  NSOutlineViewDelegate* d = Delegate();
  if (!d) {
    return;
  }
  if (note.name == NSOutlineViewItemDidExpandNotification) {
    d->outlineViewItemDidExpand(note);
  } else {
    d->outlineViewItemDidCollapse(note);
  }
}

// Sets the place that performDragOperation() hands to the data source.
void NSOutlineView::setDropItem(NSObject* item, NSInteger index) {
  drop_item_ = mac::Strong<NSObject>(item);
  drop_index_ = index;
}

mac::Strong<NSDraggingSession> NSOutlineView::BeginDraggingRows(
    const NSIndexSet& rows,
    NSEvent* event) {
  NSOutlineViewDataSource* source = Source();
  if (!source) {
    return nullptr;
  }
  std::vector<mac::Strong<NSDraggingItem>> dragging;
  std::vector<NSObject*> items;
  for (NSInteger row : rows) {
    NSObject* item = itemAtRow(row);
    if (!item) {
      continue;
    }
    mac::Strong<NSPasteboardItem> writer =
        source->outlineViewPasteboardWriterForItem(this, item);
    if (!writer) {
      continue;
    }
    mac::Strong<NSDraggingItem> dragged =
        mac::Make<NSDraggingItem>(std::move(writer));
    dragged->setDraggingFrame(rectOfRow(row), NSImage());
    dragging.push_back(std::move(dragged));
    items.push_back(item);
  }
  mac::Strong<NSDraggingSession> session =
      mac::BeginDraggingSession(this, std::move(dragging), event, this);
  if (!session) {
    return nullptr;
  }
  const NSPoint screen =
      event ? event->locationInScreen() : NSEvent::mouseLocation();
  // The items stay the outline's while the data source looks at them.
  mac::Strong<NSOutlineView> hold(this);
  source->outlineViewDraggingSessionWillBegin(this, session.get(), screen,
                                              items);
  return session;
}

uint64_t NSOutlineView::draggingEntered(NSDraggingInfo* info) {
  return draggingUpdated(info);
}

uint64_t NSOutlineView::draggingUpdated(NSDraggingInfo* info) {
  NSOutlineViewDataSource* source = Source();
  if (!source) {
    return NSDragOperationNone;
  }
  // AppKit proposes a place from the pointer; the data source may move it.
  drop_item_ = nullptr;
  drop_index_ = -1;
  // The place was cleared first, so one set during an earlier update does not linger, while one
  // set during this call is there for the drop.
  return source->outlineViewValidateDrop(this, info, nullptr, -1);
}

bool NSOutlineView::performDragOperation(NSDraggingInfo* info) {
  NSOutlineViewDataSource* source = Source();
  if (!source) {
    return false;
  }
  mac::Strong<NSObject> item = drop_item_;
  return source->outlineViewAcceptDrop(this, info, item.get(), drop_index_);
}

NSDragOperation NSOutlineView::draggingSessionSourceOperationMask(
    NSDraggingSession* session,
    NSDraggingContext context) {
  return draggingSourceOperationMask(context ==
                                     NSDraggingContext::kWithinApplication);
}

void NSOutlineView::draggingSessionEnded(NSDraggingSession* session,
                                         NSPoint screen_point,
                                         NSDragOperation operation) {
  if (NSOutlineViewDataSource* source = Source()) {
    source->outlineViewDraggingSessionEnded(this, session, screen_point,
                                            operation);
  }
}
