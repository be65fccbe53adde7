# The unit tests built for Windows, run under wine.
source "$(dirname "$0")/common.sh"
cd "$WORK"
wine "${VT_UNIT_TESTS:?}" --gtest_brief=1 --gtest_filter="-${VT_UNIT_TESTS_SKIPPED:-}" >"$WORK/unit.out" 2>&1 || { cat "$WORK/unit.out"; fail "unit tests"; }
tail -3 "$WORK/unit.out"
