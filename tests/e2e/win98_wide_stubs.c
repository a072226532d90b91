/* For a test build of the i686 release: the three wide-character functions of kernel32
   that the release imports and that Windows 98 exports only as stubs that fail (they set
   ERROR_CALL_NOT_IMPLEMENTED and return nothing) fail here in the same way, whatever the
   system. Linked into the program beside the C runtime, these address slots take the place
   of the import library's, so every call the program or its runtime makes to the three
   functions lands here. Nothing else of the program changes. */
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
