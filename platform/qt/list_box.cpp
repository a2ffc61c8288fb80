#include "platform/qt/list_box.h"

#include <QScrollBar>

#include <algorithm>

#include "platform/qt/qt_text.h"

namespace platform::qt {
namespace {

// The exact bytes of an entry, beside the text shown for it.
constexpr int kBytesRole = Qt::UserRole + 1;
constexpr int kItemDataRole = Qt::UserRole + 2;

QListWidgetItem* MakeItem(std::string_view text) {
  auto* item = new QListWidgetItem(ToQString(text));
  item->setData(kBytesRole, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
  return item;
}

}  // namespace

ListBox::ListBox(QWidget* parent, bool extendedSelection, bool horizontalScroll)
    : QListWidget(parent) {
  setSelectionMode(extendedSelection ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  setUniformItemSizes(true);
  setTextElideMode(Qt::ElideNone);
  setWordWrap(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The extent alone decides the sideways range, not the entries' widths.
  setHorizontalScrollBarPolicy(horizontalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int ListBox::Add(std::string_view text) {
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
  extent_ = std::max(0, pixels);
  updateGeometries();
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

void ListBox::updateGeometries() {
  QListWidget::updateGeometries();
  QScrollBar* bar = horizontalScrollBar();
  const int range = std::max(0, extent_ - viewport()->width());
  bar->setRange(0, range);
  bar->setPageStep(viewport()->width());
  bar->setSingleStep(8);
}

}  // namespace platform::qt
