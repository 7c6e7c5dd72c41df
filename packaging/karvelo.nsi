; The Windows installer: both programs, the demo van and the README under
; Program Files, a Start menu entry, .ar files opened by the viewer, and an
; uninstaller that takes all of it away again.
;   makensis -DVERSION=V -DSTAGING=FOLDER -DOUTFILE=SETUP.exe karvelo.nsi
; FOLDER holds karvelo.exe, karvelo-cli.exe, van.ar and README.txt.

; A 64-bit installer for 64-bit programs: the 64-bit Program Files and
; registry view are its own, 32-bit Windows refuses it before it starts, and
; it runs under a Wine without its 32-bit half (Debian's wine64 alone), where
; NSIS's usual 32-bit installer cannot start at all and still exits with 0.
Target amd64-unicode
SetCompressor /SOLID lzma
!include LogicLib.nsh

Name "Karvelo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Karvelo"
RequestExecutionLevel admin
ShowInstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Karvelo"
VIAddVersionKey "FileDescription" "Karvelo vehicle viewer setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Karvelo developers"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Karvelo"
!define FILE_TYPE "Karvelo.Vehicle"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  ; Installed for every user of the machine, Start menu entry included.
  SetShellVarContext all
FunctionEnd

Section "Karvelo"
  SetOutPath "$INSTDIR"
  File "${STAGING}\karvelo.exe"
  File "${STAGING}\karvelo-cli.exe"
  File "${STAGING}\van.ar"
  File "${STAGING}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\Karvelo.lnk" "$INSTDIR\karvelo.exe"

  ; A type of our own for .ar files; the extension's default is taken only
  ; where no other program holds it, and "Open with" lists the viewer either way.
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}" "" "Karvelo vehicle archive"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\karvelo.exe,0"
  WriteRegStr HKLM "Software\Classes\${FILE_TYPE}\shell\open\command" "" '"$INSTDIR\karvelo.exe" "%1"'
  ReadRegStr $0 HKLM "Software\Classes\.ar" ""
  ${If} $0 == ""
    WriteRegStr HKLM "Software\Classes\.ar" "" "${FILE_TYPE}"
  ${EndIf}
  WriteRegStr HKLM "Software\Classes\.ar\OpenWithProgids" "${FILE_TYPE}" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Karvelo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Karvelo developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\karvelo.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\karvelo.exe"
  Delete "$INSTDIR\karvelo-cli.exe"
  Delete "$INSTDIR\van.ar"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Karvelo.lnk"

  ; The extension goes back to no program only where it still names ours.
  ReadRegStr $0 HKLM "Software\Classes\.ar" ""
  ${If} $0 == "${FILE_TYPE}"
    DeleteRegValue HKLM "Software\Classes\.ar" ""
  ${EndIf}
  DeleteRegValue HKLM "Software\Classes\.ar\OpenWithProgids" "${FILE_TYPE}"
  DeleteRegKey /ifempty HKLM "Software\Classes\.ar\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "Software\Classes\.ar"
  DeleteRegKey HKLM "Software\Classes\${FILE_TYPE}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
