#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs a build into a temporary DESTDIR and checks the tree: the programs with mode 0755
# where CUPS and the PPDs look for them, and every data file the PPDs name. What is checked
# follows what the source tree holds, so new PPDs, profiles and status files are covered as they
# are added.
# Usage: check-install-tree.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2

dest=$(mktemp -d /tmp/cardweave-install-XXXXXX)
trap 'rm -rf "$dest"' EXIT
if ! DESTDIR="$dest" cmake --install "$build" >"$dest.log" 2>&1; then
    cat "$dest.log"
    rm -f "$dest.log"
    echo "FAIL: cmake --install"
    exit 1
fi
rm -f "$dest.log"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

expect_file() { # path [mode]
    local path=$dest$1
    if [[ ! -f $path ]]; then
        fail "$1 is not installed"
        return
    fi
    if [[ -n ${2:-} && $(stat -c %a "$path") != "$2" ]]; then
        fail "$1 has mode $(stat -c %a "$path"), not $2"
        return
    fi
    pass "$1"
}

expect_same() { # installed-path source-path
    expect_file "$1"
    [[ -f $dest$1 ]] && ! cmp -s "$dest$1" "$2" && fail "$1 differs from $2"
}

ppd_value() { # ppd keyword
    sed -n "s/^\*$2:[[:space:]]*\"\(.*\)\"[[:space:]]*\$/\1/p" "$1" | head -n 1
}

serverbin=$(cups-config --serverbin 2>/dev/null || echo /usr/lib/cups)

[[ -x $build/src/filter/cardweave ]] && expect_file "$serverbin/filter/cardweave" 755
[[ -x $build/monitor/cardvigil ]] && expect_file /usr/lib/cardweave/cardvigil 755
expect_same /usr/share/cardweave/printer-models.xml "$source/data/printer-models.xml"

rule=/usr/lib/udev/rules.d/60-cardweave.rules
expect_same "$rule" "$source/data/udev/60-cardweave.rules"
grep -q 'GROUP="lp"' "$dest$rule" 2>/dev/null || fail "$rule gives no access to the group lp"

shopt -s nullglob
for profile in "$source"/data/profiles/*.ic[cm]; do
    expect_same "/usr/share/cardweave/profiles/${profile##*/}" "$profile"
done
for ini in "$source"/data/status/*/*/*.ini; do
    expect_same "/usr/share/${ini#"$source"/data/status/}" "$ini"
done

# Every PPD: installed where cups-driverd looks, and every file it names installed with it.
for ppd in "$source"/data/ppd/*.ppd; do
    installed=/usr/share/ppd/cardweave/${ppd##*/}
    expect_same "$installed" "$ppd"
    for keyword in XmlFilename CardvigilitorFilename ColorProfileFilename; do
        # The monitor and the colour profiles are checked once the tree builds or holds them.
        case $keyword in
        CardvigilitorFilename) [[ -x $build/monitor/cardvigil ]] || continue ;;
        ColorProfileFilename) [[ -d $source/data/profiles ]] || continue ;;
        esac
        value=$(ppd_value "$ppd" "$keyword")
        if [[ $value == /* ]]; then
            if [[ -e $dest$value ]]; then
                pass "${ppd##*/} $keyword $value"
            else
                fail "${ppd##*/} names $keyword $value, which is not installed"
            fi
        fi
    done
    if [[ -d $source/data/status ]]; then
        maker=$(ppd_value "$ppd" Manufacturer | tr '[:upper:]' '[:lower:]')
        model=$(ppd_value "$ppd" ModelName)
        if [[ -n $maker && -n $model ]]; then
            ini=/usr/share/$maker/$model/$model.ini
            [[ -f $dest$ini ]] && pass "${ppd##*/} status strings $ini" ||
                fail "${ppd##*/}: no status strings at $ini"
        fi
    fi
done

# The README's Install section names installed files: the PPDs by the names cups-driverd gives
# them (lsb/usr/... for /usr/share/ppd/...) and by path (a quoted path, holding spaces, is not
# checked). They must be what the install makes.
readme_install=$(sed -n '/^## Install$/,/^## /p' "$source/README.md")
[[ -n $readme_install ]] || fail "README.md has no Install section"
while read -r name; do
    [[ -n $name ]] || continue
    [[ -f $dest/usr/share/ppd/${name#lsb/usr/} ]] && pass "README names $name" ||
        fail "README names the driver $name, which no installed PPD gives"
done < <(grep -o 'lsb/usr/[^ `]*\.ppd' <<<"$readme_install" | sort -u)
while read -r path; do
    [[ -n $path ]] || continue
    [[ -e $dest$path ]] && pass "README names $path" ||
        fail "README names $path, which is not installed"
done < <(grep -oE '(^|[ `(])/usr/(lib|share)/[^ `)"]*' <<<"$readme_install" | sed 's/^[ `(]//' |
    sort -u)

if ((failures > 0)); then
    echo "$failures problem(s) in the installed tree"
    exit 1
fi
echo "installed tree complete"
