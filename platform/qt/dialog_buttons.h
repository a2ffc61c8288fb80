// The push buttons and radio buttons of dialogs, with the keyboard manners of the original
// platform: a push button is drawn as the default one exactly when Enter would press it
// now (it has the focus, or it is the default button of the dialog and the focus is on a
// control that is not a push button); the arrow keys move the focus within a radio group
// and select the button they reach.
#pragma once

#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace platform::qt {

class DialogPushButton final : public QPushButton {
 public:
  DialogPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

  // Answers whether the button is the one that Enter presses now.
  std::function<bool(const DialogPushButton*)> looksDefault;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class DialogRadioButton final : public QRadioButton {
 public:
  DialogRadioButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {}

  // Called with +1 (Down, Right) or -1 (Up, Left) for an arrow key.
  std::function<void(DialogRadioButton*, int)> onArrow;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace platform::qt
