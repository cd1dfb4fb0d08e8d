// View-based tables and outlines: one row view per shown row holding one
// cell view per column. Views exist only for the rows in the visible rect
// (and those asked for with makeIfNecessary); cells that scroll away are
// kept by their identifier for makeViewWithIdentifier to hand out again.
// Rows have their own heights; a click proposes a selection that the
// delegate may change, while selectRowIndexes sets one as given.
#ifndef MAC_APPKIT_NS_TABLE_VIEW_H_
#define MAC_APPKIT_NS_TABLE_VIEW_H_

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_dragging.h"
#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_index_set.h"
#include "mac/foundation/ns_notification_center.h"

class NSOutlineView;
class NSTableView;

inline constexpr char NSTableViewSelectionDidChangeNotification[] =
    "NSTableViewSelectionDidChangeNotification";
inline constexpr char NSOutlineViewSelectionDidChangeNotification[] =
    "NSOutlineViewSelectionDidChangeNotification";
inline constexpr char NSOutlineViewItemDidExpandNotification[] =
    "NSOutlineViewItemDidExpandNotification";
inline constexpr char NSOutlineViewItemDidCollapseNotification[] =
    "NSOutlineViewItemDidCollapseNotification";
// The user-info key of the item an expand or collapse was about.
inline constexpr char NSOutlineViewItemKey[] = "NSObject";

enum NSTableColumnResizingOptions : unsigned {
  NSTableColumnNoResizing = 0,
  NSTableColumnAutoresizingMask = 1,
  NSTableColumnUserResizingMask = 2,
};

enum class NSTableViewStyle { kAutomatic, kFullWidth, kInset, kPlain };
enum class NSTableViewSelectionHighlightStyle { kNone, kRegular };
enum class NSTableViewColumnAutoresizingStyle {
  kNone,
  kUniform,
  kSequential,
  kReverseSequential,
  kLastColumnOnly,
  kFirstColumnOnly,
};
enum class NSTableViewDraggingDestinationFeedbackStyle {
  kNone,
  kRegular,
  kSourceList,
  kGap,
};

class NSTableColumn : public NSObject {
 public:
  explicit NSTableColumn(std::string identifier)
      : identifier_(std::move(identifier)) {}
  const std::string& identifier() const { return identifier_; }
  double width() const { return width_; }
  void setWidth(double width);
  unsigned resizingMask() const { return resizing_mask_; }
  void setResizingMask(unsigned mask) { resizing_mask_ = mask; }
  NSTableView* tableView() const { return table_.get(); }

 private:
  friend class NSTableView;
  const std::string identifier_;
  double width_ = 100;
  unsigned resizing_mask_ = NSTableColumnAutoresizingMask;
  mac::Weak<NSTableView> table_;
};

// Paints a row's background and, while selected with a highlight style,
// its selection.
class NSTableRowView : public NSView {
 public:
  using NSView::NSView;
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  NSTableViewSelectionHighlightStyle selectionHighlightStyle() const {
    return highlight_;
  }
  void setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle style) {
    highlight_ = style;
  }
  virtual void drawBackgroundInRect(NSRect dirty) {}
  virtual void drawSelectionInRect(NSRect dirty);

  // NSView:
  bool isFlipped() const override { return true; }
  void drawRect(NSRect dirty) override;

 private:
  bool selected_ = false;
  NSTableViewSelectionHighlightStyle highlight_ =
      NSTableViewSelectionHighlightStyle::kRegular;
};

// A cell with the two standard outlets; both are subviews the owner adds.
class NSTableCellView : public NSView {
 public:
  using NSView::NSView;
  NSImageView* imageView() const { return image_view_.get(); }
  void setImageView(NSImageView* view) { image_view_ = view; }
  NSTextField* textField() const { return text_field_.get(); }
  void setTextField(NSTextField* field) { text_field_ = field; }

 private:
  mac::Weak<NSImageView> image_view_;
  mac::Weak<NSTextField> text_field_;
};

class NSTableViewDataSource {
 public:
  virtual NSInteger numberOfRowsInTableView(NSTableView* table) = 0;

 protected:
  virtual ~NSTableViewDataSource() = default;
};

class NSTableViewDelegate {
 public:
  virtual mac::Strong<NSView> tableViewViewForTableColumnRow(
      NSTableView* table,
      NSTableColumn* column,
      NSInteger row) = 0;
  // Every row is the table's rowHeight unless this says otherwise; a
  // negative answer means the table's rowHeight.
  virtual double tableViewHeightOfRow(NSTableView* table, NSInteger row) {
    return -1;
  }
  // Null: a plain NSTableRowView.
  virtual mac::Strong<NSTableRowView> tableViewRowViewForRow(NSTableView* table,
                                                             NSInteger row) {
    return nullptr;
  }
  virtual NSIndexSet tableViewSelectionIndexesForProposedSelection(
      NSTableView* table,
      const NSIndexSet& proposed) {
    return proposed;
  }
  virtual void tableViewSelectionDidChange(const NSNotification& note) {}
  virtual void tableViewDidAddRowViewForRow(NSTableView* table,
                                            NSTableRowView* row_view,
                                            NSInteger row) {}

 protected:
  virtual ~NSTableViewDelegate() = default;
};

class NSTableView : public NSControl {
 public:
  explicit NSTableView(NSRect frame = NSRect{});
  ~NSTableView() override;

  // The data source and delegate are held weakly; each must be an
  // NSObject that implements the interface.
  NSObject* dataSource() const { return data_source_.get(); }
  void setDataSource(NSObject* source) { data_source_ = source; }
  NSObject* delegate() const { return delegate_.get(); }
  void setDelegate(NSObject* delegate) { delegate_ = delegate; }

  // Columns.
  void addTableColumn(NSTableColumn* column);
  const std::vector<mac::Strong<NSTableColumn>>& tableColumns() const {
    return columns_;
  }
  NSInteger columnWithIdentifier(const std::string& identifier) const;

  // Looks.
  bool hasHeaderView() const { return header_view_; }
  void setHeaderView(bool shown) { header_view_ = shown; }
  NSTableViewStyle style() const { return style_; }
  void setStyle(NSTableViewStyle style) { style_ = style; }
  const NSColor& backgroundColor() const { return background_; }
  void setBackgroundColor(NSColor color) { background_ = std::move(color); }
  NSTableViewSelectionHighlightStyle selectionHighlightStyle() const {
    return highlight_;
  }
  void setSelectionHighlightStyle(NSTableViewSelectionHighlightStyle style) {
    highlight_ = style;
  }
  NSSize intercellSpacing() const { return intercell_; }
  void setIntercellSpacing(NSSize spacing) { intercell_ = spacing; }
  double rowHeight() const { return row_height_; }
  void setRowHeight(double height) { row_height_ = height; }
  bool floatsGroupRows() const { return floats_group_rows_; }
  void setFloatsGroupRows(bool floats) { floats_group_rows_ = floats; }
  NSTableViewColumnAutoresizingStyle columnAutoresizingStyle() const {
    return column_autoresizing_;
  }
  void setColumnAutoresizingStyle(NSTableViewColumnAutoresizingStyle style) {
    column_autoresizing_ = style;
  }
  NSTableViewDraggingDestinationFeedbackStyle draggingDestinationFeedbackStyle()
      const {
    return feedback_;
  }
  void setDraggingDestinationFeedbackStyle(
      NSTableViewDraggingDestinationFeedbackStyle style) {
    feedback_ = style;
  }
  // The drag operations offered for drags that stay in the application
  // (`local`) or leave it.
  void setDraggingSourceOperationMask(unsigned mask, bool local) {
    (local ? local_drag_mask_ : external_drag_mask_) = mask;
  }
  unsigned draggingSourceOperationMask(bool local) const {
    return local ? local_drag_mask_ : external_drag_mask_;
  }

  // Rows.
  NSInteger numberOfRows() const {
    return static_cast<NSInteger>(rows_.size());
  }
  // The zero rect for a row outside the table.
  NSRect rectOfRow(NSInteger row) const;
  // -1 when no row is at `point` (the table's coordinates).
  NSInteger rowAtPoint(NSPoint point) const;
  // Where the cell of `column` in `row` sits, in the table's coordinates.
  virtual NSRect frameOfCellAtColumn(NSInteger column, NSInteger row) const;

  // Views. Lookups make the views of a row outside the visible rect only
  // when `make` is set; they return null for rows outside the table.
  NSView* viewAtColumn(NSInteger column, NSInteger row, bool make);
  NSTableRowView* rowViewAtRow(NSInteger row, bool make);
  // A cell kept for reuse under `identifier`, or null.
  mac::Strong<NSView> makeViewWithIdentifier(const std::string& identifier,
                                             NSObject* owner);
  // The row of the row view holding `view`, or -1.
  NSInteger rowForView(const NSView* view) const;
  // Runs `block` for every row view the table has, in row order.
  void enumerateAvailableRowViewsUsingBlock(
      const std::function<void(NSTableRowView*, NSInteger row)>& block);

  // Reloads: every row; the cells of some rows and columns (made again
  // through the delegate, the row views kept); new heights of some rows.
  virtual void reloadData();
  void reloadDataForRowIndexes(const NSIndexSet& rows,
                               const NSIndexSet& columns);
  void noteHeightOfRowsWithIndexesChanged(const NSIndexSet& rows);

  // Selection.
  bool allowsMultipleSelection() const { return allows_multiple_; }
  void setAllowsMultipleSelection(bool allows) { allows_multiple_ = allows; }
  bool allowsEmptySelection() const { return allows_empty_; }
  void setAllowsEmptySelection(bool allows) { allows_empty_ = allows; }
  const NSIndexSet& selectedRowIndexes() const { return selected_; }
  // The last selected row; -1 for none.
  NSInteger selectedRow() const;
  NSInteger numberOfSelectedRows() const { return selected_.count(); }
  bool isRowSelected(NSInteger row) const {
    return selected_.containsIndex(row);
  }
  // Sets the selection without asking the delegate; indexes outside the
  // table are dropped.
  void selectRowIndexes(const NSIndexSet& rows, bool extend);
  void deselectAll(NSObject* sender);
  // The row of the last click; -1 for none or outside every row.
  NSInteger clickedRow() const { return clicked_row_; }

  void scrollRowToVisible(NSInteger row);

  // NSView:
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  void layout() override;
  void drawRect(NSRect dirty) override;
  void mouseDown(NSEvent* event) override;
  void mouseUp(NSEvent* event) override;

 protected:
  // What the rows are; the outline view answers from its items.
  virtual NSInteger CountRows();
  virtual double HeightOfRow(NSInteger row);
  virtual mac::Strong<NSView> MakeCell(NSTableColumn* column, NSInteger row);
  virtual mac::Strong<NSTableRowView> MakeRowView(NSInteger row);
  virtual NSIndexSet ProposedSelection(const NSIndexSet& proposed);
  virtual void SelectionChanged();
  virtual void RowViewAdded(NSTableRowView* row_view, NSInteger row);

  // Measures every row again, then lays out. Row views move with
  // `new_row_of` (old row to new row, -1: gone); without it every row view
  // is dropped (their cells go to the reuse pool).
  void RebuildRows(
      const std::function<NSInteger(NSInteger)>& new_row_of = nullptr);
  // The selection changed to `rows`; tells the row views and the delegate
  // when it is new.
  void SetSelection(const NSIndexSet& rows, bool notify);

 private:
  struct Row {
    double y = 0;
    double height = 0;
    mac::Strong<NSTableRowView> view;
    std::vector<mac::Strong<NSView>> cells;
  };

  // Makes the views of `row` when it has none.
  void MakeViews(NSInteger row);
  // Drops the views of `row`; its cells go to the reuse pool.
  void DropViews(NSInteger row);
  void PoolViews(Row& row);
  // Places row views and cells, and sizes the table to its rows.
  void Tile();
  void PlaceCells(NSInteger row);

  mac::Weak<NSObject> data_source_;
  mac::Weak<NSObject> delegate_;
  std::vector<mac::Strong<NSTableColumn>> columns_;
  std::vector<Row> rows_;
  // The rows that have views now.
  std::set<NSInteger> with_views_;
  std::multimap<std::string, mac::Strong<NSView>> reuse_;
  NSMutableIndexSet selected_;
  NSInteger anchor_ = -1;
  NSInteger clicked_row_ = -1;
  bool tracking_ = false;
  bool header_view_ = true;
  NSTableViewStyle style_ = NSTableViewStyle::kAutomatic;
  NSColor background_ = NSColor::controlBackgroundColor();
  NSTableViewSelectionHighlightStyle highlight_ =
      NSTableViewSelectionHighlightStyle::kRegular;
  NSSize intercell_{3, 2};
  double row_height_ = 17;
  bool floats_group_rows_ = true;
  NSTableViewColumnAutoresizingStyle column_autoresizing_ =
      NSTableViewColumnAutoresizingStyle::kUniform;
  NSTableViewDraggingDestinationFeedbackStyle feedback_ =
      NSTableViewDraggingDestinationFeedbackStyle::kRegular;
  unsigned local_drag_mask_ = NSDragOperationCopy | NSDragOperationMove;
  unsigned external_drag_mask_ = NSDragOperationCopy;
  bool allows_multiple_ = false;
  bool allows_empty_ = true;
};

// Items are objects of the data source's own; null is the root.
class NSOutlineViewDataSource {
 public:
  virtual NSInteger outlineViewNumberOfChildrenOfItem(NSOutlineView* outline,
                                                      NSObject* item) = 0;
  virtual NSObject* outlineViewChildOfItem(NSOutlineView* outline,
                                           NSInteger index,
                                           NSObject* item) = 0;
  virtual bool outlineViewIsItemExpandable(NSOutlineView* outline,
                                           NSObject* item) = 0;

  // Dragging rows out: the pasteboard item of `item` (null: it cannot be
  // dragged), the start of a drag of `items` and its end.
  virtual mac::Strong<NSPasteboardItem> outlineViewPasteboardWriterForItem(
      NSOutlineView* outline,
      NSObject* item) {
    return nullptr;
  }
  virtual void outlineViewDraggingSessionWillBegin(
      NSOutlineView* outline,
      NSDraggingSession* session,
      NSPoint screen_point,
      const std::vector<NSObject*>& items) {}
  virtual void outlineViewDraggingSessionEnded(NSOutlineView* outline,
                                               NSDraggingSession* session,
                                               NSPoint screen_point,
                                               NSDragOperation operation) {}
  // Drops onto the outline: the operation a drop at the proposed item and
  // child index would do, and the drop at the item and index last set by
  // setDropItem (or the proposed ones).
  virtual NSDragOperation outlineViewValidateDrop(NSOutlineView* outline,
                                                  NSDraggingInfo* info,
                                                  NSObject* item,
                                                  NSInteger index) {
    return NSDragOperationNone;
  }
  virtual bool outlineViewAcceptDrop(NSOutlineView* outline,
                                     NSDraggingInfo* info,
                                     NSObject* item,
                                     NSInteger index) {
    return false;
  }

 protected:
  virtual ~NSOutlineViewDataSource() = default;
};

class NSOutlineViewDelegate {
 public:
  virtual mac::Strong<NSView> outlineViewViewForTableColumnItem(
      NSOutlineView* outline,
      NSTableColumn* column,
      NSObject* item) = 0;
  // A negative answer means the outline's rowHeight.
  virtual double outlineViewHeightOfRowByItem(NSOutlineView* outline,
                                              NSObject* item) {
    return -1;
  }
  virtual mac::Strong<NSTableRowView> outlineViewRowViewForItem(
      NSOutlineView* outline,
      NSObject* item) {
    return nullptr;
  }
  virtual bool outlineViewShouldExpandItem(NSOutlineView* outline,
                                           NSObject* item) {
    return true;
  }
  virtual bool outlineViewShouldShowOutlineCellForItem(NSOutlineView* outline,
                                                       NSObject* item) {
    return true;
  }
  virtual NSIndexSet outlineViewSelectionIndexesForProposedSelection(
      NSOutlineView* outline,
      const NSIndexSet& proposed) {
    return proposed;
  }
  virtual void outlineViewSelectionDidChange(const NSNotification& note) {}
  virtual void outlineViewItemDidExpand(const NSNotification& note) {}
  virtual void outlineViewItemDidCollapse(const NSNotification& note) {}
  virtual void outlineViewDidAddRowViewForRow(NSOutlineView* outline,
                                              NSTableRowView* row_view,
                                              NSInteger row) {}

 protected:
  virtual ~NSOutlineViewDelegate() = default;
};

class NSOutlineView : public NSTableView, public NSDraggingSource {
 public:
  using NSTableView::NSTableView;
  ~NSOutlineView() override;

  NSTableColumn* outlineTableColumn() const { return outline_column_.get(); }
  void setOutlineTableColumn(NSTableColumn* column) {
    outline_column_ = column;
  }
  double indentationPerLevel() const { return indentation_; }
  void setIndentationPerLevel(double indentation) {
    indentation_ = indentation;
  }
  bool autoresizesOutlineColumn() const { return autoresizes_outline_; }
  void setAutoresizesOutlineColumn(bool on) { autoresizes_outline_ = on; }

  // Lookups; null, -1 or NO for what is not shown.
  NSObject* itemAtRow(NSInteger row) const;
  NSInteger rowForItem(const NSObject* item) const;
  NSInteger levelForRow(NSInteger row) const;
  NSInteger levelForItem(const NSObject* item) const;
  NSObject* parentForItem(const NSObject* item) const;
  bool isExpandable(NSObject* item);
  bool isItemExpanded(const NSObject* item) const;

  // Expands (asking the delegate) or collapses a shown item, posting the
  // notification with the item under NSOutlineViewItemKey.
  void expandItem(NSObject* item, bool children = false);
  void collapseItem(NSObject* item, bool children = false);
  // The item's row again (and, with `children`, the rows under it).
  void reloadItem(NSObject* item, bool children = false);

  // Where the disclosure triangle of `row` sits.
  virtual NSRect frameOfOutlineCellAtRow(NSInteger row) const;

  // Retargets the drop being validated: onto `item` (null: the root) at
  // child `index` (-1: onto the item itself).
  void setDropItem(NSObject* item, NSInteger index);
  NSObject* dropItem() const { return drop_item_.get(); }
  NSInteger dropChildIndex() const { return drop_index_; }

  // The drag AppKit starts when a press on rows moves: a pasteboard item
  // per row the data source writes (rows it writes none for stay), the
  // data source told the drag began. Null when no row can be dragged.
  mac::Strong<NSDraggingSession> BeginDraggingRows(const NSIndexSet& rows,
                                                   NSEvent* event);

  // NSView (a drop destination through the data source):
  uint64_t draggingEntered(NSDraggingInfo* info) override;
  uint64_t draggingUpdated(NSDraggingInfo* info) override;
  bool performDragOperation(NSDraggingInfo* info) override;

  // NSDraggingSource:
  NSDragOperation draggingSessionSourceOperationMask(
      NSDraggingSession* session,
      NSDraggingContext context) override;
  void draggingSessionEnded(NSDraggingSession* session,
                            NSPoint screen_point,
                            NSDragOperation operation) override;

  // NSTableView:
  void reloadData() override;
  NSRect frameOfCellAtColumn(NSInteger column, NSInteger row) const override;

 protected:
  // NSTableView:
  NSInteger CountRows() override;
  double HeightOfRow(NSInteger row) override;
  mac::Strong<NSView> MakeCell(NSTableColumn* column, NSInteger row) override;
  mac::Strong<NSTableRowView> MakeRowView(NSInteger row) override;
  NSIndexSet ProposedSelection(const NSIndexSet& proposed) override;
  void SelectionChanged() override;
  void RowViewAdded(NSTableRowView* row_view, NSInteger row) override;

 private:
  struct Item {
    mac::Strong<NSObject> item;
    mac::Weak<NSObject> parent;
    NSInteger level = 0;
  };

  NSOutlineViewDataSource* Source() const;
  NSOutlineViewDelegate* Delegate() const;
  // Walks the data source from the root into the expanded items.
  void Flatten();
  void AddChildren(NSObject* parent, NSInteger level);
  // Flattens again, keeping the selected items selected.
  void Restructure();
  void Post(const char* name, NSObject* item);

  mac::Weak<NSTableColumn> outline_column_;
  double indentation_ = 16;
  bool autoresizes_outline_ = true;
  std::vector<Item> items_;
  // The row of every shown item.
  std::unordered_map<const NSObject*, NSInteger> rows_of_;
  // Expanded items, held so that their addresses stay theirs.
  std::map<const NSObject*, mac::Strong<NSObject>> expanded_;
  mac::Strong<NSObject> drop_item_;
  NSInteger drop_index_ = -1;
};

#endif  // MAC_APPKIT_NS_TABLE_VIEW_H_
