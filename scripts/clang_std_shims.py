"""Copies of two libstdc++ headers that Debian's clang (14) cannot read as
they are, changed so it can: <expected> and <bits/ranges_util.h> use what this
clang lacks (conditionally trivial special members; constraints checked only
when used). Put the folder written here ahead of the standard headers
(`-isystem`) wherever clang compiles or parses the program's C++: clang-tidy
(scripts/tidy-commands) and the fuzzing build (fuzz/).
Usage: scripts/clang_std_shims.py OUT_DIR
"""

import pathlib
import re
import subprocess
import sys


def expected_for_clang(source):
    """<expected>, shown whatever the concepts level, with the trivial
    destructor dropped in favour of the one that destroys the member in use
    (right for every type; only triviality is lost)."""
    text = source.replace("#if __cplusplus > 202002L && __cpp_concepts >= 202002L", "#if __cplusplus > 202002L")
    text = re.sub(r"\n\s*constexpr ~expected\(\) = default;\n", "\n", text)
    return re.sub(r"(constexpr ~expected\(\))\s*requires[^{]*\{", r"\1\n      {", text)


def ranges_util_for_clang(source):
    """<bits/ranges_util.h> without view_interface's data() and size(), whose
    constraints this clang checks as soon as a view is named (every view the
    code uses has its own)."""
    start = source.find("      constexpr auto\n      data() noexcept")
    end = source.find("      constexpr decltype(auto)\n      front()")
    return source[:start] + source[end:] if 0 <= start < end else source


SHIMS = {"expected": expected_for_clang, "bits/ranges_util.h": ranges_util_for_clang}


def libstdcxx_header(name):
    version = subprocess.run(["g++", "-dumpversion"], capture_output=True, text=True, check=True).stdout.strip()
    return pathlib.Path(f"/usr/include/c++/{version.split('.')[0]}/{name}")


def write_shims(include_dir):
    """Writes the changed headers under `include_dir`."""
    for name, change in SHIMS.items():
        shim = pathlib.Path(include_dir) / name
        shim.parent.mkdir(parents=True, exist_ok=True)
        text = change(libstdcxx_header(name).read_text())
        if not shim.exists() or shim.read_text() != text:
            shim.write_text(text)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_shims(sys.argv[1])
