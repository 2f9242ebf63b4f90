#!/usr/bin/env bash
# End-to-end cases: runs factpow with piped input and compares the exact bytes
# written before the timing line, the timing line's form and the exit status.
# Usage: run.sh FACTPOW [RUNNER...]   (RUNNER, e.g. wine, is put before FACTPOW)
# With FACTPOW_CRLF=1 a CR before each LF is accepted (Windows text streams).
# FACTPOW_VERSION, when set, is the version --version must print.
set -u
bin=$1
shift
runner=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

P1=$'\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n1 (0<n1<=400): '
P2=$'\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n2 (0<n2<=300): '
P3=$'\xbd\xd0\xbf\xe9\xbc\xc6\xa6\x72 n3 (0<n3<1,000,000,000,000): '
E=$'\xbf\xe9\xa4\x4a\xbf\xf9\xbb\x7e!\n'
M9='. . . . . . . . . '
timing='^Elapse time is [0-9]+\.[0-9]{6} minutes \([0-9]+ cycles\)$'

names=()
# case NAME INPUT EXPECTED STATUS TIMED: the run gets INPUT (with printf %b
# escapes, so \0000 is a NUL byte) on standard input;
# its output up to the timing line must be EXPECTED; TIMED says whether a
# timing line must follow (completed runs) or nothing may (refused runs).
case_() {
    printf '%b' "$2" >"$work/$1.in"
    run_case "$@"
}
# run_case NAME - EXPECTED STATUS TIMED: the same with $work/NAME.in made already.
run_case() {
    local name=$1 expected=$3 status=$4 timed=$5
    names+=("$name")
    printf '%s' "$expected" >"$work/$name.want"
    echo "$status $timed" >"$work/$name.meta"
    (
        "${runner[@]}" "$bin" <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err"
        echo $? >"$work/$name.rc"
    ) &
}

case_ small "5 2 7"$'\n' "$P1$P2$P3. . "$'\n6\n' 0 yes
case_ one_line_refusal "0 5"$'\n'"3 1000"$'\n' "$P1$E$P1$P2$P3. . "$'\n999\n' 0 yes
case_ n1_bounds "401 -3 400 301 1 1" "$P1$E$P1$E$P1$P2$E$P2$P3. "$'\n0\n' 0 yes
case_ n3_refusals "4 3 0 000 -0 1000000000000 -5 +7 7a 1,000 0x10 0000000000000100" \
    "$P1$P2$P3$E$P3$E$P3$E$P3$E$P3$E$P3$E$P3$E$P3$E$P3$E$P3. . "$'\n23\n' 0 yes
case_ not_an_int "x 5x 2 7" "$P1$E$P1$P2$E$P2$P3. . "$'\n6\n' 0 yes
case_ quotient_zero "10 300 999999999999" "$P1$P2$P3$M9"$'\n355930865577\n' 0 yes
case_ largest "400 300 999999999999" "$P1$P2$P3$M9"$'\n163316836682\n' 0 yes
case_ n2_256 "6 256 1000000" "$P1$P2$P3$M9"$'\n0\n' 0 yes
case_ empty "" "$P1$E" 1 no
case_ end_after_n1 "5" "$P1$P2$E" 1 no
case_ end_after_n2 "5 2 " "$P1$P2$P3$E" 1 no
case_ end_after_refusal "5 2 1000000000000" "$P1$P2$P3$E$P3$E" 1 no
case_ binary '\x01\xff\x80 \0000 7 7 7' "$P1$E$P1$E$P1$P2$P3. . . "$'\n6\n' 0 yes

# A token of four million bytes for n3: read whole, and refused by its value;
# then one of three million zeros before 42, accepted as 42.
{ printf '5 2 '; head -c 4000000 /dev/zero | tr '\0' '9'; printf ' '; head -c 3000000 /dev/zero | tr '\0' '0'; printf '42\n'; } >"$work/huge_token.in"
run_case huge_token - "$P1$P2$P3$E$P3. . "$'\n34\n' 0 yes

# Standard input left open after the answers, as a console's is: the run ends
# by itself after the timing line, reading nothing more (the wait for Enter
# belongs to a Windows console window of the program's own, never to a pipe).
# The shell holds the FIFO open for writing until every case has ended.
mkfifo "$work/left_open.in"
exec 3<>"$work/left_open.in"
printf '5 2 7\n' >&3
names+=(left_open)
printf '%s' "$P1$P2$P3. . "$'\n6\n' >"$work/left_open.want"
echo "0 yes" >"$work/left_open.meta"
(
    timeout 120 "${runner[@]}" "$bin" <"$work/left_open.in" >"$work/left_open.out" 2>"$work/left_open.err"
    echo $? >"$work/left_open.rc"
) &

# Standard input that cannot be read (closed; natively also a directory): a
# failed read, not the end of input, so no error reply but one line on
# standard error, naming the cause, and status 2. The Windows C runtime names
# its own cause (Wine's: "Invalid argument" for a closed one).
# unreadable_case NAME CAUSE [PATH]: standard input from PATH, or closed.
unreadable_case() {
    local name=$1 cause=$2
    [ "${FACTPOW_CRLF:-0}" != 1 ] || cause='.+'
    names+=("$name")
    printf '%s' "$P1" >"$work/$name.want"
    echo "2 no" >"$work/$name.meta"
    printf '%s' "^factpow: cannot read standard input: $cause\r?$" >"$work/$name.errwant"
    (
        if [ $# = 3 ]; then exec <"$3"; else exec <&-; fi
        "${runner[@]}" "$bin" >"$work/$name.out" 2>"$work/$name.err"
        echo $? >"$work/$name.rc"
    ) &
}
unreadable_case stdin_closed 'Bad file descriptor'
if [ ${#runner[@]} = 0 ]; then
    unreadable_case stdin_directory 'Is a directory' /
fi

# The command line: --help and --version on standard output with status 0,
# anything else the usage on standard error with status 2; no question asked.
# arguments_case NAME STATUS STREAM FIRST_LINE ARG...: STREAM (out or err)
# must open with FIRST_LINE and the other stream stay empty; the usage, where
# written, must name the exit statuses.
arguments_case() {
    local name=$1 status=$2 stream=$3 first=$4
    shift 4
    (
        "${runner[@]}" "$bin" "$@" </dev/null >"$work/$name.args-out" 2>"$work/$name.args-err"
        echo $? >"$work/$name.args-rc"
        printf '%s\n%s\n%s\n' "$status" "$stream" "$first" >"$work/$name.args-want"
    ) &
}
version_line="^factpow ${FACTPOW_VERSION:-[0-9]+\.[0-9]+\.[0-9]+}\$"
arguments_case help 0 out "$version_line" --help
arguments_case version 0 out "$version_line" --version
arguments_case unknown 2 err "^factpow: unknown argument '-h'\$" -h
arguments_case after_help 2 err "^factpow: unknown argument 'now'\$" --help now
# Standard output on a full device.
full_rc=unset
if [ -w /dev/full ]; then
    ( printf '5 2 7\n' | "${runner[@]}" "$bin" >/dev/full 2>/dev/null; echo $? >"$work/full.rc" ) &
fi
wait
exec 3>&-

passed=0
failed=0
# verdict NAME PROBLEM: counts the case, and names it with its problem (the
# "; "-joined list of what was wrong; empty when nothing was) when it failed.
verdict() {
    if [ -z "$2" ]; then
        passed=$((passed + 1))
        return 0
    fi
    failed=$((failed + 1))
    echo "FAIL $1: ${2#; }"
    return 1
}
for want in "$work"/*.args-want; do
    name=$(basename "$want" .args-want)
    { read -r status; read -r stream; read -r first; } <"$want"
    other=err
    [ "$stream" = out ] || other=out
    text=$(tr -d '\r' <"$work/$name.args-$stream")
    problem=""
    [ "$(cat "$work/$name.args-rc")" = "$status" ] ||
        problem="exit status $(cat "$work/$name.args-rc"), expected $status"
    [[ "$(head -n 1 <<<"$text")" =~ $first ]] || problem="$problem; first line '$(head -n 1 <<<"$text")'"
    [ ! -s "$work/$name.args-$other" ] || problem="$problem; wrote to standard $other"
    if [ "$name" = version ]; then
        [ "$(wc -l <<<"$text")" = 1 ] || problem="$problem; more than the version line"
    elif ! grep -q '^Exit status:$' <<<"$text"; then
        problem="$problem; no usage"
    fi
    verdict "$name" "$problem" || true
done
for name in "${names[@]}"; do
    read -r want_rc timed <"$work/$name.meta"
    out="$work/$name.out"
    if [ "${FACTPOW_CRLF:-0}" = 1 ]; then
        sed -i 's/\r$//' "$out"
    fi
    got_rc=$(cat "$work/$name.rc")
    problem=""
    if [ "$timed" = yes ]; then
        head -c "$(stat -c %s "$work/$name.want")" "$out" >"$work/$name.head"
        tail_line=$(tail -c +"$(($(stat -c %s "$work/$name.want") + 1))" "$out")
        cmp -s "$work/$name.head" "$work/$name.want" || problem="output differs"
        [[ "$tail_line" =~ $timing ]] || problem="$problem; timing line is '$tail_line'"
        [ "$(tail -c 1 "$out" | od -An -c | tr -d ' ')" = '\n' ] || problem="$problem; no final newline"
    else
        cmp -s "$out" "$work/$name.want" || problem="output differs"
    fi
    [ "$got_rc" = "$want_rc" ] || problem="$problem; exit status $got_rc, expected $want_rc"
    if [ -f "$work/$name.errwant" ]; then
        [[ "$(cat "$work/$name.err")" =~ $(cat "$work/$name.errwant") ]] &&
            [ "$(wc -l <"$work/$name.err")" = 1 ] ||
            problem="$problem; standard error is '$(cat "$work/$name.err")'"
    elif [ -s "$work/$name.err" ]; then
        problem="$problem; wrote to standard error"
    fi
    verdict "$name" "$problem" || {
        echo "  expected: $(od -An -c "$work/$name.want" | head -c 600)"
        echo "  got:      $(od -An -c "$out" | head -c 600)"
    }
done
if [ -f "$work/full.rc" ]; then
    full_rc=$(cat "$work/full.rc")
    problem=""
    [ "$full_rc" = 1 ] || problem="exit status $full_rc, expected 1"
    verdict output_full "$problem" || true
fi
echo "e2e: $passed passed, $failed failed"
[ "$failed" = 0 ]
