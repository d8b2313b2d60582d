// The configuration folder of the Win32 backend: Kolvane in the user's
// roaming application data (%APPDATA%\Kolvane), the same at every start. The
// store makes it when it first writes.
#include "platform/win32/win32.h"

#include <knownfolders.h>
#include <shlobj.h>

namespace {

std::wstring RoamingAppData()
{
    PWSTR known = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known)) && known)
        folder = known;
    CoTaskMemFree(known);
    if (!folder.empty()) return folder;
    std::wstring variable(32767, L'\0');
    const DWORD n = GetEnvironmentVariableW(L"APPDATA", variable.data(),
                                            static_cast<DWORD>(variable.size()));
    if (n > 0 && n < variable.size()) return variable.substr(0, n);
    // A system without either: beside the program.
    std::wstring program(32767, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    program.resize(length);
    const std::size_t slash = program.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : program.substr(0, slash);
}

} // namespace

std::string PlatformConfigDirectory() { return Win32Narrow((RoamingAppData() + L"\\Kolvane").c_str()); }
