#!/usr/bin/env bash
# A veth pair for the interface-table test (run_with_peers.py --state), both ends inside the test
# session's private namespace: v0 with MAC 00:0c:29:ab:cd:ef, three link-local addresses /16 and
# the default route to an address that no one holds, v1 up without addresses, IPv6 off on both.
# Nothing is ever sent to those addresses. "down" removes the pair (and with it the route).
set -euo pipefail
[ "${LUMOX_NET_NAMESPACE:-}" = 1 ] || { echo "not inside the private network namespace" >&2; exit 1; }
case "$1" in
    up)
        ip link add v0 type veth peer name v1
        for end in v0 v1; do sysctl -q -w net.ipv6.conf.$end.disable_ipv6=1; done
        ip link set v0 address 00:0c:29:ab:cd:ef
        for address in 169.254.10.1 169.254.10.2 169.254.10.3; do ip addr add $address/16 dev v0; done
        ip link set v0 up
        ip link set v1 up
        ip route add default via 169.254.10.254 dev v0
        ;;
    down)
        ip link del v0 2>/dev/null || true
        ;;
esac
