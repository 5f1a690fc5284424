# The row runner of the fault tests, sourced by their faults.sh.
#   run_fault_rows ROW...
# Calls the function row_ROW for each: status 0 passes, 2 is a skip (the row
# has said why), anything else fails. Prints a line per row and the counts;
# its status is 0 when no row failed.
run_fault_rows() {
  local r pass=0 fail=0 skip=0
  for r in "$@"; do
    "row_$r"
    case $? in
    0) pass=$((pass + 1)); echo "ok   $r" ;;
    2) skip=$((skip + 1)); echo "skip $r" ;;
    *) fail=$((fail + 1)); echo "FAIL $r" ;;
    esac
  done
  echo "$pass passed, $fail failed, $skip skipped"
  [ "$fail" -eq 0 ]
}
