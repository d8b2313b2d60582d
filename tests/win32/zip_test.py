#!/usr/bin/python3
"""The Windows zips as cmake/windows-zips.cmake makes them, into a folder of
the test's own: the program's zip holds kolvane.exe as built, a README.txt
for Windows players that names the source zip, the licence and the runtime's
licence notices, every text with Windows' line ends; the source zip holds the
checkout's files, each as it is, and nothing the build leaves.

    zip_test.py CMAKE EXE VERSION SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile
import zipfile


def main(cmake, exe, version, source):
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    with tempfile.TemporaryDirectory() as out:
        subprocess.run([cmake, "-DEXE=" + exe, "-DVERSION=" + version, "-DOUTPUT=" + out, "-P",
                        os.path.join(source, "cmake", "windows-zips.cmake")], check=True)
        binary = "kolvane-%s-windows-x64" % version
        source_zip = "kolvane-%s-source" % version
        check(sorted(os.listdir(out)) == [source_zip + ".zip", binary + ".zip"],
              "the output folder holds %s" % os.listdir(out))

        with zipfile.ZipFile(os.path.join(out, binary + ".zip")) as z:
            files = {n[len(binary) + 1:]: z.read(n) for n in z.namelist() if not n.endswith("/")}
        check(sorted(files) == ["LICENSE.txt", "README.txt", "kolvane.exe", "licences/gcc.txt",
                                "licences/mingw-w64.txt"], "the program's zip holds %s" % sorted(files))
        with open(exe, "rb") as f:
            check(files.get("kolvane.exe") == f.read(), "kolvane.exe is not the program built")
        for name, data in files.items():
            if name.endswith(".txt"):
                check(b"\n" not in data.replace(b"\r\n", b""), name + " has a line end without CR")
        readme = files.get("README.txt", b"")
        check(readme.startswith(b"\xef\xbb\xbf"), "README.txt has no byte-order mark (Notepad)")
        text = readme.decode("utf-8-sig", errors="replace")
        for needed in (source_zip + ".zip", binary + ".zip", "%APPDATA%\\Kolvane\\KOLVANE.INI",
                       "SmartScreen", "Run anyway", "LICENSE.txt", "licences\\gcc.txt",
                       "licences\\mingw-w64.txt", "Kolvane " + version, "詳細情報"):
            check(needed in text, "README.txt does not say " + needed)
        check("@" not in text, "README.txt keeps a placeholder")
        with open(os.path.join(source, "LICENSE"), "rb") as f:
            check(files.get("LICENSE.txt") == f.read().replace(b"\n", b"\r\n"),
                  "LICENSE.txt is not the licence")
        check(b"GCC RUNTIME LIBRARY EXCEPTION" in files.get("licences/gcc.txt", b""),
              "licences/gcc.txt without the runtime library exception")
        check(b"winpthreads" in files.get("licences/mingw-w64.txt", b""),
              "licences/mingw-w64.txt without winpthreads")

        listed = subprocess.run(["git", "-C", source, "-c", "core.quotePath=false", "ls-files",
                                 "--cached", "--others", "--exclude-standard"],
                                capture_output=True, text=True, check=True).stdout.split("\n")
        expected = sorted(f for f in listed if f and os.path.isfile(os.path.join(source, f)))
        with zipfile.ZipFile(os.path.join(out, source_zip + ".zip")) as z:
            names = [n for n in z.namelist() if not n.endswith("/")]
            check(all(n.startswith(source_zip + "/") for n in names), "the source zip has no folder")
            inside = sorted(n[len(source_zip) + 1:] for n in names)
            check(inside == expected, "the source zip lacks %s and has %s in excess"
                  % (sorted(set(expected) - set(inside))[:5], sorted(set(inside) - set(expected))[:5]))
            for name in ("CMakeLists.txt", "LICENSE", "scripts/windows", "cmake/windows-zips.cmake",
                         "resources/windows/README.txt.in"):
                check(name in inside, "the source zip has no " + name)
            check(not any(n.startswith(("build", "dist/")) for n in inside),
                  "the source zip holds what the build left")
            for name in expected:
                with open(os.path.join(source, name), "rb") as f:
                    if z.read(source_zip + "/" + name) != f.read():
                        check(False, "%s differs from the checkout's" % name)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
