; The installer of Зоревик for Windows: for the current user, without
; administrator rights, into %LOCALAPPDATA%\Programs\Zorevik, with a
; Start-menu entry and an entry in "Programs and Features". Both it and its
; uninstaller run silently with /S. Made by scripts/windows.sh:
;   makensis -INPUTCHARSET UTF8 -DVERSION=… -DSOURCE=folder -DOUTFILE=… -DICON=… installer.nsi
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define APPNAME "Зоревик"
!define PUBLISHER "Veltrana"
!define EXE "Zorevik.exe"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorevik"
!define RUNKEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGSKEY "Software\Veltrana\Zorevik"

Name "${APPNAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Zorevik"
InstallDirRegKey HKCU "${UNINSTKEY}" "InstallLocation"
BrandingText "${APPNAME} ${VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductName" "${APPNAME}"
VIAddVersionKey /LANG=1049 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы ${APPNAME}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "© ${PUBLISHER}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${APPNAME}.lnk" "$INSTDIR\${EXE}"

  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${APPNAME}"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  ; A running program would keep its files: ask it to close first.
  FindWindow $0 "" "${APPNAME}"
  StrCmp $0 0 +3
    SendMessage $0 ${WM_CLOSE} 0 0
    Sleep 500

  Delete "$SMPROGRAMS\${APPNAME}.lnk"
  DeleteRegValue HKCU "${RUNKEY}" "Zorevik"
  DeleteRegKey HKCU "${UNINSTKEY}"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\tls"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\Prazdniki.xml"
  Delete "$INSTDIR\qt.conf"
  RMDir "$INSTDIR"
  ; The per-user programs folder too, when the program was its only one.
  RMDir "$LOCALAPPDATA\Programs"

  ; The user's settings and own holidays stay unless the user says otherwise
  ; (a silent uninstall keeps them).
  MessageBox MB_YESNO|MB_ICONQUESTION "Удалить также настройки программы и ваши собственные праздники?" /SD IDNO IDNO keep
    DeleteRegKey HKCU "${SETTINGSKEY}"
    DeleteRegKey /ifempty HKCU "Software\Veltrana"
    RMDir /r "$APPDATA\Veltrana\Zorevik"
    RMDir "$APPDATA\Veltrana"
    RMDir /r "$LOCALAPPDATA\Veltrana\Zorevik"
    RMDir "$LOCALAPPDATA\Veltrana"
  keep:
SectionEnd
