; What the installer and the uninstaller of Soldelle share, included by
; NSIS.template.in in both its passes: one install or uninstall at a time,
; the program's files taken away, and (for each, with prefix "un." for the
; uninstaller) waiting for a running Soldelle to be closed and comparing two
; folders as Windows does. Each exit status and text is the template's.
; One install or uninstall at a time: a mutex held until the process ends.
!macro unaAllaVolta
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${MUTEX}.installazione") p .r0 ?e'
    Pop $1
    ${If} $1 = ${ERROR_ALREADY_EXISTS}
        MessageBox MB_OK|MB_ICONSTOP \
            "È già in corso un'installazione o una disinstallazione di Soldelle: attendi che finisca." /SD IDOK
        SetErrorLevel ${ALTRA}
        Quit
    ${EndIf}
!macroend

; The program's files in a folder, the uninstaller last; then the folder,
; if nothing else is in it.
!macro togli cartella
    Delete "${cartella}\soldelle.exe"
    Delete "${cartella}\${LICENZA_FILE}"
    Delete "${cartella}\Disinstalla.exe"
    RMDir "${cartella}"
!macroend

!macro funzioni un
; Returns once no copy of Soldelle runs. Interactive, it asks for Soldelle
; to be closed until it is, or the user gives up; silent, it ends at once
; with the status a script can read. Either way nothing has been touched.
Function ${un}aspettaChiusura
    ${Do}
        ; Opened only to be seen, never held; a mutex of another user's
        ; that this one may not open (access denied) exists all the same.
        System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${MUTEX}") p .r0 ?e'
        Pop $1
        ${If} $0 P<> 0
            System::Call 'kernel32::CloseHandle(p r0)'
        ${ElseIf} $1 <> ${ERROR_ACCESS_DENIED}
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel ${APERTO}
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "Soldelle è aperto. Chiudi Soldelle e scegli Riprova per continuare $(operazione); Annulla lascia tutto com'è." \
            IDRETRY riprova
        SetErrorLevel 1
        Quit
        riprova:
    ${Loop}
FunctionEnd

; $R0 as Windows names that folder: the whole path, backslashes, long
; names, no backslash at the end but a drive's own.
Function ${un}normalizza
    System::Call 'kernel32::GetFullPathNameW(w R0, i ${NSIS_MAX_STRLEN}, w .R8, p 0) i .R9'
    ${If} $R9 <> 0
        StrCpy $R0 $R8
    ${EndIf}
    System::Call 'kernel32::GetLongPathNameW(w R0, w .R8, i ${NSIS_MAX_STRLEN}) i .R9'
    ${If} $R9 <> 0
        StrCpy $R0 $R8
    ${EndIf}
    StrLen $R9 $R0
    StrCpy $R8 $R0 1 -1
    ${If} $R8 == "\"
    ${AndIf} $R9 > 3
        StrCpy $R0 $R0 -1
    ${EndIf}
FunctionEnd

; $R2 is 1 when the folders $R0 and $R1 are one for Windows: compared
; whole, without regard to case, as the file system compares names.
Function ${un}stessaCartella
    Push $R1
    Call ${un}normalizza
    Exch $R0
    Call ${un}normalizza
    Pop $R1
    StrCpy $R2 0
    ${If} $R0 != ""
        System::Call 'kernel32::CompareStringOrdinal(w R0, i -1, w R1, i -1, i 1) i .R9'
        ${If} $R9 = ${CSTR_EQUAL}
            StrCpy $R2 1
        ${EndIf}
    ${EndIf}
FunctionEnd
!macroend
