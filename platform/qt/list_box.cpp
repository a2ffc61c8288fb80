#include "platform/qt/list_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/qt/qt_text.h"

namespace platform::qt {
namespace {

// The exact bytes of an entry, beside the text shown for it.
constexpr int kBytesRole = Qt::UserRole + 1;
constexpr int kItemDataRole = Qt::UserRole + 2;

QListWidgetItem* MakeItem(std::string_view text) {
  auto* item = new QListWidgetItem(ToShownLine(text));
  item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  return item;
}

// Sizes every entry as wide as the list's extent. The view asks once per layout (the
// entries have one size), so the width of the layout, and with it the scroll range that
// the view derives, is the extent. Setting the range beside the view instead makes the two
// disagree, and the bar then shows and hides without end.
class ExtentDelegate final : public QStyledItemDelegate {
 public:
  explicit ExtentDelegate(ListBox& list) : QStyledItemDelegate(&list), list_(list) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (list_.ScrollsSideways()) {
      size.setWidth(list_.HorizontalExtent());
    }
    return size;
  }

  // The style draws the entry's background, selection and focus; the text is drawn from
  // its laid-out form, kept for the lines shown lately. Laying a line out costs far more
  // than drawing it, and a scrolling log draws the same lines again at every step.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty()) {
      return;
    }
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = item.rect.adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    painter->save();
    painter->setFont(item.font);
    painter->setPen(item.palette.color(
        group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area, Qt::IntersectClip);
    const QStaticText& laidOut = LaidOut(text, item.font);
    const int top = area.top() + (area.height() - QFontMetrics(item.font).height()) / 2;
    painter->drawStaticText(QPoint(area.left(), top), laidOut);
    painter->restore();
  }

 private:
  const QStaticText& LaidOut(const QString& text, const QFont& font) const {
    constexpr int kKept = 512;  // far more lines than a list box shows at once
    if (font != cachedFont_ || laidOut_.size() >= kKept) {
      laidOut_.clear();
      cachedFont_ = font;
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
      QStaticText line(text);
      line.setTextFormat(Qt::PlainText);
      line.setPerformanceHint(QStaticText::AggressiveCaching);
      line.prepare(QTransform(), font);
      found = laidOut_.insert(text, line);
    }
    return found.value();
  }

  const ListBox& list_;
  mutable QHash<QString, QStaticText> laidOut_;
  mutable QFont cachedFont_;
};

}  // namespace

ListBox::ListBox(QWidget* parent, bool extendedSelection, bool horizontalScroll)
    : QListWidget(parent), horizontalScroll_(horizontalScroll) {
  setSelectionMode(extendedSelection ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setUniformItemSizes(true);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The extent alone decides the sideways range, not the entries' widths.
  setItemDelegate(new ExtentDelegate(*this));
  setHorizontalScrollBarPolicy(horizontalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // A step of a few characters, as the arrows of a list box move; set once, the view
  // leaves it alone.
  horizontalScrollBar()->setSingleStep(8);
}

int ListBox::Add(std::string_view text) {
  ProgrammaticChange change(*this);
  addItem(MakeItem(text));
  return count() - 1;
}

int ListBox::Insert(int index, std::string_view text) {
  if (index == -1 || index == count()) {
    return Add(text);
  }
  if (index < 0 || index > count()) {
    return -1;
  }
  // Rows inserted at or before the selected one shift the selection, which the list
  // reports as a change of it: the program's doing, not the user's choice.
  ProgrammaticChange change(*this);
  insertItem(index, MakeItem(text));
  return index;
}

std::string ListBox::Text(int index) const {
  const QListWidgetItem* entry = item(index);
  if (entry == nullptr) {
    return {};
  }
  const QByteArray bytes = entry->data(kBytesRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void ListBox::SetItemData(int index, std::int64_t data) {
  if (QListWidgetItem* entry = item(index)) {
    ProgrammaticChange change(*this);
    entry->setData(kItemDataRole, QVariant::fromValue<qlonglong>(data));
  }
}

std::int64_t ListBox::ItemData(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry == nullptr ? 0 : entry->data(kItemDataRole).toLongLong();
}

void ListBox::SetCaret(int index, bool partialOk) {
  QListWidgetItem* entry = item(index);
  if (entry == nullptr) {
    return;
  }
  ProgrammaticChange change(*this);
  selectionModel()->setCurrentIndex(indexFromItem(entry), QItemSelectionModel::NoUpdate);
  // Scrolling brings the entry fully into view, which also satisfies a caller that
  // would accept it partly visible.
  (void)partialOk;
  scrollToItem(entry, QAbstractItemView::EnsureVisible);
}

int ListBox::Caret() const {
  return currentRow();
}

void ListBox::SetHorizontalExtent(int pixels) {
  pixels = std::max(0, pixels);
  if (pixels == extent_) {
    return;
  }
  extent_ = pixels;
  // One layout at the next turn of the event loop, however many changes come before it.
  scheduleDelayedItemsLayout();
}

int ListBox::TopIndex() const {
  if (count() == 0) {
    return 0;
  }
  const QModelIndex top = indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

void ListBox::SetTopIndex(int index) {
  if (QListWidgetItem* entry = item(index)) {
    scrollToItem(entry, QAbstractItemView::PositionAtTop);
  }
}

}  // namespace platform::qt
