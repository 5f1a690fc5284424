# The table runner of the tools' command-line tests, sourced by their cli.sh.
#   run_cli_rows NAME PROGRAM PREFIX ROW...
# Each row is "status|input|stderr text|stdout text|arguments": the exit
# status, a file for standard input (or -), text that standard error and
# standard output must hold (or -), and the arguments, where a trailing
# ">/dev/full" sends standard output there. Runs PROGRAM in the current
# folder, with scratch files in $work; when PREFIX is not empty every line of
# standard error must start with it. Prints each failing row and sets fail=1.
run_cli_rows() {
  local name=$1 program=$2 prefix=$3
  shift 3
  local row status input errtext outtext args target got argv problems
  for row in "$@"; do
    IFS='|' read -r status input errtext outtext args <<<"$row"
    target=$work/stdout
    case $args in *' >/dev/full') target=/dev/full; args=${args% >/dev/full} ;; esac
    read -r -a argv <<<"$args"
    [ "$input" = - ] && input=/dev/null
    "$program" "${argv[@]}" <"$input" >"$target" 2>"$work/stderr"
    got=$?
    [ "$target" = /dev/full ] && : >"$work/stdout"
    problems=()
    [ "$got" -eq "$status" ] || problems+=("exit status $got, expected $status")
    [ "$errtext" = - ] || grep -qF -- "$errtext" "$work/stderr" || problems+=("standard error lacks '$errtext'")
    [ "$outtext" = - ] || grep -qF -- "$outtext" "$work/stdout" || problems+=("standard output lacks '$outtext'")
    # A usage or file error says so on standard error, and only then.
    if [ "$status" -eq 2 ] && [ ! -s "$work/stderr" ]; then problems+=("no message on standard error"); fi
    if [ -n "$prefix" ] && grep -qv "^$prefix" "$work/stderr"; then problems+=("a line of standard error lacks '$prefix'"); fi
    if [ "$status" -ne 2 ] && [ -s "$work/stderr" ]; then problems+=("unexpected standard error"); fi
    if [ ${#problems[@]} -gt 0 ]; then
      fail=1
      echo "FAIL: $name $args: ${problems[*]}"
      head -c 600 "$work/stderr"
    fi
  done
}
