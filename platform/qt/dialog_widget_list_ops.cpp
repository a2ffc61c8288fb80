// The Dialog operations on list box controls.
#include "platform/qt/dialog_widget.h"

#include <algorithm>

#include "platform/qt/list_box.h"

namespace platform::qt {

// ---- list boxes

int DialogWidget::ListCount(int id) const {
  // A missing list box counts as empty, so a loop over its rows simply does nothing.
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->count();
}

// The answer is -1 when List finds no list box for the id, a value that cannot be a row.
int DialogWidget::ListAdd(int id, std::string_view text) {
  ListBox* list = List(id);
  return list == nullptr ? -1 : list->Add(text);
}

int DialogWidget::ListInsert(int id, int index, std::string_view text) {
  ListBox* list = List(id);
  return list == nullptr ? -1 : list->Insert(index, text);
}

bool DialogWidget::ListDelete(int id, int index) {
  ListBox* list = List(id);
  // The result tells whether a row was really removed: with three rows, indexes 0 to 2 pass, while
  // -1 and 3 give false.
  if (list == nullptr || index < 0 || index >= list->count()) {
    return false;
  }
  // The guard must stand before the removal, which can change the selection. MakeControl's handler
  // sends kSelChange only while ChangingSelection is false.
  ListBox::ProgrammaticChange change(*list);
  // takeItem gives up the list's ownership of the item, so it has to be deleted here.
  delete list->takeItem(index);
  return true;
}

void DialogWidget::ListReset(int id) {
  if (ListBox* list = List(id)) {
    // As in ListDelete, the guard is in force before the rows, and any selection with them, go.
    ListBox::ProgrammaticChange change(*list);
    list->clear();
  }
}

std::string DialogWidget::ListText(int id, int index) const {
  const ListBox* list = List(id);
  return list == nullptr ? std::string() : list->Text(index);
}

void DialogWidget::ListSetItemData(int id, int index, std::int64_t data) {
  if (ListBox* list = List(id)) {
    list->SetItemData(index, data);
  }
}

std::int64_t DialogWidget::ListItemData(int id, int index) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->ItemData(index);
}

void DialogWidget::ListSetCaret(int id, int index, bool partialOk) {
  if (ListBox* list = List(id)) {
    list->SetCaret(index, partialOk);
  }
}

int DialogWidget::ListCaret(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? -1 : list->Caret();
}

void DialogWidget::ListSetHorizontalExtent(int id, int pixels) {
  if (ListBox* list = List(id)) {
    list->SetHorizontalExtent(pixels);
  }
}

int DialogWidget::ListHorizontalExtent(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->HorizontalExtent();
}

int DialogWidget::ListSelection(int id) const {
  const ListBox* list = List(id);
  if (list == nullptr) {
    return -1;
  }
  // The rows come back sorted, so the front one is the topmost: with rows 5 and 2 selected the
  // answer is 2.
  const std::vector<int> selected = ListSelectedItems(id);
  return selected.empty() ? -1 : selected.front();
}

void DialogWidget::ListSetSelection(int id, int index) {
  ListBox* list = List(id);
  if (list == nullptr) {
    return;
  }
  ListBox::ProgrammaticChange change(*list);
  // Clearing comes first and needs no valid index, so an index without an item, such as -1, leaves
  // nothing selected.
  list->clearSelection();
  if (QListWidgetItem* entry = list->item(index)) {
    list->setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(entry);
  }
}

std::vector<int> DialogWidget::ListSelectedItems(int id) const {
  std::vector<int> rows;
  const ListBox* list = List(id);
  if (list == nullptr) {
    return rows;
  }
  for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  // Qt gives selected indexes in no promised order. ListSelection relies on this ascending order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void DialogWidget::ListSelectItem(int id, int index, bool selected) {
  ListBox* list = List(id);
  if (list == nullptr) {
    return;
  }
  // An index outside the list yields no item, and the call then changes nothing.
  if (QListWidgetItem* entry = list->item(index)) {
    ListBox::ProgrammaticChange change(*list);
    entry->setSelected(selected);
  }
}

int DialogWidget::ListTopIndex(int id) const {
  const ListBox* list = List(id);
  return list == nullptr ? 0 : list->TopIndex();
}

void DialogWidget::ListSetTopIndex(int id, int index) {
  if (ListBox* list = List(id)) {
    list->SetTopIndex(index);
  }
}

}  // namespace platform::qt
