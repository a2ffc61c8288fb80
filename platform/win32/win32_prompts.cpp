// The prompts of the Win32 backend: MessageBoxW, GetOpenFileNameW, the shell's folder
// browser, ShellExecuteW, CreateProcessW and HTML Help.
#include "platform/win32/windows_api.h"

#include <commdlg.h>
#include <htmlhelp.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/prompts.h"
#include "platform/win32/held_list_drawing.h"
#include "platform/win32/win32_dialog.h"
#include "platform/win32/win32_text.h"

namespace platform {
namespace {

using win32::Narrow;
using win32::Wide;

// The window behind a box of the system's, whose own message loop paints it: what its
// lists were given is drawn from then on.
HWND OwnerWindow(Dialog* owner) {
  win32::ReleaseListDrawing();
  auto* dialog = dynamic_cast<win32::Win32Dialog*>(owner);
  // The root ancestor is taken because a dialog may itself be a child window, and a box should be
  // owned by the top-level one. A null owner passes through the cast as null and gives a box
  // without an owner.
  return dialog != nullptr ? GetAncestor(dialog->Window(), GA_ROOT) : nullptr;
}

UINT MessageBoxFlags(const MessageBoxRequest& request) {
  UINT flags = 0;
  switch (request.buttons) {
    case MessageButtons::Ok:
      flags |= MB_OK;
      break;
    case MessageButtons::OkCancel:
      flags |= MB_OKCANCEL;
      break;
    case MessageButtons::YesNo:
      flags |= MB_YESNO;
      break;
  }
  switch (request.icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Error:
      flags |= MB_ICONERROR;
      break;
    case MessageIcon::Question:
      flags |= MB_ICONQUESTION;
      break;
    case MessageIcon::Warning:
      flags |= MB_ICONWARNING;
      break;
    case MessageIcon::Information:
      flags |= MB_ICONINFORMATION;
      break;
  }
  // Only the value 2 moves the default; with any other the first button keeps it.
  if (request.defaultButton == 2) {
    flags |= MB_DEFBUTTON2;
  }
  if (request.taskModal) {
    flags |= MB_TASKMODAL;
  }
  return flags;
}

// The folder browser opens with the start folder selected.
int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM /*lParam*/, LPARAM data) {
  // The data is the lParam of BROWSEINFOW, here a pointer to the wide start path or 0 for none.
  // The selection can be set only once the dialog reports itself initialized; TRUE marks the data
  // as a path rather than an item list.
  if (message == BFFM_INITIALIZED && data != 0) {
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  }
  return 0;
}

class Win32Prompts final : public Prompts {
 public:
  Answer MessageBox(Dialog* owner, const MessageBoxRequest& request) override {
    switch (MessageBoxW(OwnerWindow(owner), Wide(request.text).c_str(),
                        Wide(request.caption).c_str(), MessageBoxFlags(request))) {
      case IDOK:
        return Answer::Ok;
      case IDYES:
        return Answer::Yes;
      case IDNO:
        return Answer::No;
      // Besides the Cancel button, this takes in the 0 that MessageBoxW returns when it fails.
      default:
        return Answer::Cancel;
    }
  }

  std::optional<FileSelection> OpenFile(Dialog* owner, const OpenFileRequest& request) override {
    std::wstring filter;
    // The filter is a run of zero-ended pairs closed by one more zero: label "Text" with pattern
    // "*.txt" becomes Text\0*.txt\0\0. The zeros are appended by hand because joining strings
    // drops their terminators.
    for (const FileFilter& entry : request.filters) {
      filter += Wide(entry.label);
      filter += L'\0';
      filter += Wide(entry.pattern);
      filter += L'\0';
    }
    filter += L'\0';
    // The zero fill matters: a first character of zero tells the dialog there is no initial file
    // name. With multiple selection the folder and all the names share this one buffer.
    std::wstring buffer(65536, L'\0');
    const std::wstring title = Wide(request.title);
    const std::wstring start = Wide(request.startFolder);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = OwnerWindow(owner);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   (request.multipleSelection ? OFN_ALLOWMULTISELECT : 0);
    // Cancelling and failing both return zero here, so the caller sees no selection in either
    // case.
    if (GetOpenFileNameW(&dialog) == 0) {
      return std::nullopt;
    }
    // One file: its full path. Several: the folder, then each name, each ended by a zero.
    std::vector<std::wstring> parts;
    // Each step skips a string and its zero; the empty string at the end of the list stops the
    // walk.
    for (const wchar_t* at = buffer.c_str(); *at != L'\0'; at += wcslen(at) + 1) {
      parts.emplace_back(at);
    }
    if (parts.empty()) {
      return std::nullopt;
    }
    FileSelection selection;
    // The number of parts decides, not the request: a multiple selection in which one file was
    // picked also comes back as a single full path.
    if (parts.size() == 1) {
      const std::wstring& path = parts.front();
      const std::size_t separator = path.find_last_of(L"\\/");
      // A separator at index 2 means a drive root, whose backslash must stay: "C:\a.txt" gives
      // "C:\", while "C:\docs\a.txt" gives "C:\docs".
      selection.folder = Narrow(path.substr(0, separator == 2 ? 3 : separator));
      selection.names.push_back(Narrow(path.substr(separator + 1)));
    } else {
      selection.folder = Narrow(parts.front());
      for (std::size_t i = 1; i < parts.size(); ++i) {
        selection.names.push_back(Narrow(parts[i]));
      }
    }
    return selection;
  }

  std::optional<std::string> BrowseForFolder(Dialog* owner, std::string_view title,
                                             std::string_view startFolder) override {
    // Both wide strings must outlive the SHBrowseForFolderW call, since browse and the callback
    // hold only pointers into them.
    const std::wstring caption = Wide(title);
    const std::wstring start = Wide(startFolder);
    BROWSEINFOW browse{};
    browse.hwndOwner = OwnerWindow(owner);
    browse.lpszTitle = caption.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = BrowseCallback;
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr) {
      return std::nullopt;
    }
    std::wstring path(32768, L'\0');
    const bool ok = SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()),
                                          GPFIDL_DEFAULT) != 0;
    // The item list belongs to the caller, so it is freed before the result is checked and both
    // outcomes release it.
    CoTaskMemFree(chosen);
    if (!ok) {
      return std::nullopt;
    }
    // Cuts the buffer at its terminator, so the unused zeros don't end up in the returned path.
    path.resize(wcslen(path.c_str()));
    return Narrow(path);
  }

  bool ShellOpen(Dialog* owner, std::string_view target) override {
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(
        OwnerWindow(owner), L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOW));
    // ShellExecuteW returns a number dressed as a handle; values above 32 mean success.
    return result > 32;
  }

  bool StartProgram(std::string_view path) override {
    const std::wstring program = Wide(path);
    // The command line is the program's own name, quoted; no shell reads it.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The program is named separately, so a path with spaces isn't split at them. The command line
    // is a mutable string because CreateProcessW may write into it.
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       DETACHED_PROCESS, nullptr, nullptr, &startup, &process) == 0) {
      return false;
    }
    // Closing the handles doesn't end the new program; it only gives up this process's hold on it.
    // True means the program was started, not that it has finished.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }

  // The desktop is passed as the calling window, so no dialog owns the help window. The result is
  // dropped, and a topic that fails to open isn't reported to the caller.
  void ShowHelp(std::string_view address) override {
    // "<folder>\UserGuide.chm::/Files/step3.htm>MainWnd", as the design builds it.
    HtmlHelpW(GetDesktopWindow(), Wide(address).c_str(), HH_DISPLAY_TOPIC, 0);
  }
};

}  // namespace

Prompts& BackendPrompts() {
  // Built on the first call and shared by all later ones; it holds no state between prompts.
  static Win32Prompts real;
  return real;
}

}  // namespace platform
