# Sourced by scripts/run and scripts/test: installs the Debian packages the
# build needs when any of them is missing.
QK_PACKAGES="build-essential cmake pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libgtest-dev libgmock-dev"

qk_install_missing() {
  local missing=""
  for p in $QK_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
  fi
}

# Builds in build/: everything, or only the targets named.
qk_build() {
  cmake -S "$QK_ROOT" -B "$QK_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ "$#" -gt 0 ]; then
    cmake --build "$QK_ROOT/build" -j"$(nproc)" --target "$@"
  else
    cmake --build "$QK_ROOT/build" -j"$(nproc)"
  fi
}
