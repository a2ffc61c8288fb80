; The per-user installer of Hrefwise and Reverto (makensis, from scripts/package-windows).
; A 64-bit installer for 64-bit programs, that needs no administrator rights: the
; programs go to the user's own program folder and the Start menu entries to the user's
; own menu. The folder keeps the programs' layout: <root>\Hrefwise\Hrefwise.exe beside
; <root>\Reverto\Reverto.exe.
;
; Defines given by the script: VERSION, STAGE (the folder holding Hrefwise\ and Reverto\),
; ART (the folder of the program's icon), OUTFILE.

Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Hrefwise ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ART}/hrefwise_icon.ico"
UninstallIcon "${ART}/hrefwise_icon.ico"
InstallDir "$LOCALAPPDATA\Programs\Hrefwise"
InstallDirRegKey HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hrefwise" "InstallLocation"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Hrefwise"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Hrefwise and Reverto"
  SetShellVarContext current
  SetOutPath "$INSTDIR\Hrefwise"
  File "${STAGE}\Hrefwise\Hrefwise.exe"
  File "${STAGE}\Hrefwise\hrefwise-cli.exe"
  File "${STAGE}\Hrefwise\UserGuide.chm"
  SetOutPath "$INSTDIR\Reverto"
  File "${STAGE}\Reverto\Reverto.exe"
  File "${STAGE}\Reverto\reverto-cli.exe"

  CreateDirectory "$SMPROGRAMS\Hrefwise"
  CreateShortcut "$SMPROGRAMS\Hrefwise\Hrefwise.lnk" "$INSTDIR\Hrefwise\Hrefwise.exe"
  CreateShortcut "$SMPROGRAMS\Hrefwise\Reverto.lnk" "$INSTDIR\Reverto\Reverto.exe"
  CreateShortcut "$SMPROGRAMS\Hrefwise\Uninstall Hrefwise.lnk" "$INSTDIR\Uninstall.exe"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Hrefwise and Reverto"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Hrefwise\Hrefwise.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes a folder the installer made, unless it holds files that were not installed:
; those are the user's, so the folder stays with them and the uninstaller says so (in
; its log and, at the end, in a message that a silent uninstall does not show). $0 gathers
; the folders kept.
!macro RemoveFolderUnlessUsed folder
  RMDir "${folder}"
  IfFileExists "${folder}\*.*" 0 +3
    DetailPrint "Kept ${folder}: it holds files that were not installed with Hrefwise."
    StrCpy $0 "$0$\r$\n${folder}"
!macroend

Section "Uninstall"
  SetShellVarContext current
  StrCpy $0 ""
  Delete "$SMPROGRAMS\Hrefwise\Hrefwise.lnk"
  Delete "$SMPROGRAMS\Hrefwise\Reverto.lnk"
  Delete "$SMPROGRAMS\Hrefwise\Uninstall Hrefwise.lnk"
  RMDir "$SMPROGRAMS\Hrefwise"
  Delete "$INSTDIR\Hrefwise\Hrefwise.exe"
  Delete "$INSTDIR\Hrefwise\hrefwise-cli.exe"
  Delete "$INSTDIR\Hrefwise\UserGuide.chm"
  !insertmacro RemoveFolderUnlessUsed "$INSTDIR\Hrefwise"
  Delete "$INSTDIR\Reverto\Reverto.exe"
  Delete "$INSTDIR\Reverto\reverto-cli.exe"
  !insertmacro RemoveFolderUnlessUsed "$INSTDIR\Reverto"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; A program folder kept keeps the folder above it too, which is named only when it
  ; holds files of its own.
  StrCmp $0 "" 0 rootDone
    IfFileExists "$INSTDIR\*.*" 0 rootDone
      DetailPrint "Kept $INSTDIR: it holds files that were not installed with Hrefwise."
      StrCpy $0 "$\r$\n$INSTDIR"
  rootDone:
  ; The options in HKCU\Software\Hrefwise stay, as a reinstall would want them.
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  StrCmp $0 "" done
    MessageBox MB_OK|MB_ICONINFORMATION \
      "Hrefwise and Reverto have been removed. These folders are kept, as they hold files that were not installed with them:$\r$\n$0" \
      /SD IDOK
  done:
SectionEnd
