// The progress bar control. A long job moves its bars many times between two repaints of
// its page, most moves by less than a pixel: the bar asks for a paint of itself only when
// the length of its filled part changes, and that paint waits for the next repaint of the
// window (the page's own or the event loop's), however many moves come before it. The bar
// paints its whole rectangle, background included, so no paint of the window beneath it
// is needed.
#pragma once

#include <QWidget>

namespace platform::qt {

class ProgressBar final : public QWidget {
 public:
  explicit ProgressBar(QWidget* parent);

  // The range and the position inside it, as the dialog keeps them; a range that is empty
  // (high <= low) shows an empty bar.
  void Show(int low, int high, int position);
  // The filled length in pixels that the next paint draws.
  int FilledLength() const { return filled_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  QSize sizeHint() const override;

 private:
  int ComputeFilledLength();
  void Refresh();

  int low_ = 0;
  int high_ = 100;
  int position_ = 0;
  int filled_ = 0;
  int contentsWidth_ = -1;  // the style's room for the filled part; -1 until measured
};

}  // namespace platform::qt
