// Dialog templates: the windows of the programs described as plain data tables.
//
// A page defines its dialog as a constexpr table of controls (id, kind, text, position and
// size in dialog units, style flags) and hands it to CreateChildDialog or RunModalDialog
// (platform/ui.h), which build the window from it. Layouts are absolute: each control is
// placed exactly where its row says, converted to pixels through the dialog font
// (platform/dialog_units.h).
//
// Backend-neutral data: a backend defines nothing here, but the windows it builds
// (platform/ui.h) honour every field of a template. Templates are constant and may be
// read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

// The id of controls that nothing addresses (labels, group boxes, pictures, lines).
inline constexpr int kNoId = -1;

enum class ControlKind {
  PushButton,
  DefaultPushButton,  // the button that Enter presses
  CheckBox,           // toggles itself when clicked
  RadioButton,        // selects itself and deselects the others of its group when clicked
  GroupBox,
  Text,        // static text; '&' marks no mnemonic and "&&" shows one '&'
  Picture,     // static image control (SetImage)
  EtchedLine,  // horizontal separator line
  Edit,        // one-line edit box
  ListBox,
  ProgressBar,
};

// Style flags of a control; the ones that do not apply to its kind are ignored.
namespace style {
inline constexpr std::uint32_t kNone = 0;
// Text: alignment (left is the default) and vertical centring.
inline constexpr std::uint32_t kAlignCentre = 1u << 0;
inline constexpr std::uint32_t kAlignRight = 1u << 1;
inline constexpr std::uint32_t kVCentre = 1u << 2;
// Text: sends Command(id, kClicked) when clicked (the same as Dialog::SetClickable).
// ListBox: sends kSelChange and kDoubleClick for the user's selections.
inline constexpr std::uint32_t kNotify = 1u << 3;
// Picture: a sunken edge; the image centred in the control at its real size.
inline constexpr std::uint32_t kSunken = 1u << 4;
inline constexpr std::uint32_t kCentreImage = 1u << 5;
// Edit and ListBox: a border; scroll bars of a list box; an edit box that scrolls its
// text sideways instead of stopping at its width.
inline constexpr std::uint32_t kBorder = 1u << 6;
inline constexpr std::uint32_t kVScroll = 1u << 7;
inline constexpr std::uint32_t kHScroll = 1u << 8;
inline constexpr std::uint32_t kAutoHScroll = 1u << 9;
// ListBox: several entries selectable with Shift and Ctrl (else one at a time).
inline constexpr std::uint32_t kExtendedSelection = 1u << 10;
// Starts a new group: radio buttons belong to one group from one control carrying this
// flag (or from a group box) up to the next such control, in table order.
inline constexpr std::uint32_t kGroupStart = 1u << 11;
// ProgressBar: a continuous bar instead of blocks.
inline constexpr std::uint32_t kSmooth = 1u << 12;
// PushButton: a static edge around it (drawn as the platform draws default buttons).
inline constexpr std::uint32_t kStaticEdge = 1u << 13;
// Any control: created disabled.
inline constexpr std::uint32_t kDisabled = 1u << 14;
}  // namespace style

struct ControlTemplate {
  int id = kNoId;
  ControlKind kind = ControlKind::Text;
  std::string_view text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::uint32_t styles = style::kNone;
};

// Window styles of a dialog.
namespace dialog_style {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kCaption = 1u << 0;     // title bar
inline constexpr std::uint32_t kSystemMenu = 1u << 1;  // window menu and close box
inline constexpr std::uint32_t kMinimizeBox = 1u << 2;
inline constexpr std::uint32_t kCentred = 1u << 3;  // centred on the screen or owner
// A child dialog (a page inside another dialog): created hidden, its controls part of
// the parent's keyboard navigation. Top-level dialogs leave it off.
inline constexpr std::uint32_t kChild = 1u << 4;
}  // namespace dialog_style

struct DialogTemplate {
  int id = 0;                // the dialog's resource number, for messages and tests
  std::string_view caption;  // may be empty: the title is then set at run time
  int cx = 0, cy = 0;        // dialog units
  std::uint32_t styles = dialog_style::kNone;
  // The designed font. The Qt backend uses the desktop's default user-interface font in
  // its place; dialog units follow whatever font is used, so the layout keeps its shape.
  std::string_view fontName = "MS Sans Serif";
  int fontPoints = 8;
  std::span<const ControlTemplate> controls;
};

}  // namespace platform
