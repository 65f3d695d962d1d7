#!/usr/bin/python3
"""Writes precache.js for the service worker: every file of the built site and a version drawn from their bytes."""
import argparse
import hashlib
import json
import pathlib
import sys

# The worker and its list are fetched by the browser's own update check, not from the cache.
NOT_CACHED = {"sw.js", "precache.js"}


def site_files(site):
    """The site's files as relative URLs, sorted; the folder itself stands for index.html."""
    files = sorted(
        path.relative_to(site).as_posix()
        for path in site.rglob("*")
        if path.is_file() and path.relative_to(site).as_posix() not in NOT_CACHED
    )
    if "index.html" not in files:
        sys.exit(f"precache_list.py: {site} has no index.html")
    return ["./"] + files


def version_of(site, files):
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes() + b"\0")
    return digest.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site", type=pathlib.Path, help="the built site folder")
    parser.add_argument("output", type=pathlib.Path, help="the precache.js to write")
    args = parser.parse_args()
    files = site_files(args.site)
    listing = json.dumps({"version": version_of(args.site, files), "files": files}, indent=1)
    text = f"// The files the service worker keeps for offline use; written by web/precache_list.py.\nself.precache = {listing};\n"
    if not args.output.exists() or args.output.read_text(encoding="utf-8") != text:
        args.output.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
