// An NSIS plugin for Soldelle's installer and uninstaller: whether a copy of
// Soldelle runs, by the named mutex the program holds while it runs. NSIS's
// own System plugin could ask the same, but Debian ships it only for 32-bit
// installers. What to do about a running copy is the installer's.
//
//   aperto::cerca NAME     pushes 1 when a mutex of that name exists, else 0
#include <windows.h>

#include <nsis/pluginapi.h>

// The parameters' names are those EXDLL_INIT expects.
extern "C" __declspec(dllexport) void cerca(HWND, int string_size, TCHAR *variables, stack_t **stacktop,
                                            extra_parameters *)
{
    EXDLL_INIT();
    wchar_t nome[MAX_PATH];
    if (popstringn(nome, MAX_PATH) != 0) {
        pushint(0);
        return;
    }
    // Opened only to be seen, never held; a mutex of another user's that
    // this one may not open exists all the same.
    const HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, nome);
    const bool esiste = mutex != nullptr || GetLastError() == ERROR_ACCESS_DENIED;
    if (mutex != nullptr)
        CloseHandle(mutex);
    pushint(esiste ? 1 : 0);
}
