#!/usr/bin/env python3
"""Checks that library folders include only folders of their own layer or below.

Usage: scripts/check-layers.py [root]. Prints each include that points up or
sideways between layers, and exits 1 when there is one."""
import os
import re
import sys

# Lowest first. Folders on one line share a layer and must not include each other.
LAYERS = [
    ["core/platform"],
    ["core/engine/base"],
    ["core/engine/ledger", "tools/chrome-host"],
    ["core/engine/external"],
    ["core/engine"],
    ["core/tracking", "core/diary", "core/agents", "core/billing"],
    ["core/services"],
    ["core/agent_operations"],
    ["core/cli"],
    ["core/all"],
    ["app/model/core"],
    ["app/update"],
    ["app/recorder/core"],
    ["app/navigation"],
    ["app/ui/kit/core"],
    ["app/ui/timeline/core", "app/ui/reports/core", "app/ui/editors/core", "app/ui/rules/core"],
    ["app/ui/menubar/core"],
    ["app/ui/diary/core"],
    ["app/ui/settings/core"],
    ["app/ui/update/core"],
    ["app/ui/reports/pdf"],
    ["app/runner"],
    ["app/platform"],
    ["app/recorder"],
    ["app/model"],
    ["app/ui/kit"],
    ["app/ui/editors"],
    ["app/ui/rules"],
    ["app/ui/timeline"],
    ["app/ui/diary"],
    ["app/ui/reports"],
    ["app/ui/update"],
    ["app/ui/main"],
    ["app/ui/menubar"],
    ["app/ui/settings"],
    ["app/program"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:core|tools|app)/[^"]+)"', re.M)


def folder_of(path):
    folder = os.path.dirname(path)
    while folder and folder not in RANK:
        folder = os.path.dirname(folder)
    return folder or None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    for top in ("core", "tools", "app"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                source = folder_of(path)
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for target in INCLUDE.findall(text):
                    destination = folder_of(target)
                    if destination is None:
                        faults.append(f"{path}: includes {target}, which is in no layer")
                    elif destination != source and RANK[destination] >= RANK[source]:
                        faults.append(f"{path}: includes {target} ({destination} is not below {source})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
