#!/usr/bin/env bash
# Installs the release build into a scratch DESTDIR and checks what a user on
# a Debian desktop gets: the installed files (desktop entry, metainfo, icons,
# manual pages), the installed programs run from there, and the Debian
# package with its file list, control fields and lintian's verdict.
#
#   scripts/check_install.sh [BUILD_DIR]     (default: build)
#
# Exit status 0 when every check passes, 1 otherwise.
set -uo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo_root/${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check DESCRIPTION COMMAND...: runs the command, its output shown on failure.
check() {
  local what="$1"
  shift
  if ! "$@" >"$work/check.log" 2>&1; then
    fail "$what"
    sed 's/^/    /' "$work/check.log"
  fi
}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
[ -n "$version" ] || { echo "FAIL: no configured build in $build"; exit 1; }
echo "== install check of testetau $version =="

# --- Installation into a DESTDIR --------------------------------------------
root="$work/root"
check "cmake --install into DESTDIR" env DESTDIR="$root" cmake --install "$build" --prefix /usr
share="$root/usr/share"
desktop="$share/applications/io.github.testetau.testetau.desktop"
metainfo="$share/metainfo/io.github.testetau.testetau.metainfo.xml"
for file in "$root/usr/bin/testetau" "$root/usr/bin/critical-tau" "$root/usr/lib/testetau/plugins/critical-tau-png.so" \
  "$desktop" "$metainfo" \
  "$share/icons/hicolor/scalable/apps/testetau.svg" \
  "$share/icons/hicolor/48x48/apps/testetau.png" "$share/icons/hicolor/256x256/apps/testetau.png" \
  "$share/man/man1/testetau.1.gz" "$share/man/man1/critical-tau.1.gz" \
  "$share/man/pt_BR/man1/testetau.1.gz" "$share/man/pt_BR/man1/critical-tau.1.gz" \
  "$share/locale/pt_BR/LC_MESSAGES/critical-tau.mo" \
  "$share/doc/testetau/copyright" "$share/doc/testetau/changelog.Debian.gz"; do
  [ -f "$file" ] || fail "not installed: ${file#"$root"}"
done
# Nothing may land outside the prefix.
outside="$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$outside" ] || fail "installed outside /usr: $outside"

check "desktop-file-validate" desktop-file-validate "$desktop"
grep -qx 'Terminal=false' "$desktop" || fail "desktop entry: Terminal=false missing"
grep -qx 'Exec=testetau' "$desktop" || fail "desktop entry: Exec=testetau missing"
grep -qx 'Icon=testetau' "$desktop" || fail "desktop entry: Icon=testetau missing"
grep -q '^Categories=.*Education;.*Science;' "$desktop" || fail "desktop entry: Education and Science categories missing"
check "appstreamcli validate" appstreamcli validate --no-net "$metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo: release $version missing"
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[pt_BR\]=." "$desktop" || fail "desktop entry: $key[pt_BR] missing"
done
grep -q '<p xml:lang="pt-BR">' "$metainfo" || fail "metainfo: Portuguese description missing"

file -b "$share/icons/hicolor/48x48/apps/testetau.png" | grep -q 'PNG image data, 48 x 48' ||
  fail "48 pixel icon: $(file -b "$share/icons/hicolor/48x48/apps/testetau.png")"
file -b "$share/icons/hicolor/256x256/apps/testetau.png" | grep -q 'PNG image data, 256 x 256' ||
  fail "256 pixel icon: $(file -b "$share/icons/hicolor/256x256/apps/testetau.png")"

for page in testetau critical-tau pt_BR/testetau pt_BR/critical-tau; do
  man_file="$share/man/${page%/*}/man1/${page#*/}.1.gz"
  [ "$page" = "${page#*/}" ] && man_file="$share/man/man1/$page.1.gz"
  out_file="$work/${page//\//_}.man"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_file" 2>&1 >"$out_file")"
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  grep -q "testetau $version" "$out_file" || fail "man page $page: version $version not shown"
done
grep -q '^NOME' "$work/pt_BR_critical-tau.man" || fail "man page pt_BR/critical-tau: not in Portuguese"

# The installed tool finds its catalogue: Portuguese with LANG=pt, even
# without that locale on the machine.
out="$(env -u LC_ALL -u LC_MESSAGES LANG=pt "$root/usr/bin/critical-tau" table --n 5 --r 3 2>&1 | head -n 1)"
[ "$out" = "tau crítico, alfa = 0.05" ] || fail "critical-tau in Portuguese printed: $out"

# --- The installed programs -------------------------------------------------
bin="$root/usr/bin"
run_dir="$work/run"
mkdir "$run_dir"
# The terminal dialogue, as a user without a display would run it.
(cd "$run_dir" && printf '0.05\n10\n5\n' |
  env -u QT_QPA_PLATFORM DISPLAY= timeout 60 "$bin/testetau" >"$work/dialogue.out" 2>"$work/dialogue.err")
code=$?
[ "$code" -eq 0 ] || fail "testetau dialogue: exit code $code: $(cat "$work/dialogue.err")"
grep -q '^ *valor de critico de tau  2\.10 para  10 observacoes,$' "$work/dialogue.out" ||
  fail "testetau dialogue: no result line; output was: $(cat "$work/dialogue.out")"
grep -q '^ *5 graus de liberdade e alfa igual a 0\.050$' "$work/dialogue.out" ||
  fail "testetau dialogue: no second result line"
[ -f "$run_dir/.txt" ] && [ ! -s "$run_dir/.txt" ] || fail "testetau dialogue: empty report file .txt missing"

# The companion tool: t, tau and the step count, tab-separated.
line="$(timeout 60 "$bin/critical-tau" 0.05 10 5)"
code=$?
[ "$code" -eq 0 ] || fail "critical-tau 0.05 10 5: exit code $code"
awk -F'\t' 'NF == 3 && $1 + 0 > 5.56 && $1 + 0 < 5.57 && sprintf("%.2f", $2) == "2.10" && $3 ~ /^[0-9]+$/ { ok = 1 }
  END { exit !ok }' <<<"$line" || fail "critical-tau 0.05 10 5 printed: $line"

# The plain form loads no Qt library; a PNG picture loads the installed PNG
# writer from beside bin/ and is a PNG file.
libraries="$(LD_DEBUG=libs timeout 60 "$bin/critical-tau" 0.05 10 5 2>&1 >/dev/null)"
grep -q 'libQt6' <<<"$libraries" && fail "critical-tau 0.05 10 5 loads Qt: $(grep -m 1 'libQt6' <<<"$libraries")"
(cd "$run_dir" && timeout 60 "$bin/critical-tau" table --n 5,10 --r 3 --plot tau.png >/dev/null 2>"$work/png.err")
code=$?
[ "$code" -eq 0 ] || fail "critical-tau table --plot tau.png: exit code $code: $(cat "$work/png.err")"
file -b "$run_dir/tau.png" 2>/dev/null | grep -q '^PNG image data' || fail "critical-tau table --plot tau.png: no PNG written"

# --version: the project's version, exit 0.  testetau must not open a window
# (the offscreen platform would otherwise start the dialogue) nor make .txt.
version_dir="$work/version"
mkdir "$version_dir"
out="$(cd "$version_dir" && QT_QPA_PLATFORM=offscreen timeout 20 "$bin/testetau" --version </dev/null)"
code=$?
[ "$code" -eq 0 ] || fail "testetau --version: exit code $code"
[ "$out" = "testetau $version" ] || fail "testetau --version printed: $out"
[ -z "$(ls -A "$version_dir")" ] || fail "testetau --version left files: $(ls -A "$version_dir")"
out="$(timeout 20 "$bin/critical-tau" --version </dev/null 2>&1)"
code=$?
if [ "$code" -ne 0 ]; then
  fail "critical-tau --version: exit code $code: $(head -n 1 <<<"$out")"
else
  grep -qw -- "$version" <<<"$out" || fail "critical-tau --version printed: $out"
fi

# --- The Debian package -----------------------------------------------------
deb_dir="$work/deb"
check "cpack -G DEB" timeout 600 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$deb_dir"
deb="$(find "$deb_dir" -maxdepth 1 -name 'testetau_*.deb' | head -n 1)"
if [ -z "$deb" ]; then
  fail "no .deb built"
else
  dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/deb.files"
  for file in ./usr/bin/testetau ./usr/bin/critical-tau ./usr/lib/testetau/plugins/critical-tau-png.so \
    ./usr/share/applications/io.github.testetau.testetau.desktop \
    ./usr/share/metainfo/io.github.testetau.testetau.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/testetau.svg \
    ./usr/share/icons/hicolor/48x48/apps/testetau.png ./usr/share/icons/hicolor/256x256/apps/testetau.png \
    ./usr/share/man/man1/testetau.1.gz ./usr/share/man/man1/critical-tau.1.gz \
    ./usr/share/man/pt_BR/man1/testetau.1.gz ./usr/share/man/pt_BR/man1/critical-tau.1.gz \
    ./usr/share/locale/pt_BR/LC_MESSAGES/critical-tau.mo \
    ./usr/share/doc/testetau/copyright ./usr/share/doc/testetau/changelog.Debian.gz; do
    grep -qxF "$file" "$work/deb.files" || fail ".deb lacks $file"
  done
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { print }' | grep -q . && fail ".deb holds files not owned by root"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = testetau ] || fail ".deb Package: $(field Package)"
  [ "$(field Version)" = "$version-1" ] || fail ".deb Version: $(field Version), expected $version-1"
  [ -n "$(field Maintainer)" ] || fail ".deb has no Maintainer"
  [ "$(field Section)" = science ] || fail ".deb Section: $(field Section)"
  [ "$(field Priority)" = optional ] || fail ".deb Priority: $(field Priority)"
  depends="$(field Depends)"
  grep -qw fonts-liberation <<<"$depends" || fail ".deb Depends lacks fonts-liberation: $depends"
  # Computed from the programs' shared libraries, not written by hand.
  grep -q 'libqt6widgets6 (>= ' <<<"$depends" || fail ".deb Depends lacks the computed Qt libraries: $depends"
  grep -q 'libc6 (>= ' <<<"$depends" || fail ".deb Depends lacks the computed libc6: $depends"
  description="$(field Description)"
  [ "$(wc -l <<<"$description")" -ge 3 ] || fail ".deb Description has no long part: $description"
  dpkg-deb -I "$deb" >"$work/deb.info" || fail "dpkg-deb -I failed"
  grep -q '^ Description: critical value of the tau test' "$work/deb.info" || fail "dpkg-deb -I: no short description"

  # Errors fail the check; warnings are shown.
  timeout 300 lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1
  code=$?
  sed 's/^/    lintian: /' "$work/lintian.out" | grep -v 'running with root privileges' || true
  [ "$code" -eq 0 ] || fail "lintian reports errors (exit code $code)"
fi

if ((failures)); then
  echo "install check: $failures failure(s)"
  exit 1
fi
echo "install check: all passed"
