// The list box control: a list of text entries that keeps the exact bytes of each entry,
// an item data value per entry, a caret entry, and a horizontal extent that sets how far
// the list scrolls sideways, as the original list boxes do: the entries are laid out as
// wide as the extent, so the view's own scroll logic gives a range of the extent less the
// client width and shows the bar exactly when the extent is wider than the client.
#pragma once

#include <QListWidget>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::qt {

class ListBox final : public QListWidget {
 public:
  ListBox(QWidget* parent, bool extendedSelection, bool horizontalScroll);

  int Add(std::string_view text);
  int Insert(int index, std::string_view text);
  std::string Text(int index) const;
  void SetItemData(int index, std::int64_t data);
  std::int64_t ItemData(int index) const;
  void SetCaret(int index, bool partialOk);
  int Caret() const;
  void SetHorizontalExtent(int pixels);
  int HorizontalExtent() const { return extent_; }
  bool ScrollsSideways() const { return horizontalScroll_; }
  int TopIndex() const;
  void SetTopIndex(int index);

  // True while the program (not the user) changes the entries or the selection: no
  // notification then. Add, Insert and SetItemData hold it themselves.
  bool ChangingSelection() const { return changing_ > 0; }
  struct ProgrammaticChange {
    explicit ProgrammaticChange(ListBox& box) : box_(box) { ++box_.changing_; }
    ~ProgrammaticChange() { --box_.changing_; }
    ListBox& box_;
  };

 private:
  bool horizontalScroll_;
  int extent_ = 0;
  int changing_ = 0;
};

}  // namespace platform::qt
