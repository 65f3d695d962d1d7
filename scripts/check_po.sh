#!/usr/bin/env bash
# Checks the message catalogues of critical-tau: each po/*.po compiles
# without error, translates every message of po/critical-tau.pot, has no
# untranslated or fuzzy message, and keeps the {} placeholders of each text.
set -euo pipefail
po_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../po" && pwd)"

status=0
for po in "$po_dir"/*.po; do
  statistics="$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1)" || status=1
  echo "$(basename "$po"): $statistics"
  if grep -Eq 'untranslated|fuzzy' <<<"$statistics"; then
    echo "$(basename "$po"): every message must be translated, none fuzzy" >&2
    status=1
  fi
  LC_ALL=C msgcmp "$po" "$po_dir/critical-tau.pot" || status=1
  python3 - "$po" <<'PYTHON' || status=1
import re
import sys

# Each message's msgid and msgstr, their continuation lines joined.
messages = []
field = None
for line in open(sys.argv[1], encoding="utf-8"):
    keyword = re.match(r'(msgid|msgstr) "(.*)"$', line)
    if keyword:
        field = keyword.group(1)
        if field == "msgid":
            messages.append({"msgid": "", "msgstr": ""})
        messages[-1][field] += keyword.group(2)
    elif line.startswith('"') and field:
        messages[-1][field] += line.strip()[1:-1]
    else:
        field = None
bad = 0
for message in messages:
    wanted = sorted(re.findall(r"\{[^}]*\}", message["msgid"]))
    if sorted(re.findall(r"\{[^}]*\}", message["msgstr"])) != wanted:
        print(f"{sys.argv[1]}: the placeholders of {message['msgid']!r} differ in its translation", file=sys.stderr)
        bad = 1
sys.exit(bad)
PYTHON
done
exit "$status"
