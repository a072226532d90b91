#!/usr/bin/env python3
"""Checks the release zip, or an exe on its own, as a Windows user would need it.

    scripts/check_release.py build/release/Tintmesh-1.0-win32.zip
    scripts/check_release.py --exe build/win32/Tintmesh.exe

The zip must open and hold Tintmesh.exe and ReadMe.txt. The exe must be a PE32 i386
GUI program for system and subsystem version 4.0 that imports only from Windows system
libraries, and none of the functions that Windows 98 or Windows NT 4.0 lack (the list in
scripts/win98-nt4-missing.txt), whether loaded with the program or at first use (delay
loaded). Prints the imports and ends with "N passed, M failed". Only the Python standard
library is used: the headers are read here, not by objdump.
"""

import re
import struct
import sys
import zipfile
from pathlib import Path

MISSING_LIST = Path(__file__).resolve().parent / "win98-nt4-missing.txt"
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comdlg32.dll", "shell32.dll",
               "advapi32.dll", "msvcrt.dll"}
IMAGE_FILE_MACHINE_I386 = 0x14C
PE32_MAGIC = 0x10B
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
IMAGE_DIRECTORY_ENTRY_IMPORT = 1
IMAGE_DIRECTORY_ENTRY_IAT = 12
IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT = 13
IMAGE_SCN_MEM_EXECUTE = 0x20000000
DLL_NAME = re.compile(r"[A-Za-z0-9_.-]+\.dll\Z", re.IGNORECASE)
FUNCTION_NAME = re.compile(r"[A-Za-z_?@$][A-Za-z0-9_?@$]*\Z")


class PeError(Exception):
    pass


def read_pe(data):
    """The header fields, the imports and the delay imports ({dll: [function or '#ordinal']})
    of a PE image, and the entries of its import name tables that belong to neither."""
    if data[:2] != b"MZ":
        raise PeError("no MZ header")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise PeError("no PE signature")
    machine, sections, _, _, _, opt_size, characteristics = struct.unpack_from("<HHIIIHH", data, pe + 4)
    opt = pe + 24
    magic = struct.unpack_from("<H", data, opt)[0]
    if magic != PE32_MAGIC:
        return {"machine": machine, "magic": magic}, {}, {}, [], []
    image_base = struct.unpack_from("<I", data, opt + 28)[0]
    os_major, os_minor = struct.unpack_from("<HH", data, opt + 40)
    sub_major, sub_minor = struct.unpack_from("<HH", data, opt + 48)
    subsystem = struct.unpack_from("<H", data, opt + 68)[0]
    directories = struct.unpack_from("<I", data, opt + 92)[0]

    def directory(entry):
        return struct.unpack_from("<II", data, opt + 96 + 8 * entry) if entry < directories else (0, 0)

    table = opt + opt_size
    spans = []
    code = []  # (rva, size) of each section that holds code
    for i in range(sections):
        _, vsize, vaddr, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        spans.append((vaddr, max(vsize, rawsize), rawptr, rawsize))
        if struct.unpack_from("<I", data, table + 40 * i + 36)[0] & IMAGE_SCN_MEM_EXECUTE:
            code.append((vaddr, max(vsize, rawsize)))

    def offset(rva):
        for vaddr, size, rawptr, _ in spans:
            if vaddr <= rva < vaddr + size:
                return rawptr + rva - vaddr
        raise PeError("address 0x%x lies in no section" % rva)

    def c_string(rva):
        at = offset(rva)
        return data[at:data.index(b"\0", at)].decode("ascii")

    def thunk_names(rva, to_rva=lambda value: value):
        """The functions named by the null-ended thunk array at rva (an import name table)."""
        names = []
        entry = offset(rva)
        while True:
            thunk = struct.unpack_from("<I", data, entry)[0]
            if thunk == 0:
                return names
            if thunk & 0x80000000:
                names.append("#%d" % (thunk & 0xFFFF))
            else:
                names.append(c_string(to_rva(thunk) + 2))
            entry += 4

    imports = {}
    name_tables = []  # (rva, entries) of each import name table read
    import_rva = directory(IMAGE_DIRECTORY_ENTRY_IMPORT)[0]
    at = offset(import_rva) if import_rva else None
    while at is not None:
        lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", data, at)
        if name_rva == 0:
            break
        names = thunk_names(lookup or thunks)
        name_tables.append((lookup or thunks, len(names)))
        imports.setdefault(c_string(name_rva).lower(), []).extend(names)
        at += 20

    def delay_descriptor(at):
        """(dll, functions, name table rva) of the delay-import descriptor at file offset at, or
        None when the 32 bytes there do not read as one."""
        attributes, name, module, iat, int_, bound, unload, _ = struct.unpack_from("<8I", data, at)
        if attributes not in (0, 1):
            return None

        # Attribute bit 0: the fields are addresses relative to the image; without it (the
        # older form) they are absolute addresses.
        def to_rva(value):
            if attributes & 1:
                return value
            if value < image_base:
                raise PeError("address 0x%x lies below the image" % value)
            return value - image_base

        try:
            dll = c_string(to_rva(name))
            offset(to_rva(module))
            offset(to_rva(iat))
            functions = thunk_names(to_rva(int_), to_rva)
            for extra in (bound, unload):
                if extra:
                    offset(to_rva(extra))
        except (PeError, ValueError, struct.error, UnicodeDecodeError):
            return None
        if (not DLL_NAME.match(dll) or not functions or
                not all(f.startswith("#") or FUNCTION_NAME.match(f) for f in functions)):
            return None
        return dll.lower(), functions, to_rva(int_), to_rva(iat)

    # The delay-import directory lists the descriptors, but the delay-load libraries that
    # dlltool makes leave it empty and put theirs in the code section, whence the stubs hand
    # them to the delay-load helper. So every 32-byte record in the image that reads as a
    # descriptor is taken for one; the name tables below show that none was missed.
    descriptors = {}
    delay_rva = directory(IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT)[0]
    at = offset(delay_rva) if delay_rva else None
    while at is not None and any(struct.unpack_from("<8I", data, at)):
        found = delay_descriptor(at)
        if found is None:
            raise PeError("the delay-import directory holds a record that is no descriptor")
        descriptors[at] = found
        at += 32
    for _, _, rawptr, rawsize in spans:
        for at in range(rawptr, rawptr + rawsize - 31, 4):
            if at not in descriptors and struct.unpack_from("<I", data, at)[0] in (0, 1):
                found = delay_descriptor(at)
                if found:
                    descriptors[at] = found
    delay_imports = {}
    # Until its first call, each delay-loaded function's address slot holds the address of
    # its stub, which loads the library and fills the slot. A slot that holds anything else
    # (the linker leaves 0 where it dropped the stub) sends the first call astray.
    stubless = []
    for dll, functions, int_rva, iat_rva in descriptors.values():
        if (int_rva, len(functions)) not in name_tables:
            name_tables.append((int_rva, len(functions)))
            delay_imports.setdefault(dll, []).extend(functions)
        for i, function in enumerate(functions):
            target = struct.unpack_from("<I", data, offset(iat_rva + 4 * i))[0] - image_base
            if not any(rva <= target < rva + size for rva, size in code):
                stubless.append("%s!%s" % (dll.lower(), function))

    # The linker puts every import name table, the delayed ones included, side by side just
    # before the import address table: an entry there that no table read here holds is an
    # import the check would not have seen.
    iat_rva = directory(IMAGE_DIRECTORY_ENTRY_IAT)[0]
    start = min((rva for rva, _ in name_tables), default=iat_rva)
    held = {rva + 4 * i for rva, entries in name_tables for i in range(entries)}
    unread = [rva for rva in range(start, iat_rva, 4)
              if rva not in held and struct.unpack_from("<I", data, offset(rva))[0]]

    header = {"machine": machine, "magic": magic, "characteristics": characteristics,
              "os": (os_major, os_minor), "subsystem_version": (sub_major, sub_minor),
              "subsystem": subsystem}
    return header, imports, delay_imports, unread, stubless


def missing_functions():
    """{function: the systems that lack it}, from the committed list."""
    missing = {}
    for line in MISSING_LIST.read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            name, _, systems = line.partition(" ")
            missing[name] = systems.strip()
    return missing


# The whole program, its pictures included, stays small enough to mail or put on a floppy.
# (512 KiB until the PNG reader brought zlib's inflater, some 36 KiB, and the palette model
# its own code, with the skin's pixels: the program is 525 KiB.)
SIZE_LIMIT = 576 * 1024


def check_exe(data, report):
    report("at most %d KiB" % (SIZE_LIMIT // 1024), len(data) <= SIZE_LIMIT,
           "%d bytes (%d KiB)" % (len(data), (len(data) + 1023) // 1024))
    header, imports, delay_imports, unread, stubless = read_pe(data)
    report("PE32 i386 image", header["machine"] == IMAGE_FILE_MACHINE_I386 and header["magic"] == PE32_MAGIC,
           "machine 0x%x, optional header 0x%x" % (header["machine"], header["magic"]))
    if header["magic"] != PE32_MAGIC:
        return
    report("Windows GUI subsystem", header["subsystem"] == IMAGE_SUBSYSTEM_WINDOWS_GUI,
           "subsystem %d" % header["subsystem"])
    report("system and subsystem version 4.0", header["os"] == (4, 0) and header["subsystem_version"] == (4, 0),
           "system %d.%d, subsystem %d.%d" % (header["os"] + header["subsystem_version"]))
    for dll in sorted(imports):
        print("  %s: %s" % (dll, " ".join(sorted(imports[dll]))))
    for dll in sorted(delay_imports):
        print("  %s (delay loaded): %s" % (dll, " ".join(sorted(delay_imports[dll]))))
    # Every Windows program imports something: an empty list means the table was not read.
    report("the import list can be read", bool(imports), "could not read the import list of Tintmesh.exe")
    report("every import name table is read", not unread,
           "%d entries of the import name tables, from 0x%x, belong to no import or delay-import "
           "table read here" % (len(unread), unread[0]) if unread else "")
    report("every delay-loaded function starts at its loader stub", not stubless,
           "no stub for " + ", ".join(stubless))
    everything = [(dll, name) for table in (imports, delay_imports)
                  for dll in sorted(table) for name in table[dll]]
    others = sorted({dll for dll, _ in everything} - SYSTEM_DLLS)
    report("imports only Windows system libraries", not others, "also imports " + ", ".join(others))
    missing = missing_functions()
    lacking = ["%s!%s (%s)" % (dll, name, missing[name]) for dll, name in everything if name in missing]
    report("imports nothing that Windows 98 or NT 4.0 lacks", not lacking, "; ".join(lacking))


def main(argv):
    results = []

    def report(what, ok, detail=""):
        results.append(ok)
        print("%s: %s%s" % ("ok" if ok else "FAILED", what, "" if ok else " - " + detail))

    try:
        if len(argv) == 3 and argv[1] == "--exe":
            check_exe(Path(argv[2]).read_bytes(), report)
        elif len(argv) == 2:
            try:
                with zipfile.ZipFile(argv[1]) as z:
                    bad = z.testzip()
                    names = set(z.namelist())
                    report("the zip opens and its files are intact", bad is None, "damaged member %s" % bad)
                    report("the zip holds Tintmesh.exe and ReadMe.txt",
                           names == {"Tintmesh.exe", "ReadMe.txt"}, "it holds " + ", ".join(sorted(names)))
                    if "Tintmesh.exe" in names:
                        check_exe(z.read("Tintmesh.exe"), report)
            except (OSError, zipfile.BadZipFile) as err:
                report("the zip opens", False, str(err))
        else:
            print(__doc__.strip().splitlines()[2], file=sys.stderr)
            return 2
    except (PeError, struct.error, ValueError) as err:
        report("the exe's headers can be read", False, str(err))
    print("release: %d passed, %d failed" % (results.count(True), results.count(False)))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
