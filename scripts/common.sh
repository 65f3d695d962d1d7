# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian 12 packages the build, the window, the tests and the benchmarks need.
required_packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev qt6-qpa-plugins libxcb1-dev qt6-svg-dev
  libcli11-dev libfmt-dev libboost-dev libeigen3-dev
  fonts-liberation
  xvfb xdotool xclip x11-utils imagemagick openbox
  python3 gettext
  libmpfr-dev python3-mpmath
  desktop-file-utils appstream lintian dpkg-dev file man-db
  clang libclang-rt-14-dev clang-format
  emscripten nodejs
  python3-polib chromium chromium-driver python3-selenium
)

install_missing_packages() {
  local missing=()
  local p
  for p in "${required_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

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
