# Shared by the scripts: the Debian packages each command needs, installed
# when missing, and the configure and build of a preset with ccache.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages, by purpose.  run.sh installs the run set, web.sh the
# run and browser sets, test.sh all of them, the source checks' set first.
# Building and running the program and the tool.
run_packages=(
  cmake g++ make pkg-config gettext
  qt6-base-dev libgl-dev qt6-qpa-plugins libxcb1-dev qt6-svg-dev
  libcli11-dev libfmt-dev libboost-dev libeigen3-dev
  fonts-liberation
)
# The checks that need no build: the code format, the catalogues, the page
# strings.  Small, so that a badly formatted line fails within the first minute.
source_check_packages=(clang-format gettext python3 python3-polib)
# The tests, benchmarks, sanitizers and fuzzing.
test_packages=(
  ccache clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev
  python3 python3-mpmath python3-polib
  xvfb xdotool xclip x11-utils imagemagick openbox
)
# The browser edition: Emscripten, node, and headless Chromium for its tests
# (npm fetches their accessibility check, axe-core, as tests/web/package-lock.json pins it).
browser_packages=(
  emscripten nodejs python3 python3-polib
  chromium chromium-driver python3-selenium
)
# Debian's npm, for a machine whose node came without it: a node that
# carries its own npm (NodeSource's nodejs) conflicts with the package.
npm_packages=(npm)
# The checks of the installed files and of the Debian package.
package_check_packages=(
  desktop-file-utils appstream lintian dpkg-dev file man-db
)

# install_missing_packages SET...: installs the packages of the sets named
# (run, test, browser, package_check) that are not installed yet, through
# sudo when not root.  Nothing is run when every one is there.
install_missing_packages() {
  local wanted=() set
  for set in "$@"; do
    local -n packages="${set}_packages"
    wanted+=("${packages[@]}")
    unset -n packages
  done
  # One query for all: the packages installed, then those wanted but not among them.
  local installed
  local -a missing
  installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
    awk '$NF == "installed" { print $1 }' || true)"
  mapfile -t missing < <(printf '%s\n' "${wanted[@]}" | sort -u | grep -vxF -f <(printf '%s\n' "$installed"))
  if ((${#missing[@]} == 0)); then
    return
  fi
  local sudo=()
  if ((EUID != 0)); then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  # The package lists are read once per script, however many sets it installs.
  if [[ -z "${package_lists_updated:-}" ]]; then
    "${sudo[@]}" apt-get update
    package_lists_updated=1
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# ccache (CMakeLists.txt puts it in front of the compilers when installed)
# keyed on paths relative to the clone, so that another clone or a fresh one
# finds the objects this one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$repo_root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# configure_and_build PRESET [TARGET...]: configures with a preset of
# CMakePresets.json and builds (everything, or the targets given).
configure_and_build() {
  local preset="$1"
  shift
  (cd "$repo_root" && cmake --preset "$preset" >/dev/null)
  local targets=()
  if (($#)); then
    targets=(--target "$@")
  fi
  (cd "$repo_root" && cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}")
}
