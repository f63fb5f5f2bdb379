# SPDX-License-Identifier: MIT
# The whole suite, tool and examples included, inside a Debian 13 root made
# with debootstrap: built with g++ 14 and with clang 19 against glibc 2.41,
# newer compilers' warnings and a newer C library's behaviour.
#
# The root comes from the Debian mirror that this machine's apt sources name
# (DUV_DEBIAN_MIRROR overrides it) and is kept in build/debian13-root; a root
# that was not finished is made again. Everything that mounts runs in a
# mount namespace of its own, so no mount outlives the stage, whatever ends
# it, and no other process can reach the source tree through the root.
set -eu
root=$(pwd)/build/debian13-root
suite=trixie
packages="g++-14 clang-19 cmake ninja-build libgtest-dev"

if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env=DUV_DEBIAN_MIRROR,http_proxy,https_proxy sh "$0" "$@"
fi
if [ -z "${DUV_DEBIAN13_NAMESPACE:-}" ]; then
    DUV_DEBIAN13_NAMESPACE=1 exec unshare --mount --propagation private sh "$0" "$@"
fi

# The first source of this release's main archive (not -updates or
# -security) in apt's one-line and deb822 files.
debian_mirror() {
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    {
        for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
            [ -f "$f" ] || continue
            sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$f" |
                awk -v s="$codename" '$1 == "deb" && ($3 == s || $3 == "stable") { print $2 }'
        done
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] || continue
            grep -v '^[[:space:]]*#' "$f" | awk -v s="$codename" '
                BEGIN { RS = ""; FS = "\n" }
                {
                    types = uris = suites = ""; enabled = "yes"
                    for (i = 1; i <= NF; i++) {
                        if ($i ~ /^[[:space:]]/) continue
                        key = tolower($i); sub(/:.*/, "", key)
                        value = $i; sub(/^[^:]*:[[:space:]]*/, "", value)
                        if (key == "types") types = " " value " "
                        else if (key == "uris") uris = value
                        else if (key == "suites") suites = " " value " "
                        else if (key == "enabled") enabled = tolower(value)
                    }
                    split(uris, u, /[[:space:]]+/)
                    if (enabled != "no" && types ~ / deb / &&
                        (suites ~ (" " s " ") || suites ~ / stable /)) print u[1]
                }'
        done
    } | grep -E '^(https?|ftp|file):' | head -n 1
}

# Leaves nothing mounted below the root; the namespace would drop the
# mounts anyway, this keeps the root removable while the stage still runs.
unmount_all() {
    for point in src proc dev; do
        umount -R "$root/$point" 2>/dev/null || true
    done
}
trap unmount_all EXIT
trap 'exit 1' INT TERM

# A clean environment, but for the proxy that reaches the mirror, if any.
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        ${http_proxy:+http_proxy="$http_proxy"} ${https_proxy:+https_proxy="$https_proxy"} \
        "$@"
}

if [ ! -f "$root/.duv-base-complete" ]; then
    mirror=${DUV_DEBIAN_MIRROR:-$(debian_mirror)}
    [ -n "$mirror" ] || {
        echo "no Debian mirror in this machine's apt sources; set DUV_DEBIAN_MIRROR" >&2
        exit 1
    }
    echo "making the Debian 13 root from $mirror"
    start=$(date +%s)
    rm -rf "$root"
    mkdir -p "$root"
    # apt in the root reaches an https mirror only with the certificates.
    include=
    case $mirror in https:*) include=--include=ca-certificates ;; esac
    debootstrap --variant=minbase $include "$suite" "$root" "$mirror" >"$root.log" 2>&1 || {
        tail -n 30 "$root.log"
        exit 1
    }
    # A root that is thrown away after a crash needs no fsync per file.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    touch "$root/.duv-base-complete"
    echo "base system in $(( $(date +%s) - start ))s"
fi

mkdir -p "$root/src"
mount --bind "$(pwd)" "$root/src"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"

if [ "$(cat "$root/.duv-packages" 2>/dev/null)" != "$packages" ]; then
    start=$(date +%s)
    # Replaced, not written through: a link there would lead outside the root.
    rm -f "$root/etc/resolv.conf"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    in_root apt-get update -qq
    # shellcheck disable=SC2086
    in_root apt-get install -y -qq --no-install-recommends $packages >"$root.log" 2>&1 || {
        tail -n 30 "$root.log"
        exit 1
    }
    in_root apt-get clean
    echo "$packages" >"$root/.duv-packages"
    echo "compilers installed in $(( $(date +%s) - start ))s"
fi

in_root sh -c 'gcc-14 --version | head -n 1; clang-19 --version | head -n 1; ldd --version | head -n 1'
for compiler in gcc-14:g++-14 clang-19:clang++-19; do
    start=$(date +%s)
    in_root sh /src/scripts/port-check "debian13-${compiler%%-*}" \
        -DCMAKE_C_COMPILER="${compiler%%:*}" -DCMAKE_CXX_COMPILER="${compiler#*:}" \
        -DDUV_BUILD_TOOLS=ON -DDUV_BUILD_EXAMPLES=ON
    echo "${compiler%%:*}: built and tested in $(( $(date +%s) - start ))s"
done
