#!/usr/bin/env bash
# Runs a script test of the image family beside copies of the samples, then has ImageMagick open
# every image the script wrote (an independent reader of what save wrote):
#   with-samples.sh SAMPLES COMMAND [ARG ...] SCRIPT     (run in the test's working folder)
set -uo pipefail
export LC_ALL=C  # the listing order of the written files
samples=$1
shift
cp "$samples"/* .
before=$(ls)
"$@"
rc=$?
for file in $(ls); do
    grep -qxF "$file" <<<"$before" && continue
    if description=$(identify -format '%m %wx%h' "$file" 2>&1); then
        echo "identify $file: $description"
    else
        echo "identify $file: FAILED: $description"
    fi
done
exit $rc
