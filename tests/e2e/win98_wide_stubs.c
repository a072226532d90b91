/* For a test build of the i686 release: the three wide-character functions of kernel32
   that the release imports and that Windows 98 exports only as stubs that fail (they set
   ERROR_CALL_NOT_IMPLEMENTED and return nothing) fail here in the same way, whatever the
   system. Linked into the program beside the C runtime, these address slots take the place
   of the import library's, so every call the program or its runtime makes to the three
   functions lands here. The two conversion functions refuse the UTF-8 code page as Windows
   95's do (ERROR_INVALID_PARAMETER) and pass every other call on to the system's own. Nothing
   else of the program changes. */
#include <windows.h>

static HMODULE WINAPI NoLoadLibraryW(LPCWSTR name)
{
    (void)name;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return NULL;
}

static HMODULE WINAPI NoGetModuleHandleW(LPCWSTR name)
{
    (void)name;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return NULL;
}

static HANDLE WINAPI NoCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial, LONG maximum,
                                        LPCWSTR name)
{
    (void)attributes;
    (void)initial;
    (void)maximum;
    (void)name;
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return NULL;
}

/* The import slots' own names, as the 32-bit import library spells them. */
void *slot_LoadLibraryW __asm__("__imp__LoadLibraryW@4") = (void *)NoLoadLibraryW;
void *slot_GetModuleHandleW __asm__("__imp__GetModuleHandleW@4") = (void *)NoGetModuleHandleW;
void *slot_CreateSemaphoreW __asm__("__imp__CreateSemaphoreW@16") = (void *)NoCreateSemaphoreW;

typedef int (WINAPI *ToWideFunction)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
typedef int (WINAPI *FromWideFunction)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);

static FARPROC SystemConversion(const char *name)
{
    return GetProcAddress(GetModuleHandleA("kernel32.dll"), name);
}

static int WINAPI NoUtf8MultiByteToWideChar(UINT page, DWORD flags, LPCSTR text, int length, LPWSTR wide, int size)
{
    if (page == CP_UTF8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return ((ToWideFunction)(void *)SystemConversion("MultiByteToWideChar"))(page, flags, text, length, wide, size);
}

static int WINAPI NoUtf8WideCharToMultiByte(UINT page, DWORD flags, LPCWSTR wide, int length, LPSTR text, int size,
                                            LPCSTR fallback, LPBOOL fellBack)
{
    if (page == CP_UTF8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return ((FromWideFunction)(void *)SystemConversion("WideCharToMultiByte"))(page, flags, wide, length, text, size,
                                                                                fallback, fellBack);
}

void *slot_MultiByteToWideChar __asm__("__imp__MultiByteToWideChar@24") = (void *)NoUtf8MultiByteToWideChar;
void *slot_WideCharToMultiByte __asm__("__imp__WideCharToMultiByte@32") = (void *)NoUtf8WideCharToMultiByte;
