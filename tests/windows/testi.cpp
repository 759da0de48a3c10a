// Prints what the windows on the screen say, for the tests that drive the
// installer, the uninstaller and the program's own boxes under wine, where an X screenshot shows the
// pixels but not the words: the title of every visible top-level window on
// a line of its own, then the text of each visible control in it, a line
// each after a tab. What the texts should be is the tests'.
//
//   testi.exe
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string testo(HWND finestra)
{
    const int lunghezza = GetWindowTextLengthW(finestra);
    std::wstring largo(static_cast<size_t>(lunghezza) + 1, L'\0');
    largo.resize(static_cast<size_t>(GetWindowTextW(finestra, largo.data(), lunghezza + 1)));
    // One line a window: a text's own line breaks become spaces.
    for (auto &c : largo)
        if (c == L'\r' || c == L'\n')
            c = L' ';
    const int byte = WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<size_t>(byte), '\0');
    WideCharToMultiByte(CP_UTF8, 0, largo.data(), static_cast<int>(largo.size()), utf8.data(), byte, nullptr,
                        nullptr);
    return utf8;
}

BOOL CALLBACK controllo(HWND finestra, LPARAM)
{
    if (IsWindowVisible(finestra)) {
        const auto t = testo(finestra);
        if (!t.empty())
            std::printf("\t%s\n", t.c_str());
    }
    return TRUE;
}

BOOL CALLBACK principale(HWND finestra, LPARAM)
{
    if (IsWindowVisible(finestra)) {
        std::printf("%s\n", testo(finestra).c_str());
        EnumChildWindows(finestra, controllo, 0);
    }
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(principale, 0);
    return 0;
}
