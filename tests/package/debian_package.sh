#!/bin/sh
# The Debian package of a built tree, as a user gets it: cpack -G DEB makes it
# into a temporary folder from the tree's CPackConfig.cmake, dpkg-deb -x
# unpacks it, and the programs, the manual pages and the demo medium are used
# from there, with no source tree.
#
#   debian_package.sh CPACK BUILD_DIR VERSION [lintian]
#
# With lintian (a build that is neither Debug nor sanitized, as the package
# is made), lintian checks the package too.
set -eu
cpack=$1
build=$2
version=$3
check_lintian=${4:-}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/package-test-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log" >&2
  fail "cpack -G DEB did not make the package"
}
set -- "$tmp"/out/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single package: $*"
deb=$1
echo "package: ${deb##*/}"

# The control fields: none left empty, the version the project's, and the
# dependencies dpkg-shlibdeps found for the libraries the programs link (the C
# library, and the terminfo library for setup).
for field in Package Version Architecture Maintainer Section Priority Description Depends; do
  value=$(dpkg-deb -f "$deb" "$field" | head -n 1)
  [ -n "$value" ] || fail "the package has no $field field"
  echo "$field: $value"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in *libc6*) ;; *) fail "Depends names no libc6: $depends" ;; esac
case "$depends" in *libtinfo*|*libncurses*) ;; *) fail "Depends names no terminfo library: $depends" ;; esac

# lintian, pedantic and with the information tags: nothing but the tags the
# package overrides, each with its reason (packaging/lintian-overrides).
if [ "$check_lintian" = lintian ]; then
  command -v lintian >/dev/null || fail "no lintian (scripts/install-deps installs it)"
  lintian -I --pedantic "$deb" >"$tmp/lintian.out" 2>&1 || {
    cat "$tmp/lintian.out" >&2
    fail "lintian failed on the package"
  }
  # As root lintian says first that it should not run as root.
  if grep -v -e '^running with root privileges is not recommended!$' "$tmp/lintian.out" >"$tmp/lintian.tags"; then
    cat "$tmp/lintian.tags" >&2
    fail "lintian found what the package does not override"
  fi
  for file in copyright changelog.gz; do
    dpkg-deb -c "$deb" | grep -q "/usr/share/doc/setupkit/$file\$" || fail "no $file in the package"
  done
  echo "lintian -I --pedantic: nothing to report"
else
  echo "lintian: not run on a Debug or sanitized build"
fi

root=$tmp/root
dpkg-deb -x "$deb" "$root"
bin=$root/usr/bin

# The programs run from the package, stripped.
[ "$("$bin/setup" --version)" = "setup $version" ] || fail "the packaged setup --version"
[ "$("$bin/viewtext" --version)" = "viewtext $version" ] || fail "the packaged viewtext --version"
echo "setup and viewtext $version run from the package"
for program in setup viewtext; do
  description=$(file -b "$bin/$program")
  case "$description" in
    ELF*", stripped"*) ;;
    *) fail "the packaged $program is not a stripped program: $description" ;;
  esac
done

# The manual pages: gzipped, read by man without a warning, each with its
# NAME section naming its program and the version in its footer.
export MANWIDTH=80 LC_ALL=C MAN_DISABLE_SECCOMP=1
for page in setup viewtext; do
  gz=$root/usr/share/man/man1/$page.1.gz
  [ -f "$gz" ] || fail "no usr/share/man/man1/$page.1.gz in the package"
  gzip -t "$gz" || fail "$page.1.gz is not gzipped"
  man --warnings -l "$gz" >"$tmp/$page.txt" 2>"$tmp/$page.err" || fail "man -l $page.1.gz failed"
  [ ! -s "$tmp/$page.err" ] || {
    cat "$tmp/$page.err" >&2
    fail "man -l $page.1.gz warned"
  }
  name=$(sed -n '/^NAME$/{n;p;q}' "$tmp/$page.txt")
  case "$name" in
    *" $page - "?*) echo "man -l $page.1.gz: NAME:$name" ;;
    *) fail "the NAME section of $page(1) does not name $page: '$name'" ;;
  esac
  # The footer's source line: the version of the programs it describes.
  tail -n 1 "$tmp/$page.txt" | grep -q "^setupkit $version " ||
    fail "$page(1) is not the page of setupkit $version: $(tail -n 1 "$tmp/$page.txt")"
  for section in SYNOPSIS DESCRIPTION "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" "$tmp/$page.txt" || fail "$page(1) has no $section section"
  done
done

# The demo medium: the one the tree built, whole.
medium=$root/usr/share/setupkit/demo-medium
[ -f "$medium/SETUP.CFG" ] || fail "no SETUP.CFG in the packaged demo medium"
diff -r "$build/demo-medium" "$medium" || fail "the packaged demo medium differs from $build/demo-medium"
echo "the demo medium is in usr/share/setupkit/demo-medium"

# The packaged setup installs the demo's product from the packaged medium, as
# the README's Packaging section has a user try it, here with the answers
# given as recorded.
work=$tmp/work
mkdir "$work"
cp "$medium/PRINTER.LST" "$work"
cat >"$tmp/answers.txt" <<'EOF'
choose Specify Hardware Configuration -> Install Tidepool Explorer on the hard disk
type Please enter the Destination Drive and Path below: -> C:\TIDEPOOL
press "TIDEPOOL" directory doesn't exist -> Y
press "Tidepool Explorer" has been installed. -> Enter
press Specify Hardware Configuration -> Esc
press A graphics mode has not been selected -> Y
EOF
(cd "$work" && "$bin/setup" --answers "$tmp/answers.txt" --cdrom "D=$medium" --medium "$medium" \
  --drive "C=$work" </dev/null >"$tmp/replay.out" 2>"$tmp/replay.err") || {
  cat "$tmp/replay.out" "$tmp/replay.err" >&2
  fail "the packaged setup did not install the demo's product"
}
[ "$(cat "$work/TIDEPOOL/TIDEPOOL.LOC")" = 'D:\' ] || fail "the install wrote no TIDEPOOL.LOC of D:\\"
cmp "$medium/DATA/TIDEPOOL.DAT" "$work/TIDEPOOL/DATA/TIDEPOOL.DAT" || fail "DATA/TIDEPOOL.DAT not copied"
for file in SETUP.BAT TIDEPOOL.BAT TPTOUR.BAT SETUP.DAT CONFIG.DAT; do
  [ -f "$work/TIDEPOOL/$file" ] || fail "the install left no TIDEPOOL/$file"
done
echo "the packaged setup installs the demo's product into C:\\TIDEPOOL"

# setup --check, where this setup has it: the demo has exactly one problem,
# the Studio Sound Card's driver, left out on purpose.
if "$bin/setup" --help | grep -q -e '--check'; then
  mkdir "$tmp/cwd"
  status=0
  (cd "$tmp/cwd" && "$bin/setup" --check "$medium" >"$tmp/check.out" 2>"$tmp/check.err") || status=$?
  [ "$status" -eq 1 ] || {
    cat "$tmp/check.out" "$tmp/check.err" >&2
    fail "setup --check on the packaged demo medium ended with $status, not 1"
  }
  [ "$(wc -l <"$tmp/check.out")" -eq 2 ] || {
    cat "$tmp/check.out" >&2
    fail "setup --check reported more than the one problem and its count"
  }
  problem=$(sed -n 1p "$tmp/check.out")
  case "$problem" in
    SETUP.CFG:*"DSTUDIO.DRV is not on the medium"*"Studio Sound Card"*) ;;
    *) fail "setup --check found another problem: $problem" ;;
  esac
  [ "$(sed -n 2p "$tmp/check.out")" = "1 problem found on the medium in $medium." ] ||
    fail "setup --check counted otherwise: $(sed -n 2p "$tmp/check.out")"
  echo "setup --check: $problem"
else
  echo "setup --check: not run, this setup's --help lists no --check"
fi
echo "the package holds what it should"
