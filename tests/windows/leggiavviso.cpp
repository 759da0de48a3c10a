// Reads a message box as its reader would: waits for a box titled as the
// first argument (up to the seconds in the second), prints its text in
// UTF-8, one line, and closes it with its OK button. Fails when no box
// came. For the Windows tests under wine, where the program's boxes cannot
// be read from outside.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring testo;

BOOL CALLBACK leggi(HWND figlio, LPARAM)
{
    wchar_t classe[32] = {};
    GetClassNameW(figlio, classe, 32);
    wchar_t pezzo[2048] = {};
    if (lstrcmpiW(classe, L"Static") == 0 && GetWindowTextW(figlio, pezzo, 2048) > 0)
        testo += pezzo;
    return TRUE;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: leggiavviso TITLE SECONDS\n", stderr);
        return 2;
    }
    wchar_t titolo[256] = {};
    MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, titolo, 256);
    HWND scatola = nullptr;
    for (int volte = std::atoi(argv[2]) * 10; !scatola && volte > 0; --volte) {
        scatola = FindWindowW(L"#32770", titolo);
        if (!scatola)
            Sleep(100);
    }
    if (!scatola) {
        std::fputs("leggiavviso: no message box\n", stderr);
        return 1;
    }
    EnumChildWindows(scatola, &leggi, 0);
    char uscita[8192] = {};
    WideCharToMultiByte(CP_UTF8, 0, testo.c_str(), -1, uscita, sizeof uscita, nullptr, nullptr);
    std::printf("%s\n", uscita);
    std::fflush(stdout);
    PostMessageW(scatola, WM_COMMAND, IDOK, 0);
    return 0;
}
