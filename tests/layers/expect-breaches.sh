#!/usr/bin/env bash
# The layer check must fail on a tree that breaks the layers, naming each breach.
#   expect-breaches.sh CHECK FIXTURE_ROOT
set -uo pipefail
output=$(/usr/bin/python3 "$1" "$2")
rc=$?
want=("engine/core/reaches_up.cpp:3: engine/ includes hostlib/" "framework/window/uses_engine.h:3: framework/ includes engine/")
[ $rc -eq 1 ] || { echo "the check passed a tree with breaches (exit $rc): $output"; exit 1; }
for line in "${want[@]}"; do
    grep -qxF "$line" <<<"$output" || { echo "missing breach: $line"; echo "got: $output"; exit 1; }
done
