#!/usr/bin/env bash
# Installs, with apt-get and only when missing, what one of the two commands
# needs on a Debian machine, and nothing more.
# Usage: setup.sh program|tests [PACKAGE...]
#   program  the program's build: a compiler, CMake and Ninja
#   tests    that, and what the tests use: make (the test presets' generator),
#            GoogleTest, GMP, Python 3, clang with its fuzzer runtime, valgrind,
#            pkg-config (pkgconf, for the package test),
#            and on x86 the cross stages' tools: the MinGW-w64 compiler and
#            Wine (i386) for Windows; for ARM64 the AArch64 C and C++
#            libraries and linker, which clang compiles against, and
#            qemu-user. (Not Debian's g++-aarch64-linux-gnu, which conflicts
#            with g++-multilib: these coexist with it.)
#   PACKAGE  further Debian packages the caller wants
set -euo pipefail
set_name=${1:?usage: setup.sh program|tests [PACKAGE...]}
shift
wanted=(g++ cmake ninja-build)
cross=()
case "$set_name" in
program) ;;
tests)
    wanted+=(make libgtest-dev libgmp-dev python3 clang libclang-rt-14-dev valgrind pkgconf)
    case "$(dpkg --print-architecture)" in
    amd64 | i386)
        cross=(g++-mingw-w64-i686 wine wine32:i386 libstdc++-12-dev-arm64-cross
            libgcc-12-dev-arm64-cross libc6-dev-arm64-cross binutils-aarch64-linux-gnu qemu-user)
        ;;
    esac
    ;;
*) echo "setup.sh: unknown set '$set_name' (program or tests)" >&2; exit 2 ;;
esac
wanted+=("${cross[@]}" "$@")

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0

sudo=()
if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || {
        echo "setup.sh: needs root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
# wine32 is an i386 package: its architecture must be known before the index
# is read.
if [ ${#cross[@]} -gt 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
echo "setup.sh: installing ${missing[*]}"
# Standard input stays with the caller: the run command's answers come after
# this on the same pipe. apt-get's lines (what it fetches and sets up) are the
# progress of a first run. Nothing is ever removed: where a wanted package
# conflicts with an installed one, --no-remove makes apt-get fail and say so.
"${sudo[@]}" apt-get update -q </dev/null
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends --no-remove "${missing[@]}" </dev/null
