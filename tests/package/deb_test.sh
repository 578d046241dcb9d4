#!/bin/sh
# Makes the Debian package of a build, has lintian check it, installs it into
# a fresh root with dpkg --root (nothing lands on the machine itself), then
# compiles examples/demo.rc with the installed velkc and builds the consumer
# application against the installed CMake package.
# Usage: tests/package/deb_test.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$here/../..
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velkrc-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "deb_test: $*" >&2
    exit 1
}

echo "--- cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/package/velkrc_*.deb)
dpkg-deb --info "$deb"

echo "--- lintian"
# Errors fail the test; warnings are printed.
lintian --fail-on error "$deb" || fail "lintian found errors"

echo "--- dpkg --root"
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
# The fresh root holds no libc6 or libstdc++6: the dependencies are the
# machine's own.
dpkg --root="$root" --log="$work/dpkg.log" --force-depends -i "$deb"
for path in bin/velkrc bin/velkc bin/velkdump bin/velkfmt share/man/man1/velkfmt.1.gz \
    lib/libvelkresource.a \
    include/velkrc/resource/resource.h lib/cmake/velkrc/velkrcConfig.cmake \
    lib/pkgconfig/velkrc-resource.pc share/man/man1/velkc.1.gz \
    share/velkrc/editors/vim/syntax/velkrc.vim share/doc/velkrc/copyright; do
    [ -e "$root/usr/$path" ] || fail "not in the package: /usr/$path"
done

echo "--- the installed velkc compiles examples/demo.rc"
mkdir "$work/demo" "$work/classic"
(cd "$work/demo" && "$root/usr/bin/velkc" "$source_dir/examples/demo.rc") ||
    fail "velkc failed on demo.rc"
(cd "$work/classic" && "$root/usr/bin/velkrc" -c "$source_dir/examples/demo.rc")
for name in demo.msg demo.mnu demo.col; do
    cmp "$work/demo/$name" "$work/classic/$name" || fail "$name differs from what velkrc -c writes"
done

echo "--- the consumer application against the installed CMake package"
cp -R "$source_dir/tests/integration/consumer" "$work/consumer"
cmake -S "$work/consumer" -B "$work/consumer-build" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DCMAKE_BUILD_TYPE=Release >"$work/consumer.log" 2>&1 ||
    { cat "$work/consumer.log"; fail "configuring the consumer failed"; }
cmake --build "$work/consumer-build" --parallel "$(nproc)" >>"$work/consumer.log" 2>&1 ||
    { cat "$work/consumer.log"; fail "building the consumer failed"; }
grep -q "$root/usr/bin/velkc" "$work/consumer.log" ||
    grep -rq "$root/usr/bin/velkc" "$work/consumer-build" || fail "the consumer did not use the installed velkc"
printed=$("$work/consumer-build/greeter" "$work/consumer-build/res/greeter.msg")
[ "$printed" = "Hello from greeter" ] || fail "greeter printed [$printed]"
echo "deb_test: passed"
