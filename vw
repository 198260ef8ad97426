#!/usr/bin/env bash
# The project driver.
#   ./vw run    install what is missing, build, start the application
#   ./vw test   install what is missing, build, run every test; ends with "N passed, N failed"
#   ./vw build  install what is missing and build; executables land in build/bin/
#   ./vw bench  build, then run the benchmarks
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
build="$top/build"
jobs=$(nproc)

install() { "$top/scripts/install-deps"; }

build_all() {
  # The Study's painted artwork is committed; it is painted again only when missing.
  "$top/scripts/render-study" --if-missing
  (cd "$top/web" && npm run --silent build)
  cmake -S "$top/native" -B "$build/native" -DCMAKE_BUILD_TYPE=Release \
    -DVW_WEB_DIST="$top/web/dist" -DVW_BIN_DIR="$build/bin" >/dev/null
  cmake --build "$build/native" -j "$jobs"
}

case "${1:-}" in
  run)
    install
    build_all
    exec "$build/bin/vellumwick"
    ;;
  build)
    install
    build_all
    ;;
  test)
    install
    build_all
    exec "$top/scripts/run-tests"
    ;;
  bench)
    install
    build_all
    exec "$top/scripts/run-benchmarks"
    ;;
  *)
    echo "usage: ./vw run | test | build | bench" >&2
    exit 2
    ;;
esac
