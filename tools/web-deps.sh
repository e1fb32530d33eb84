#!/usr/bin/env bash
# Sets up what the web build needs, once, one line a step: Debian's emscripten and its helpers,
# then SDL2, Bullet, SQLite and Dear ImGui from Debian's own source packages, built with
# emscripten into a prefix cached outside the checkout and named by their versions. Prints that
# prefix on its last line. The machine's own apt set-up is never touched: the sources come
# through an apt configuration of our own, with deb-src lines for the archive the machine uses.
#
#   tools/web-deps.sh JOBS
set -euo pipefail
jobs=${1:-4}

# The versions the web build is made with (docs/web.md says why each).
sdl2_version=2.26.5
bullet_version=3.24
sqlite_version=3.40.1
imgui_version=1.86
recipe=2  # raised whenever the way the libraries are built changes

cache=${ESCORT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/escort-web}
prefix=$cache/libs-sdl2-$sdl2_version-bullet-$bullet_version-sqlite-$sqlite_version-imgui-$imgui_version-r$recipe
log=$cache/set-up.log
mkdir -p "$cache"
: > "$log"

step() { echo "web set-up: $*" >&2; }
# Runs a command with its output in the log, which is shown only when it fails.
quiet() {
  if ! "$@" >> "$log" 2>&1; then
    echo "web set-up: failed: $*" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

# --- Debian's packages -------------------------------------------------------------------------
packages=(emscripten binaryen node-acorn nodejs cmake ninja-build make dpkg-dev tcl gcc
  libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with:  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  step "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  quiet apt-get update -qq
  quiet apt-get install -y -qq --no-install-recommends -o Dpkg::Use-Pty=0 "${missing[@]}"
fi

if [ -f "$prefix/done" ]; then
  echo "$prefix"
  exit 0
fi

# --- the sources, through apt of our own --------------------------------------------------------
apt_dir=$cache/apt
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: > "$apt_dir/sources.list"
# The machine's own deb lines, as deb-src lines for the same archives and suites.
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt_dir/sources.list.d/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] && grep -E '^deb ' "$file" | sed 's/^deb /deb-src /' >> "$apt_dir/sources.list" || true
done
apt_own=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
  -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Get::List-Cleanup=0)
step "reading Debian's source lists"
quiet apt-get "${apt_own[@]}" update -qq

src=$cache/src
mkdir -p "$src"
# A source package's tree for one upstream version, fetched and unpacked once.
fetch() {
  local package=$1 upstream=$2
  local version
  version=$(apt-cache "${apt_own[@]}" showsrc "$package" | awk '/^Version:/ {print $2}' |
    grep -E "^([0-9]+:)?$upstream[+~-]" | sort -V | tail -n 1)
  if [ -z "$version" ]; then
    echo "web set-up: Debian has no source of $package $upstream" >&2
    exit 1
  fi
  local tree=$src/$package-$version
  if [ ! -f "$tree.unpacked" ]; then
    step "fetching the source of $package $version"
    rm -rf "$tree" && mkdir -p "$tree"
    (cd "$tree" && quiet apt-get "${apt_own[@]}" source -qq --download-only "$package=$version")
    (cd "$tree" && quiet dpkg-source --no-check -x ./*.dsc unpacked)
    touch "$tree.unpacked"
  fi
  echo "$tree/unpacked"
}
sdl2_src=$(fetch libsdl2 $sdl2_version)
bullet_src=$(fetch bullet $bullet_version)
sqlite_src=$(fetch sqlite3 $sqlite_version)
imgui_src=$(fetch imgui $imgui_version)

# --- built with emscripten ------------------------------------------------------------------------
export NODE_PATH=/usr/share/nodejs  # the optimizer's JavaScript parser, Debian's acorn
build=$cache/build
rm -rf "$build" "$prefix"
mkdir -p "$build" "$prefix/lib" "$prefix/include"
# No debug information; the game's own code picks its optimization, the libraries get -O2.
lib_flags="-O2 -fwasm-exceptions"

step "building SDL2 $sdl2_version"
quiet emcmake cmake -S "$sdl2_src" -B "$build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
quiet cmake --build "$build/sdl2" -j "$jobs"
quiet cmake --install "$build/sdl2"

step "building Bullet $bullet_version"
quiet emcmake cmake -S "$bullet_src" -B "$build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$lib_flags" -DCMAKE_C_FLAGS_RELEASE="-O2" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_DOUBLE_PRECISION=OFF
quiet cmake --build "$build/bullet" -j "$jobs" --target LinearMath BulletCollision BulletDynamics
for lib in LinearMath BulletCollision BulletDynamics; do
  cp "$(find "$build/bullet" -name "lib$lib.a" | head -n 1)" "$prefix/lib/"
done
mkdir -p "$prefix/include/bullet" && (cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

step "building SQLite $sqlite_version"
# The amalgamation is made from the source tree by its own makefile, with the machine's compiler.
mkdir -p "$build/sqlite-host"
(cd "$build/sqlite-host" && quiet "$sqlite_src/configure" --disable-tcl && quiet make -j "$jobs" sqlite3.c)
# One thread, no loadable extensions (no dlopen in a browser).
quiet emcc -O2 -c "$build/sqlite-host/sqlite3.c" -o "$build/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
quiet emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
cp "$build/sqlite-host/sqlite3.h" "$build/sqlite-host/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
  cp "$build/sqlite-host/sqlite3.h" "$prefix/include/"

# Header-only libraries from the machine's own packages, each folder alone: emcc must never see
# /usr/include itself.
for header in glm nlohmann stb; do ln -sfn "/usr/include/$header" "$prefix/include/$header"; done

step "building Dear ImGui $imgui_version"
mkdir -p "$build/imgui" "$prefix/include/imgui"
objects=()
for file in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp backends/imgui_impl_opengl3.cpp; do
  object=$build/imgui/$(basename "$file" .cpp).o
  # As Debian builds it: stb's code is left to the program, which compiles it once.
  quiet em++ $lib_flags -std=c++17 -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui_src" -isystem "$prefix/include" \
    -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION -DIMGUI_STB_RECT_PACK_FILENAME="<stb/stb_rect_pack.h>" \
    -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION -DIMGUI_STB_TRUETYPE_FILENAME="<stb/stb_truetype.h>" -c "$imgui_src/$file" -o "$object"
  objects+=("$object")
done
quiet emar rcs "$prefix/lib/libimgui.a" "${objects[@]}"
mkdir -p "$prefix/include/imgui/backends"
cp "$imgui_src"/*.h "$prefix/include/imgui/"
cp "$imgui_src"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"

touch "$prefix/done"
echo "$prefix"
