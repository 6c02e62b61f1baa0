#!/usr/bin/env bash
# The short soak, crash and fault runs, on the sanitizer build that scripts/test.sh asan made. CI runs this
# after the tests; the long runs and their figures are in docs/RELIABILITY.md.
set -uo pipefail
cd "$(dirname "$0")"
tidepool="${1:-../../build/asan/app/tidepool/tidepool}"
work="${TMPDIR:-/tmp}/tidepool-reliability-ci"
status=0
python3 soak.py --tidepool "$tidepool" --work "$work/soak" --games 3 --levels 24 || status=1
python3 crash.py --tidepool "$tidepool" --work "$work/crash" --chains 4 --kills 10 --max-delay 6 || status=1
python3 faults.py --tidepool "$tidepool" --work "$work/faults" || status=1
# What a failed run wrote stays for a person to read; a passing one leaves nothing behind.
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"
