#!/usr/bin/env bash
# The namespace answers no echo request while a test runs (run_with_peers.py --state): "up"
# switches echo replies off, "down" back on. Only inside the test session's private namespace.
set -euo pipefail
[ "${LUMOX_NET_NAMESPACE:-}" = 1 ] || { echo "not inside the private network namespace" >&2; exit 1; }
case "$1" in
    up) sysctl -q -w net.ipv4.icmp_echo_ignore_all=1 ;;
    down) sysctl -q -w net.ipv4.icmp_echo_ignore_all=0 ;;
esac
