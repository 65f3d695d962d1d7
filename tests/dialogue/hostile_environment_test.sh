#!/usr/bin/env bash
# The program on a terminal in a hostile environment: standard descriptors
# closed at start, bytes that are not text, output that cannot be written,
# endless lines and a small address space.  Usage: PROGRAM GOLDEN_DIR LIMITS
# where LIMITS is "limits" to run under an address-space limit (not possible
# with the sanitizers, whose shadow memory needs terabytes of address space).
set -u
program="$1"
golden="$2"
limits="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
answers='0.05\n10\n5\n'

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_code NAME CODE EXPECTED
expect_code() {
  [ "$2" -eq "$3" ] || fail "$1: exit code $2, expected $3; standard error: $(head -c 300 "$work/$1.err")"
}

# --- Standard descriptors closed at start ------------------------------------
# The report file must never take the place of a closed descriptor: an
# existing .txt keeps its bytes and its modification time.
existing_report() {
  printf 'conteudo antigo\n' >.txt
  touch -d '2001-01-01 12:00' .txt
}
report_unchanged() {
  [ "$(cat .txt)" = 'conteudo antigo' ] || fail "$1: the report file .txt was changed: $(head -c 100 .txt)"
  [ "$(stat -c %Y .txt)" = "$(date -d '2001-01-01 12:00' +%s)" ] || fail "$1: .txt modification time changed"
}

existing_report
printf "$answers" | timeout 60 "$program" >&- 2>"$work/no_stdout.err"
code=$?
report_unchanged no_stdout
# The dialogue could not be shown: that is no success.
expect_code no_stdout "$code" 1
grep -q 'cannot be written' "$work/no_stdout.err" || fail "no_stdout: standard error is: $(cat "$work/no_stdout.err")"

existing_report
printf '0.05\n12a\n' | timeout 60 "$program" >"$work/no_stderr.out" 2>&-
expect_code no_stderr $? 1
report_unchanged no_stderr

existing_report
timeout 60 "$program" <&- >"$work/no_stdin.out" 2>"$work/no_stdin.err"
expect_code no_stdin $? 1
report_unchanged no_stdin
grep -q '^run-time error F6501: READ(CON) - ' "$work/no_stdin.err" ||
  fail "no_stdin: standard error is: $(cat "$work/no_stdin.err")"
rm -f .txt

# --- Bytes that are not text -------------------------------------------------
# Each stands in the answer as a character that is no part of a number.
# NAME INPUT FAILURE
while read -r name input failure; do
  printf "$input" | timeout 60 "$program" >"$work/$name.out" 2>"$work/$name.err"
  expect_code "$name" $? 1
  grep -q "^run-time error $failure: READ(CON) - " "$work/$name.err" ||
    fail "$name: expected $failure, standard error is: $(cat "$work/$name.err")"
  grep -q 'valor de critico' "$work/$name.out" && fail "$name: a result was written"
done <<'CASES'
latin1_byte_in_alpha 0.0\xe95\n10\n5\n F6103
ff_before_alpha \xff0.05\n10\n5\n F6103
emoji_in_alpha 0.0\xf0\x9f\x98\x805\n10\n5\n F6103
zero_width_space_in_count 0.05\n1\xe2\x80\x8b0\n5\n F6101
fullwidth_digits_as_count 0.05\n\xef\xbc\x91\xef\xbc\x92\n10\n5\n F6101
overlong_point_in_alpha 0\xc0\xae05\n10\n5\n F6103
CASES

# --- Output that cannot be written -------------------------------------------
printf "$answers" | timeout 60 "$program" >/dev/full 2>"$work/full.err"
expect_code full $? 1
grep -q '^testetau: the dialogue cannot be written to standard output: ' "$work/full.err" ||
  fail "full: standard error is: $(cat "$work/full.err")"

# A file size limit reached by a redirected output: a failed write, said as
# on a full disk, not a death by SIGXFSZ without a word.
(ulimit -f 1; printf "$answers" | timeout 60 "$program" >"$work/limited.out" 2>"$work/limited.err")
expect_code limited $? 1
grep -q '^testetau: the dialogue cannot be written to standard output: ' "$work/limited.err" ||
  fail "limited: standard error is: $(cat "$work/limited.err")"

# A reader that is already gone: the run ends quietly, but not as a success.
python3 - "$program" "$work/closed_pipe.err" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
with open(sys.argv[2], "wb") as err:
    run = subprocess.run([sys.argv[1]], input=b"0.05\n10\n5\n", stdout=write_end, stderr=err, timeout=60)
sys.exit(run.returncode)
PY
expect_code closed_pipe $? 1
[ -s "$work/closed_pipe.err" ] && fail "closed_pipe: not quiet: $(cat "$work/closed_pipe.err")"

# --- Endless lines and a small address space ---------------------------------
# 160 MiB hold the program and its libraries with room to spare, but not
# an endless line kept whole.
limit=$((160 * 1024 * 1024))
bounded() {
  if [ "$limits" = limits ]; then
    prlimit --as="$limit:$limit" timeout 60 "$program" "$@"
  else
    timeout 120 "$program" "$@"
  fi
}

bounded </dev/zero >"$work/dev_zero.out" 2>"$work/dev_zero.err"
expect_code dev_zero $? 1
grep -q '^run-time error F6500: READ(CON) - ' "$work/dev_zero.err" ||
  fail "dev_zero: standard error is: $(cat "$work/dev_zero.err")"

ten_mb=$((10 * 1024 * 1024))
{ head -c "$ten_mb" /dev/zero | tr '\0' 'x'; printf '\n10\n5\n'; } >"$work/long_line.in"
bounded <"$work/long_line.in" >"$work/long_line.out" 2>"$work/long_line.err"
expect_code long_line $? 1
grep -q '^run-time error F6103: READ(CON) - ' "$work/long_line.err" ||
  fail "long_line: standard error is: $(cat "$work/long_line.err")"

# The rest of a long line is dropped as it arrives and never reaches the next answer.
{ printf '0.05'; head -c "$ten_mb" /dev/zero | tr '\0' ' '; printf '7\n10\n5\n'; } >"$work/long_tail.in"
bounded <"$work/long_tail.in" >"$work/long_tail.out" 2>"$work/long_tail.err"
expect_code long_tail $? 0
grep -q 'valor de critico de tau  2.10 para  10 observacoes,' "$work/long_tail.out" ||
  fail "long_tail: the result row is missing"
[ "$(grep -c 'Entre com o' "$work/long_tail.out")" -eq 3 ] || fail "long_tail: questions asked $(grep -c 'Entre com o' "$work/long_tail.out") times"
diff <(tail -n 11 "$golden/answers_0.05_10_5.txt") <(tail -n 11 "$work/long_tail.out") >/dev/null ||
  fail "long_tail: the rows after the answers differ from the golden file"

if [ "$failures" -eq 0 ]; then
  echo "hostile environment: all runs as expected"
fi
exit "$failures"
