/*
 * Lays out a DialogTemplate as the binary extended dialog template from which Windows can create a
 * dialog in memory. BuildDialogTemplate writes the header and then one record per control, in the
 * order of the list. The fields carry no tags, so each write must keep its exact place and width.
 * TemplateWriter collects the bytes and pads them where the format wants four-byte alignment; the
 * other functions turn the platform's kinds and flags into window classes and Win32 style bits.
 */
#include "platform/win32/dialog_template_builder.h"

#include <commctrl.h>

#include <cstring>
#include <string>

#include "platform/win32/win32_text.h"

namespace platform::win32 {
namespace {

// Appends 16-bit words to a byte buffer.
class TemplateWriter {
 public:
  void Word(WORD value) { Append(&value, sizeof value); }
  void Dword(DWORD value) { Append(&value, sizeof value); }
  void Short(short value) { Append(&value, sizeof value); }
  // The extra character is the terminating zero that ends each string in the format: "OK" takes 6
  // bytes, and an empty text is a single zero word.
  void Text(const std::wstring& text) { Append(text.c_str(), (text.size() + 1) * sizeof(wchar_t)); }
  void AlignToDword() {
    // Pads with zeros up to the next multiple of four: 26 bytes become 28, and 28 stay as they
    // are.
    while (bytes_.size() % 4 != 0) {
      bytes_.push_back(0);
    }
  }
  std::size_t Size() const { return bytes_.size(); }
  std::vector<DWORD> Take() {
    // Padding first makes the division by four exact, so no trailing bytes are lost. The result is
    // a vector of DWORD because the template must start on a four-byte boundary in memory.
    AlignToDword();
    std::vector<DWORD> words(bytes_.size() / 4);
    std::memcpy(words.data(), bytes_.data(), bytes_.size());
    return words;
  }

 private:
  void Append(const void* data, std::size_t size) {
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), begin, begin + size);
  }
  std::vector<unsigned char> bytes_;
};

// The predefined classes by their atoms, or a class name.
struct ControlClass {
  // Counts only while `name` is null; BuildDialogTemplate looks at the name first.
  WORD atom = 0;
  const wchar_t* name = nullptr;
};

ControlClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
      return {0x0080, nullptr};
    case ControlKind::Edit:
      return {0x0081, nullptr};
    case ControlKind::Text:
    case ControlKind::Picture:
    case ControlKind::EtchedLine:
      return {0x0082, nullptr};
    case ControlKind::ListBox:
      return {0x0083, nullptr};
    case ControlKind::ProgressBar:
      // The progress bar has no predefined atom. Its class comes from the common controls, which
      // must be initialised before the dialog is created.
      return {0, PROGRESS_CLASSW};
  }
  return {0x0082, nullptr};
}

bool Has(const ControlTemplate& control, std::uint32_t flag) {
  return (control.styles & flag) != 0;
}

DWORD DialogStyle(const DialogTemplate& dialogTemplate) {
  const std::uint32_t styles = dialogTemplate.styles;
  // Announces the font fields (size, weight, italic, charset, name) that BuildDialogTemplate
  // writes after the caption. The flag and those fields must go together, or the reader would take
  // them for something else.
  DWORD style = DS_SETFONT;
  if ((styles & dialog_style::kChild) != 0) {
    // A child leaves here, so caption, system menu, minimize box and centring flags have no effect
    // on it. DS_CONTROL goes with the WS_EX_CONTROLPARENT that BuildDialogTemplate sets for the
    // same flag, so that Tab can move through the child's controls as part of the parent's.
    return style | WS_CHILD | DS_CONTROL;
  }
  style |= WS_POPUP | DS_MODALFRAME;
  if ((styles & dialog_style::kCaption) != 0) {
    style |= WS_CAPTION;
  }
  if ((styles & dialog_style::kSystemMenu) != 0) {
    style |= WS_SYSMENU;
  }
  if ((styles & dialog_style::kMinimizeBox) != 0) {
    style |= WS_MINIMIZEBOX;
  }
  if ((styles & dialog_style::kCentred) != 0) {
    style |= DS_CENTER;
  }
  // WS_VISIBLE is in neither result, so the dialog is created hidden and has to be shown
  // separately.
  return style;
}

}  // namespace

// The style bits before BuildDialogTemplate exchanges the plain border of edit and list boxes for
// a sunken edge; a caller using this alone gets WS_BORDER.
DWORD ControlStyle(const ControlTemplate& control) {
  DWORD style = WS_CHILD | WS_VISIBLE;
  if (Has(control, style::kGroupStart)) {
    style |= WS_GROUP;
  }
  if (Has(control, style::kDisabled)) {
    style |= WS_DISABLED;
  }
  switch (control.kind) {
    case ControlKind::PushButton:
      return style | BS_PUSHBUTTON | WS_TABSTOP;
    case ControlKind::DefaultPushButton:
      return style | BS_DEFPUSHBUTTON | WS_TABSTOP;
    case ControlKind::CheckBox:
      return style | BS_AUTOCHECKBOX | WS_TABSTOP;
    case ControlKind::RadioButton:
      // One tab stop per group: the first button of a group carries it.
      return style | BS_AUTORADIOBUTTON | (Has(control, style::kGroupStart) ? WS_TABSTOP : 0);
    case ControlKind::GroupBox:
      // WS_GROUP here also ends the group of the controls before the box, so arrow keys do not run
      // on past it.
      return style | BS_GROUPBOX | WS_GROUP;
    case ControlKind::Text: {
      // An '&' in the text is drawn as itself instead of underlining the next letter.
      DWORD text = SS_NOPREFIX;
      if (Has(control, style::kAlignCentre)) {
        text |= SS_CENTER;
      } else if (Has(control, style::kAlignRight)) {
        text |= SS_RIGHT;
      }
      if (Has(control, style::kVCentre)) {
        text |= SS_CENTERIMAGE;
      }
      if (Has(control, style::kNotify)) {
        text |= SS_NOTIFY;
      }
      return style | text;
    }
    case ControlKind::Picture: {
      DWORD picture = SS_BITMAP;
      if (Has(control, style::kSunken)) {
        picture |= SS_SUNKEN;
      }
      if (Has(control, style::kCentreImage)) {
        picture |= SS_CENTERIMAGE | SS_REALSIZEIMAGE;
      }
      return style | picture;
    }
    case ControlKind::EtchedLine:
      return style | SS_ETCHEDHORZ;
    case ControlKind::Edit:
      return style | ES_LEFT | WS_TABSTOP | (Has(control, style::kBorder) ? WS_BORDER : 0) |
             (Has(control, style::kAutoHScroll) ? ES_AUTOHSCROLL : 0);
    case ControlKind::ListBox:
      // LBS_NOINTEGRALHEIGHT keeps the height the template gives; otherwise the list box would
      // shrink to a whole number of lines.
      return style | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
             (Has(control, style::kNotify) ? LBS_NOTIFY : 0) |
             (Has(control, style::kBorder) ? WS_BORDER : 0) |
             (Has(control, style::kVScroll) ? WS_VSCROLL : 0) |
             (Has(control, style::kHScroll) ? WS_HSCROLL : 0) |
             (Has(control, style::kExtendedSelection) ? LBS_EXTENDEDSEL : 0);
    case ControlKind::ProgressBar:
      return style | (Has(control, style::kSmooth) ? PBS_SMOOTH : 0);
  }
  return style;
}

std::vector<DWORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate) {
  TemplateWriter out;
  out.Word(1);       // dlgVer
  out.Word(0xFFFF);  // signature: the extended template
  out.Dword(0);      // helpID
  out.Dword((dialogTemplate.styles & dialog_style::kChild) != 0 ? WS_EX_CONTROLPARENT : 0);
  out.Dword(DialogStyle(dialogTemplate));
  // Must equal the number of records the loop below writes, since the reader relies on it to know
  // where to stop.
  out.Word(static_cast<WORD>(dialogTemplate.controls.size()));
  out.Short(0);
  out.Short(0);
  out.Short(static_cast<short>(dialogTemplate.cx));
  out.Short(static_cast<short>(dialogTemplate.cy));
  out.Word(0);  // no menu
  out.Word(0);  // the dialog class
  out.Text(Wide(dialogTemplate.caption));
  out.Word(static_cast<WORD>(dialogTemplate.fontPoints));
  out.Word(FW_NORMAL);
  // One word covers two single-byte fields, both zero.
  out.Word(0);  // italic, charset
  out.Text(Wide(dialogTemplate.fontName));
  for (const ControlTemplate& control : dialogTemplate.controls) {
    // Each control record must start on a four-byte boundary, and the texts before it can end on
    // any even offset.
    out.AlignToDword();
    out.Dword(0);  // helpID
    out.Dword(control.kind == ControlKind::Edit || control.kind == ControlKind::ListBox
                  ? (((control.styles & style::kBorder) != 0) ? WS_EX_CLIENTEDGE : 0)
                  : 0);
    // With kBorder an edit or list box has WS_EX_CLIENTEDGE in the extended style above, and
    // WS_BORDER is cleared below, so it does not get two frames. Other kinds keep their style
    // unchanged.
    DWORD style = ControlStyle(control);
    if ((control.kind == ControlKind::Edit || control.kind == ControlKind::ListBox) &&
        (control.styles & style::kBorder) != 0) {
      style &= ~static_cast<DWORD>(WS_BORDER);  // the sunken edge of the client edge instead
    }
    out.Dword(style);
    out.Short(static_cast<short>(control.x));
    out.Short(static_cast<short>(control.y));
    out.Short(static_cast<short>(control.cx));
    out.Short(static_cast<short>(control.cy));
    // Controls without an id all share 0xFFFF, so they cannot be told apart by id.
    out.Dword(control.id == kNoId ? static_cast<DWORD>(0xFFFF) : static_cast<DWORD>(control.id));
    const ControlClass windowClass = ClassOf(control.kind);
    if (windowClass.name != nullptr) {
      out.Text(windowClass.name);
    } else {
      // The 0xFFFF word says that an atom follows; without it the reader would expect the
      // characters of a class name.
      out.Word(0xFFFF);
      out.Word(windowClass.atom);
    }
    // For a static control of the bitmap style this text would be taken as the name of a bitmap
    // resource, so a picture's text is left out.
    out.Text(control.kind == ControlKind::Picture ? std::wstring() : Wide(control.text));
    out.Word(0);  // no creation data
  }
  return out.Take();
}

}  // namespace platform::win32
