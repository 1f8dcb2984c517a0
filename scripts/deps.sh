# Sourced by scripts/run, scripts/sim and scripts/test: installs the Debian
# packages the build needs when any of them is missing, and builds in build/
# with Ninja.
QK_PACKAGES="build-essential cmake ninja-build pkg-config qt6-base-dev qt6-serialport-dev libgl-dev libgtest-dev libgmock-dev"

qk_install_missing() {
  # One dpkg-query for all the packages: it prints a line for each one it
  # knows, and fails when it does not know one.
  local status missing="" p nl=$'\n'
  status="$(dpkg-query -W -f='${Package}=${Status}\n' $QK_PACKAGES "$@" 2>/dev/null)" || true
  for p in $QK_PACKAGES "$@"; do
    case "$nl$status$nl" in *"$nl$p=install ok installed$nl"*) ;; *) missing="$missing $p" ;; esac
  done
  if [ -n "$missing" ]; then
    echo "Installing:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing
  fi
}

# True when build/CMakeCache.txt was written by CMake with Ninja for this
# checkout and this build directory. Read in the shell alone: scripts/run
# goes through this at every start.
qk_cache_is_ours() {
  local cache="$QK_ROOT/build/CMakeCache.txt" line generator="" home="" cachedir=""
  [ -f "$cache" ] || return 1
  while IFS= read -r line; do
    case "$line" in
      CMAKE_GENERATOR:INTERNAL=*) generator="${line#*=}" ;;
      CMAKE_HOME_DIRECTORY:INTERNAL=*) home="${line#*=}" ;;
      CMAKE_CACHEFILE_DIR:INTERNAL=*) cachedir="${line#*=}" ;;
    esac
  done <"$cache"
  # -ef: the same directory, whatever links lead to it.
  [ "$generator" = Ninja ] && [ -n "$home" ] && [ "$home" -ef "$QK_ROOT" ] &&
    [ -n "$cachedir" ] && [ "$cachedir" -ef "$QK_ROOT/build" ]
}

# True when build/ holds a complete configuration. build.ninja is written
# last, so a configure that stopped halfway leaves none and runs again.
qk_configured() {
  [ -f "$QK_ROOT/build/build.ninja" ] && qk_cache_is_ours
}

# Configures build/ with Ninja. A cache written by another generator, or for
# another checkout or build directory, is removed first: CMake refuses to
# reuse it.
qk_configure() {
  local build="$QK_ROOT/build"
  if [ -f "$build/CMakeCache.txt" ] && ! qk_cache_is_ours; then
    echo "build/ was configured by another generator or for another directory: configuring it again"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  cmake -S "$QK_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

# Builds in build/: everything, or only the targets named. Configures first
# only when build/ is not configured yet; after that Ninja runs CMake again
# itself when a CMakeLists.txt changes.
qk_build() {
  qk_configured || qk_configure
  if [ "$#" -gt 0 ]; then
    cmake --build "$QK_ROOT/build" -j"$(nproc)" --target "$@"
  else
    cmake --build "$QK_ROOT/build" -j"$(nproc)"
  fi
}
