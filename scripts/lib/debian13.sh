# SPDX-License-Identifier: MIT
# The Debian 13 (trixie) root that the newest compilers, the UCRT toolchains
# and Wine 10 run in, sourced by the stages that run inside it:
#   [ -n "${DUV_IN_DEBIAN13:-}" ] || { . scripts/lib/debian13.sh; debian13_enter "$0"; }
# runs the stage again inside the root, at the top of the source tree, and
# ends with its status.
#
# The root is kept outside the tree, in the system's cache directory
# (DUV_DEBIAN13_ROOT overrides it), so that every clone on the machine
# reuses it. It comes from the Debian mirror that this machine's apt sources
# name (DUV_DEBIAN_MIRROR overrides it); a root that was not finished is
# made again, and the packages below that it lacks are installed. Everything
# that mounts runs in a mount namespace of its own, so no mount outlives the
# stage, whatever ends it, and no other process can reach the source tree
# through the root.
debian13_root=${DUV_DEBIAN13_ROOT:-/var/cache/libduv-portable/debian13-root}
debian13_suite=trixie
# The compilers of 35-debian13; the UCRT toolchain and Wine 10 of the
# Windows stages that run here; llvm-19 and binutils-aarch64-linux-gnu for
# llvm-mca's model of the aarch64 CRC code.
debian13_packages="g++-14 clang-19 llvm-19 lld-19 cmake ninja-build libgtest-dev googletest
    pkgconf g++-mingw-w64-ucrt64 gcc-mingw-w64-ucrt64 wine wine64 binutils-aarch64-linux-gnu ccache"

debian13_enter() {
    stage=$1
    if [ "$(id -u)" -ne 0 ]; then
        exec sudo --preserve-env=DUV_DEBIAN_MIRROR,DUV_DEBIAN13_ROOT,CTEST_PARALLEL_LEVEL,CCACHE_DIR,http_proxy,https_proxy \
            sh "$stage"
    fi
    if [ -z "${DUV_DEBIAN13_NAMESPACE:-}" ]; then
        DUV_DEBIAN13_NAMESPACE=1 exec unshare --mount --propagation private sh "$stage"
    fi
    root=$debian13_root
    # Leaves nothing mounted below the root; the namespace would drop the
    # mounts anyway, this keeps the root removable while the stage still runs.
    trap debian13_unmount EXIT
    trap 'exit 1' INT TERM
    [ -f "$root/.duv-base-complete" ] || debian13_make
    mkdir -p "$root/src"
    mount --bind "$(pwd)" "$root/src"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    # The run's compiler cache (scripts/lib/ccache.sh), a directory of its
    # own for the root's ccache.
    if [ -n "${CCACHE_DIR:-}" ]; then
        mkdir -p "$CCACHE_DIR/debian13" "$root/ccache"
        mount --bind "$CCACHE_DIR/debian13" "$root/ccache"
    fi
    debian13_install
    status=0
    debian13_chroot sh -c 'cd /src && exec "$@"' sh env DUV_IN_DEBIAN13=1 sh "$stage" || status=$?
    exit "$status"
}

debian13_unmount() {
    for point in src proc dev ccache; do
        umount -R "$debian13_root/$point" 2>/dev/null || true
    done
}

# A clean environment, but for the proxy that reaches the mirror, the
# tests' parallelism and the compiler cache, if any.
debian13_chroot() {
    chroot "$debian13_root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        ${http_proxy:+http_proxy="$http_proxy"} ${https_proxy:+https_proxy="$https_proxy"} \
        ${CTEST_PARALLEL_LEVEL:+CTEST_PARALLEL_LEVEL="$CTEST_PARALLEL_LEVEL"} \
        ${CCACHE_DIR:+CCACHE_DIR=/ccache} \
        ${CCACHE_DIR:+CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache} \
        "$@"
}

# The first source of this release's main archive (not -updates or
# -security) in apt's one-line and deb822 files.
debian13_mirror() {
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

debian13_make() {
    mirror=${DUV_DEBIAN_MIRROR:-$(debian13_mirror)}
    [ -n "$mirror" ] || {
        echo "no Debian mirror in this machine's apt sources; set DUV_DEBIAN_MIRROR" >&2
        exit 1
    }
    echo "making the Debian 13 root in $root from $mirror"
    start=$(date +%s)
    rm -rf "$root"
    mkdir -p "$root"
    # apt in the root reaches an https mirror only with the certificates.
    include=
    case $mirror in https:*) include=--include=ca-certificates ;; esac
    debootstrap --variant=minbase $include "$debian13_suite" "$root" "$mirror" >"$root.log" 2>&1 || {
        tail -n 30 "$root.log"
        exit 1
    }
    # A root that is thrown away after a crash needs no fsync per file.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
    touch "$root/.duv-base-complete"
    echo "base system in $(( $(date +%s) - start ))s"
}

# Installs the packages that the root lacks, asking its dpkg, whatever
# made the root or installed in it before.
debian13_install() {
    missing=
    for p in $debian13_packages; do
        # shellcheck disable=SC2016 # dpkg-query's own field syntax
        debian13_chroot dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing="$missing $p"
    done
    [ -n "$missing" ] || return 0
    start=$(date +%s)
    echo "installing in the Debian 13 root:$missing"
    # Replaced, not written through: a link there would lead outside the root.
    rm -f "$root/etc/resolv.conf"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    # shellcheck disable=SC2086 # the package list is words
    { debian13_chroot apt-get update -qq &&
      debian13_chroot apt-get install -y -qq --no-install-recommends $missing &&
      debian13_chroot apt-get clean; } >"$root.log" 2>&1 || {
        tail -n 30 "$root.log"
        exit 1
    }
    echo "installed in $(( $(date +%s) - start ))s"
}
