#!/usr/bin/env bash
# Builds the libraries the game links as static WebAssembly libraries into a prefix,
# from Debian's source packages (emscripten's own ports would download, and the
# machine may be offline apart from Debian's mirror).
#
#   tools/web/build_deps.sh [PREFIX]     (default: build-web-cache/prefix)
#
# The prefix is kept between runs: each library leaves a stamp, so a rerun builds only
# what is missing, and a rerun after everything was built returns at once.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
prefix="${1:-$root/build-web-cache/prefix}"
work="$(dirname "$prefix")"
jobs="${JOBS:-3}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

stamp="$prefix/.complete"
if [ -f "$stamp" ]; then
  echo "web deps: $prefix is complete"
  exit 0
fi

command -v emcc >/dev/null || { echo "web deps: emcc is missing (tools/scripts/install_deps.sh --web installs it)" >&2; exit 1; }
mkdir -p "$prefix/include" "$prefix/lib" "$work/src" "$work/build"
done_step() { [ -f "$prefix/.done-$1" ]; }
mark_step() { touch "$prefix/.done-$1"; }

# --- sources: a deb-src twin of apt's main entry, with lists of our own ---
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial"
main_sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$main_sources" ]; then
  sed 's/^Types: deb$/Types: deb deb-src/' "$main_sources" >"$apt_dir/sources.sources"
  apt_list=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts")
  mkdir -p "$apt_dir/parts"
  cp "$apt_dir/sources.sources" "$apt_dir/parts/debian.sources"
else
  grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources.list"
  apt_list=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null)
fi
apt_opts=("${apt_list[@]}" -o "Dir::State::Lists=$apt_dir/lists" -o Debug::NoLocking=1)
packages=(libsdl2 libsdl2-mixer bullet sqlite3)
(
  cd "$work/src"
  if ! ls libsdl2_*.dsc libsdl2-mixer_*.dsc bullet_*.dsc sqlite3_*.dsc >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" update -qq
    apt-get "${apt_opts[@]}" source --download-only -qq "${packages[@]}"
  fi
  if ! ls libc++-14-dev_*.deb >/dev/null 2>&1; then
    apt-get "${apt_opts[@]}" download -qq libc++-14-dev
  fi
  for dsc in libsdl2_*.dsc libsdl2-mixer_*.dsc bullet_*.dsc sqlite3_*.dsc; do
    name="${dsc%%_*}"
    [ -d "$name" ] && continue
    dpkg-source --no-check -x "$dsc" "$name" >/dev/null
  done
)
src="$work/src"
ecm=(emcmake cmake -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$prefix"
  "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch")

# Configures and builds one CMake library, logging to build/NAME.log (shown on failure).
#   cmake_library NAME SOURCE_DIR "TARGETS" [CMAKE ARGS...]   (TARGETS "" builds all)
cmake_library() {
  local name="$1" source_dir="$2" targets="$3"
  shift 3
  local dir="$work/build/$name" log="$work/build/$name.log"
  local target_args=()
  # shellcheck disable=SC2206
  [ -n "$targets" ] && target_args=(--target $targets)
  if ! { "${ecm[@]}" -S "$source_dir" -B "$dir" "$@" && cmake --build "$dir" -j "$jobs" "${target_args[@]}"; } \
    >"$log" 2>&1; then
    tail -40 "$log"
    echo "web deps: $name failed (log: $log)" >&2
    exit 1
  fi
}

# --- SDL2 (its configure runs a few hundred small compiles one by one) ---
if ! done_step sdl2; then
  echo "web deps: SDL2"
  cmake_library sdl2 "$src/libsdl2" "" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake --install "$work/build/sdl2" >>"$work/build/sdl2.log" 2>&1
  mark_step sdl2
fi

# --- SDL2_mixer, WAV only (the game's sounds are WAV files) ---
if ! done_step mixer; then
  echo "web deps: SDL2_mixer"
  mixer_off=()
  for f in FLAC MOD MP3 MIDI OPUS VORBIS; do mixer_off+=("-DSDL2MIXER_$f=OFF"); done
  cmake_library mixer "$src/libsdl2-mixer" "" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON "${mixer_off[@]}"
  cmake --install "$work/build/mixer" >>"$work/build/mixer.log" 2>&1
  mark_step mixer
fi

# --- Bullet: the three libraries the game uses (installing the whole tree fails) ---
if ! done_step bullet; then
  echo "web deps: Bullet"
  bullet_off=()
  for f in BUILD_BULLET3 BUILD_PYBULLET BUILD_EXTRAS BUILD_BULLET2_DEMOS BUILD_CPU_DEMOS BUILD_OPENGL3_DEMOS \
    BUILD_UNIT_TESTS BUILD_ENET BUILD_CLSOCKET BUILD_EGL USE_GLUT USE_GRAPHICAL_BENCHMARK; do
    bullet_off+=("-D$f=OFF")
  done
  cmake_library bullet "$src/bullet" "BulletDynamics BulletCollision LinearMath" -DBUILD_SHARED_LIBS=OFF \
    -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON "${bullet_off[@]}"
  for lib in BulletDynamics BulletCollision LinearMath; do
    cmake --install "$work/build/bullet/src/$lib" >>"$work/build/bullet.log" 2>&1
  done
  cp "$src/bullet/src/btBulletCollisionCommon.h" "$src/bullet/src/btBulletDynamicsCommon.h" "$prefix/include/bullet/"
  mark_step bullet
fi

# --- SQLite: the amalgamation is generated with the host compiler, then compiled ---
if ! done_step sqlite; then
  echo "web deps: SQLite"
  rm -rf "$work/build/sqlite"
  mkdir -p "$work/build/sqlite"
  (
    cd "$work/build/sqlite"
    "$src/sqlite3/configure" >configure.log 2>&1 || { tail -20 configure.log; exit 1; }
    make -j "$jobs" sqlite3.c >make.log 2>&1 || { tail -20 make.log; exit 1; }
    # Exclusive locking keeps the WAL index in the heap: the browser's file system has
    # no shared memory between processes to offer, and only one page uses the store.
    emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 \
      -c sqlite3.c -o sqlite3.o
    emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$prefix/include/"
  )

  mark_step sqlite
fi

# --- stb: Debian ships the implementations in a shared library; compile our own ---
echo "web deps: stb"
emcc -O2 -I/usr/include/stb -c "$here/stb_impl.c" -o "$work/build/stb_impl.o"
emar rcs "$prefix/lib/libstb.a" "$work/build/stb_impl.o"

# --- <coroutine> from libc++ 14 (emscripten 3.1.6 ships libc++ 13 without it) ---
echo "web deps: coroutine headers"
rm -rf "$work/build/libcxx14"
dpkg -x "$(ls "$src"/libc++-14-dev_*.deb | head -1)" "$work/build/libcxx14"
cxx14="$(find "$work/build/libcxx14" -type f -path '*/c++/v1/coroutine' | head -1)"
[ -n "$cxx14" ] || { echo "web deps: no <coroutine> in libc++-14-dev" >&2; exit 1; }
mkdir -p "$prefix/shim"
cp "$cxx14" "$prefix/shim/coroutine"
cp -r "$(dirname "$cxx14")/__coroutine" "$prefix/shim/"
# libc++ 13 has no std::compare_three_way; the spaceship operator does the same here.
sed -i 's/compare_three_way()(\([^,]*\), \([^)]*\))/\1 <=> \2/' "$prefix/shim/__coroutine/coroutine_handle.h"
grep -q 'compare_three_way' "$prefix/shim/__coroutine/coroutine_handle.h" &&
  { echo "web deps: could not patch coroutine_handle.h" >&2; exit 1; }

# --- header-only libraries from Debian's packages ---
for dir in nlohmann glm; do
  rm -rf "${prefix:?}/include/$dir"
  cp -r "/usr/include/$dir" "$prefix/include/$dir"
done
rm -rf "$prefix/include/stb"
cp -r /usr/include/stb "$prefix/include/stb"

touch "$stamp"
echo "web deps: done in $prefix"
