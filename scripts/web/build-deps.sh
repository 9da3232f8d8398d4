#!/usr/bin/env bash
# Builds the web build's third-party static libraries with Emscripten from Debian's source
# packages into DIR/prefix. Each library is built once and kept (a stamp per library), since
# SDL's configure alone takes minutes under emcmake.
set -euo pipefail
mkdir -p "$1"
dir="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$dir/prefix"
jobs="${GLOAM_WEB_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs
mkdir -p "$prefix/include" "$prefix/lib" "$dir/logs"

bash "$here/fetch-sources.sh" "$dir" bullet libsdl2 zlib libspng libsndfile libjpeg-turbo

src() { ls -d "$dir/src/$1"-*/ | head -n 1; }
cflags=(-O2)

# Runs one library's build with its output in a log; prints the log's tail on failure.
step() {
  local name="$1"
  shift
  [ -e "$prefix/$name.stamp" ] && return 0
  echo "web deps: building $name"
  # In the background so that `set -e` holds inside the build steps.
  "$@" >"$dir/logs/$name.log" 2>&1 &
  if ! wait $!; then
    tail -n 40 "$dir/logs/$name.log" >&2
    echo "web deps: $name failed (log: $dir/logs/$name.log)" >&2
    return 1
  fi
  touch "$prefix/$name.stamp"
}

cmake_lib() {
  local name="$1" source="$2"
  shift 2
  emcmake cmake -S "$source" -B "$dir/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@"
  cmake --build "$dir/build/$name" -j "$jobs"
  cmake --install "$dir/build/$name"
}

build_zlib() {
  # zlib's own CMake files do not configure under emcmake; its sources compile directly.
  local s out="$dir/build/zlib"
  s="$(src zlib)"
  mkdir -p "$out"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc "${cflags[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$s/$f.c" -o "$out/$f.o"
  done
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
}

build_spng() {
  local s
  s="$(src libspng)"
  mkdir -p "$dir/build/spng"
  emcc "${cflags[@]}" -DSPNG_STATIC -I"$prefix/include" -c "$s/spng/spng.c" -o "$dir/build/spng/spng.o"
  emar rcs "$prefix/lib/libspng.a" "$dir/build/spng/spng.o"
  cp "$s/spng/spng.h" "$prefix/include/"
}

build_stb() {
  # The text renderer's font rasteriser, from the same header the desktop build uses.
  mkdir -p "$dir/build/stb"
  printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n' >"$dir/build/stb/stb.c"
  emcc "${cflags[@]}" -I/usr/include/stb -c "$dir/build/stb/stb.c" -o "$dir/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$dir/build/stb/stb.o"
  mkdir -p "$prefix/include/stb"
  cp /usr/include/stb/stb_truetype.h "$prefix/include/stb/"
}

build_gltf() {
  # The model reader is built from these headers with the game's own sources.
  mkdir -p "$prefix/include/stb"
  cp /usr/include/tiny_gltf.h "$prefix/include/"
  cp /usr/include/stb/stb_image.h "$prefix/include/stb/"
}

build_bullet() {
  cmake_lib bullet "$(src bullet)" -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
}

build_sdl2() {
  cmake_lib sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}

build_sndfile() {
  cmake_lib sndfile "$(src libsndfile)" -DBUILD_SHARED_LIBS=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DENABLE_CPACK=OFF -DBUILD_REGTEST=OFF
}

build_jpeg() {
  # CMake's type-size probe misreads wasm objects; wasm32 sizes given outright.
  cmake_lib jpeg "$(src libjpeg-turbo)" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DENABLE_SHARED=OFF -DWITH_TOOLS=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
}

build_glue() {
  # pkg-config files for what the browser runtime provides itself and for spng, so the
  # desktop build's pkg_check_modules calls find the web libraries unchanged. The
  # browser's GL, EGL and OpenAL come from the page's link flags, not from files.
  local pc="$prefix/lib/pkgconfig"
  mkdir -p "$pc"
  pcfile() {
    printf 'Name: %s\nDescription: %s\nVersion: %s\nCflags: %s\nLibs: %s\n' "$@" >"$pc/$1.pc"
  }
  pcfile spng "PNG (web build)" 0.7.3 "-I$prefix/include -DSPNG_STATIC" "-L$prefix/lib -lspng -lz"
  pcfile openal "OpenAL (browser)" 1.1 "" ""
  pcfile glesv2 "OpenGL ES 3 (WebGL 2)" 3.0 "" ""
  pcfile egl "EGL (browser)" 1.4 "" ""
  # Header-only JSON, copied so no host include directory reaches the web compiler.
  rm -rf "$prefix/include/nlohmann"
  cp -r /usr/include/nlohmann "$prefix/include/"
}

step zlib build_zlib
step spng build_spng
step stb build_stb
step gltf build_gltf
step glue build_glue
# The CMake-built libraries are independent: build them side by side.
pids=()
for lib in bullet sdl2 sndfile jpeg; do
  step "$lib" "build_$lib" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit "$status"
