; The first pass of NSIS.template.in: the small program that only writes
; Soldelle's uninstaller, Disinstalla.exe, which carries this program's
; version resource, and everything the uninstaller does: it removes nothing
; but the registered install, and its entry only once the program is gone;
; run in place, or as NSIS's own copy in %TEMP%, it leaves its file to be
; deleted once it has ended. The statuses are the template's.
OutFile "${PASSO1}/scrivi.exe"
SilentInstall silent

; The uninstall's texts: NSIS's Italian one for an uninstall that stopped is
; misspelt.
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "La disinstallazione non è stata completata correttamente."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro versione "Disinstallazione di ${NOME}" "Disinstalla.exe"
LangString operazione ${LANG_ITALIAN} "la disinstallazione"
!insertmacro funzioni "un."

Section
    WriteUninstaller "$EXEDIR\Disinstalla.exe"
SectionEnd

; The uninstaller's file that runs, and the folder it is in if nothing else
; is there: deleted, by Windows' own command processor, once this process
; is gone (it tries once a second, that many times). Passed through the
; environment, so that no character of a path is read as a command.
; Neither this process nor that one stays in the folder, which would keep
; it.
!macro pulisci file cartella volte
    SetOutPath "$TEMP"
    System::Call 'kernel32::SetEnvironmentVariableW(w "SOLDELLE_FILE", w "${file}")'
    System::Call 'kernel32::SetEnvironmentVariableW(w "SOLDELLE_CARTELLA", w "${cartella}")'
    ExecShell "" "$SYSDIR\cmd.exe" \
        '/d /q /v:on /s /c "for /l %i in (1,1,${volte}) do @(ping -n 2 127.0.0.1 >nul & del /f /q "!SOLDELLE_FILE!" 2>nul & rd "!SOLDELLE_CARTELLA!" 2>nul & if not exist "!SOLDELLE_CARTELLA!" exit)"' \
        SW_HIDE
!macroend

; Nothing is removed unless $INSTDIR, the folder it was run for (its own,
; or _?=), is where Soldelle is registered as installed.
Function un.onInit
    ; Run without _?=, NSIS hands over to a copy of it in a folder
    ; %TEMP%\~nsuN.tmp of its own, which only a restart would remove: this
    ; is that copy, gone once it ends, however it ends.
    ${GetParent} "$EXEDIR" $R0
    StrCpy $R1 "$TEMP"
    Call un.stessaCartella
    ${GetFileName} "$EXEDIR" $R3
    StrCpy $R4 $R3 4
    StrCpy $R5 $R3 "" -4
    ${If} $R2 = 1
    ${AndIf} $R4 == "~nsu"
    ${AndIf} $R5 == ".tmp"
    ${AndIf} $EXEFILE == "Un.exe"
        ; (For as long as the uninstaller may wait for its user.)
        !insertmacro pulisci "$EXEPATH" "$EXEDIR" 3600
    ${EndIf}
    !insertmacro unaAllaVolta
    ReadRegStr $R1 HKCU "${CHIAVE}" "InstallLocation"
    StrCpy $R0 "$INSTDIR"
    Call un.stessaCartella
    ${If} $R2 <> 1
        ReadRegStr $R1 HKCU "${CHIAVE}" "InstallLocation"
        ${If} $R1 == ""
            StrCpy $R1 "Soldelle non risulta installato."
        ${Else}
            StrCpy $R1 "Soldelle è installato in $R1."
        ${EndIf}
        MessageBox MB_OK|MB_ICONSTOP \
            "La cartella $INSTDIR non è quella di Soldelle: non viene rimosso nulla.$\r$\n$R1" /SD IDOK
        SetErrorLevel ${ALTROVE}
        Quit
    ${EndIf}
    ; From here on in Windows' own spelling, which NSIS needs (it stops on
    ; a folder written with slashes).
    StrCpy $INSTDIR $R0
FunctionEnd

; A program file another program holds (one that cannot be opened to be
; written cannot be removed either): nothing is removed.
!macro libero file
    ${If} ${FileExists} "${file}"
        ClearErrors
        FileOpen $0 "${file}" a
        ${If} ${Errors}
            SetErrorLevel ${RIMASTO}
            Abort "Impossibile rimuovere ${file}: un altro programma lo tiene aperto. Riprova quando è chiuso."
        ${EndIf}
        FileClose $0
    ${EndIf}
!macroend

Section "Uninstall"
    SetShellVarContext current
    Call un.aspettaChiusura
    !insertmacro libero "${PROGRAMMA}"
    !insertmacro libero "${LICENZA}"
    Delete "${PROGRAMMA}"
    Delete "${LICENZA}"
    ; Held by another program after all: the uninstaller, the entry and the
    ; Start menu stay, so the uninstall can be done again.
    ${If} ${FileExists} "${PROGRAMMA}"
    ${OrIf} ${FileExists} "${LICENZA}"
        SetErrorLevel ${RIMASTO}
        Abort "Impossibile rimuovere Soldelle da $INSTDIR: un altro programma ne tiene aperto un file. Riprova quando è chiuso."
    ${EndIf}
    Delete "${VOCE}"
    DeleteRegKey HKCU "${CHIAVE}"
    ; Run in place (_?=, as the entry runs it), it cannot remove itself
    ; while it runs.
    StrCpy $R0 "$EXEDIR"
    StrCpy $R1 "$INSTDIR"
    Call un.stessaCartella
    ${If} $R2 = 1
        ; (Files of the user's own may keep the folder.)
        !insertmacro pulisci "$EXEPATH" "$INSTDIR" 60
    ${Else}
        !insertmacro togli "$INSTDIR"
    ${EndIf}
    ; The last status line, which NSIS's Italian text would have read
    ; "Installazione completata"; nothing after it.
    SetDetailsPrint both
    DetailPrint "Disinstallazione completata"
    SetDetailsPrint none
SectionEnd
