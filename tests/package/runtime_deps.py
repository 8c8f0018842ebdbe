#!/usr/bin/env python3
"""Checks what a running orvane loaded against what its package depends on.

  runtime_deps.py PID PACKAGE

Reads the files mapped into the process (/proc/PID/maps), finds the Debian package
each belongs to and checks it is one the package's Depends bring in (recursively).
dpkg-shlibdeps only sees the libraries the binary links; the QML modules the views
import are loaded at run time and must be listed by hand, which is what this catches.

Loaded but not required, and so only reported: Qt and GStreamer plug-ins (Qt loads
every image-format plug-in it finds), fonts (fontconfig's fallbacks are whatever is
installed), and what the package recommends or suggests. Files of no package under
the user's home, /tmp or caches are skipped; any other is a failure, as is a QML module
of a package that Depends do not bring.
"""
import os
import re
import subprocess
import sys

OPTIONAL_DIRS = ("/qt6/plugins/", "/gstreamer-1.0/", "/usr/share/fonts/", "/dri/", "/gconv/")
SKIPPED_PREFIXES = ("/tmp/", "/var/tmp/", "/var/cache/", "/dev/", "/home/", "/run/", "/memfd:", "/SYSV")


def installed_packages():
    """name -> (depends, pre_depends, provides, recommends, suggests, essential)."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Abbrev}\t${Package}\t${Depends}\t${Pre-Depends}\t${Provides}\t${Recommends}\t${Suggests}\t${Essential}\n"],
        check=True, capture_output=True, text=True).stdout
    packages = {}
    for line in out.splitlines():
        status, name, depends, pre, provides, recommends, suggests, essential = line.split("\t")
        if status.startswith("ii"):
            packages[name] = (depends, pre, provides, recommends, suggests, essential == "yes")
    return packages


def names(field):
    """Every package name a relation field mentions, alternatives included."""
    result = []
    for relation in field.split(","):
        for alternative in relation.split("|"):
            name = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alternative).strip().split(":")[0]
            if name:
                result.append(name)
    return result


def closure(start, packages):
    providers = {}
    for name, fields in packages.items():
        for virtual in names(fields[2]):
            providers.setdefault(virtual, []).append(name)
    seen = set()
    todo = list(start)
    while todo:
        name = todo.pop()
        for real in ([name] if name in packages else []) + providers.get(name, []):
            if real in seen:
                continue
            seen.add(real)
            todo.extend(names(packages[real][0]) + names(packages[real][1]))
    return seen


def owners(paths):
    """path -> package, trying the /usr-less path too (merged /usr)."""
    def query(candidates):
        found = {}
        if candidates:
            out = subprocess.run(["dpkg-query", "-S"] + candidates, capture_output=True, text=True).stdout
            for line in out.splitlines():
                owner, _, path = line.partition(": ")
                if path in candidates:
                    found[path] = owner.split(",")[0].split(":")[0].strip()
        return found

    result = query(list(paths))
    unusr = {re.sub(r"^/usr(/lib|/lib64|/bin|/sbin)/", r"\1/", p): p for p in paths if p not in result}
    for path, owner in query([p for p in unusr if p != unusr[p]]).items():
        result[unusr[path]] = owner
    return result


def main():
    pid, package = sys.argv[1], sys.argv[2]
    mapped = set()
    with open("/proc/%s/maps" % pid) as maps:
        for line in maps:
            fields = line.split(None, 5)
            if len(fields) == 6 and fields[5].startswith("/"):
                path = fields[5].strip()
                if not path.endswith(" (deleted)"):
                    mapped.add(os.path.realpath(path))
    packages = installed_packages()
    essential = [name for name, fields in packages.items() if fields[5]]
    required = closure([package] + essential, packages) | {package}
    own = packages[package]
    optional = closure(names(own[3]) + names(own[4]), packages)

    found = owners(sorted(mapped))
    failures = []
    optional_loaded = set()
    for path in sorted(mapped):
        owner = found.get(path)
        if owner is None:
            if not path.startswith(SKIPPED_PREFIXES):
                failures.append("%s belongs to no package" % path)
            continue
        if owner in required:
            continue
        if "/qt6/qml/" in path:
            failures.append("QML module %s comes from %s, which Depends do not bring" % (path, owner))
        elif owner in optional or any(part in path for part in OPTIONAL_DIRS):
            optional_loaded.add(owner)
        else:
            failures.append("%s comes from %s, which Depends do not bring" % (path, owner))
    qml = sorted({found[p] for p in mapped if "/qt6/qml/" in p and p in found})
    print("runtime_deps: pid %s mapped %d files of %d packages; QML modules from: %s"
          % (pid, len(mapped), len(set(found.values())), ", ".join(qml) or "none"))
    if optional_loaded:
        print("runtime_deps: loaded when present, not required: %s" % ", ".join(sorted(optional_loaded)))
    for failure in failures:
        print("runtime_deps: FAIL: %s" % failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
