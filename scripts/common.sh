# Shared by scripts/run and scripts/test: configure and build in ./build.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HV_BUILD_DIR:-$root/build}"
# ccache keys on paths relative to the checkout, so clones in other folders share hits.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=true
# The precompiled Qt headers are force-included; ccache caches such files only with this.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

hv_build() {
  "$root/scripts/deps"
  if [ ! -f "$build/build.ninja" ]; then
    # HV_CMAKE_ARGS: extra settings for a build folder of its own (scripts/test --sanitize).
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release ${HV_CMAKE_ARGS:-}
  fi
  cmake --build "$build" --parallel "${HV_JOBS:-$(nproc)}"
}
