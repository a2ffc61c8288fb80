; The per-user installer of Hrefwise and Reverto (makensis, from scripts/package-windows).
; It needs no administrator rights: the programs go to the user's own program folder and
; the Start menu entries to the user's own menu. The folder keeps the programs' layout:
; <root>\Hrefwise\Hrefwise.exe beside <root>\Reverto\Reverto.exe.
;
; Defines given by the script: VERSION, STAGE (the folder holding Hrefwise\ and Reverto\),
; OUTFILE.

Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

Name "Hrefwise ${VERSION}"
OutFile "${OUTFILE}"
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Hrefwise\Hrefwise.lnk"
  Delete "$SMPROGRAMS\Hrefwise\Reverto.lnk"
  Delete "$SMPROGRAMS\Hrefwise\Uninstall Hrefwise.lnk"
  RMDir "$SMPROGRAMS\Hrefwise"
  Delete "$INSTDIR\Hrefwise\Hrefwise.exe"
  Delete "$INSTDIR\Hrefwise\hrefwise-cli.exe"
  Delete "$INSTDIR\Hrefwise\UserGuide.chm"
  RMDir "$INSTDIR\Hrefwise"
  Delete "$INSTDIR\Reverto\Reverto.exe"
  Delete "$INSTDIR\Reverto\reverto-cli.exe"
  RMDir "$INSTDIR\Reverto"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  ; The options in HKCU\Software\Hrefwise stay, as a reinstall would want them.
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
