// The group box control: an etched frame whose top line runs through the middle of its
// title, the title standing on the line at the frame's left, as dialog group boxes are
// drawn. The widget covers the rectangle of the template; the frame starts half a line of
// text below its top, so the title's top is the rectangle's top.
#pragma once

#include <QGroupBox>

namespace platform::qt {

class GroupFrame final : public QGroupBox {
 public:
  GroupFrame(const QString& title, QWidget* parent);

  // Where the frame and the title are drawn, in the widget's own coordinates.
  QRect FrameRect() const;
  QRect TitleRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform::qt
